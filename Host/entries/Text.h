// Host entries of the family "Text values": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Text.cpp): a Text value is an object of the framework class
// Text holding UTF-8. PluginBuildText converts size bytes from the named
// encoding (nil when it cannot); PluginLockText and PluginUnlockText count
// its references like an object's; PluginConcatenateText answers a new
// value; PluginCompareText answers -1, 0 or 1 by code points, ignoring ASCII
// case unless bit 0 of the options asks for a case-sensitive comparison;
// PluginGetTextData converts to the named encoding (lossily when allowed),
// its bytes given back with PluginDisposeTextData exactly once;
// REALGetSystemTextEncoding answers UTF-8, the encoding of Linux.
#pragma once

#define ZKV_TEXT_ENTRIES(X) \
  X(PluginBuildText, Answered, REALtext (*)(const void *data, size_t, const char *), none) \
  X(PluginCompareText, Answered, RBInteger(*)(REALtext, REALtext, RBInteger), none) \
  X(PluginConcatenateText, Answered, REALtext(*)(REALtext, REALtext), none) \
  X(PluginDisposeTextData, Answered, void(*)(REALtextData *), none) \
  X(PluginGetTextData, Answered, REALtextData *(*)(REALtext, const char *, RBBoolean), none) \
  X(PluginLockText, Answered, void(*)(REALtext), none) \
  X(PluginUnlockText, Answered, void(*)(REALtext), none) \
  X(REALGetSystemTextEncoding, Answered, uint32_t(*)(), none)
