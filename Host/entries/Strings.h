// Host entries of the family "Strings": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Strings.cpp): a string is bytes with an encoding code and a
// reference count; a build or conversion answers a new string with one
// reference for the caller. RuntimeStringCompare compares as the language's
// String comparison does: the texts in UTF-8, ASCII case ignored, answering
// a negative number, 0 or a positive one. StringGetCString answers the bytes
// followed by four zero bytes; StringGetPString a length byte and at most
// 255 bytes, valid until the host is reset.
#pragma once

#define ZKV_STRING_ENTRIES(X) \
  X(PluginDisposeStringData, Answered, void (*)(REALstringData*), none) \
  X(PluginGetStringData, Answered, RBBoolean(*)(REALstring, uint32_t, REALstringData*), none) \
  X(REALBuildString, Answered, REALstring(*)(const char *, int), none) \
  X(REALBuildStringWithEncoding, Answered, REALstring(*)(const char *, int, uint32_t), none) \
  X(REALConvertString, Answered, REALstring(*)(REALstring, uint32_t), none) \
  X(REALGetStringEncoding, Answered, uint32_t(*)(REALstring), none) \
  X(REALLockString, Answered, void (*)(REALstring), none) \
  X(REALSetStringEncoding, Answered, void(*)(REALstring, uint32_t), none) \
  X(REALUnlockString, Answered, void (*)(REALstring), none) \
  X(RuntimeAddString, Answered, REALstring (*)(REALstring, REALstring), none) \
  X(RuntimeStringCompare, Answered, RBInteger (*)(REALstring, REALstring), none) \
  X(StringGetCString, Answered, void *(*)(REALstring), char *(*)(REALstring)) \
  X(StringGetPString, Answered, unsigned char *(*)(REALstring), none)
