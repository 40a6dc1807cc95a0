// Host entries of the family "Text values": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_TEXT_ENTRIES(X) \
  X(PluginBuildText, Later, REALtext (*)(const void *data, size_t, const char *), none) \
  X(PluginCompareText, Later, RBInteger(*)(REALtext, REALtext, RBInteger), none) \
  X(PluginConcatenateText, Later, REALtext(*)(REALtext, REALtext), none) \
  X(PluginDisposeTextData, Answered, void(*)(REALtextData *), none) \
  X(PluginGetTextData, Answered, REALtextData *(*)(REALtext, const char *, RBBoolean), none) \
  X(PluginLockText, Later, void(*)(REALtext), none) \
  X(PluginUnlockText, Later, void(*)(REALtext), none) \
  X(REALGetSystemTextEncoding, Later, uint32_t(*)(), none)
