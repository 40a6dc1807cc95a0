// Host entries of the family "Strings": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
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
  X(RuntimeStringCompare, Later, RBInteger (*)(REALstring, REALstring), none) \
  X(StringGetCString, Answered, void *(*)(REALstring), char *(*)(REALstring)) \
  X(StringGetPString, Later, unsigned char *(*)(REALstring), none)
