// Host entries of the family "Arrays": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_ARRAY_ENTRIES(X) \
  X(PluginBooleanArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginBooleanArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginBooleanArraySetProc, Later, void *(*)(REALarray), none) \
  X(PluginColorArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginColorArrayInsertProc, Later, void *(*)(REALarray), none) \
  X(PluginColorArraySetProc, Later, void *(*)(REALarray), none) \
  X(PluginCurrencyArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginCurrencyArrayInsertProc, Later, void *(*)(REALarray), none) \
  X(PluginCurrencyArraySetProc, Later, void *(*)(REALarray), none) \
  X(PluginDoubleArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginDoubleArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginDoubleArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt16ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt16ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt16ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt32ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt32ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt64ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt64ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt8ArrayGetProc, Later, void *(*)(REALarray), none) \
  X(PluginInt8ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginInt8ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginIntegerArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginIntegerArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginIntegerArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginObjectArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginObjectArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginObjectArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginSingleArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginSingleArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginSingleArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginStringArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginStringArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginStringArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginTextArrayGetProc, Later, void *(*)(REALarray), none) \
  X(PluginTextArrayInsertProc, Later, void *(*)(REALarray), none) \
  X(PluginTextArraySetProc, Later, void *(*)(REALarray), none) \
  X(PluginUInt16ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt16ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt16ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt32ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt32ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt32ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt64ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt64ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt64ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt8ArrayGetProc, Later, void *(*)(REALarray), none) \
  X(PluginUInt8ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt8ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUIntegerArrayGetProc, Later, void *(*)(REALarray), none) \
  X(PluginUIntegerArrayInsertProc, Later, void *(*)(REALarray), none) \
  X(PluginUIntegerArraySetProc, Later, void *(*)(REALarray), none) \
  X(RuntimeArrayCreateSingleDimBoundedArray, Answered, REALarray(*)(REALArrayType, RBInteger), none) \
  X(RuntimeDirectReadIntArray, Later, int(*)(REALintArray, RBInteger), none) \
  X(RuntimeDirectReadObjectArray, Answered, REALobject(*)(REALobjectArray, RBInteger), none) \
  X(RuntimeDirectReadStringArray, Answered, REALstring(*)(REALstringArray, RBInteger), none) \
  X(RuntimeDirectReadStructureArray, Later, void (*)(REALarray, RBInteger, void *), none) \
  /* The contract's own (host-interface.md section 3), not asked by the glue. */ \
  X(PluginInt32ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  /* The contract's own (host-interface.md section 3), not asked by the glue. */ \
  X(PluginInt64ArrayInsertProc, Answered, void *(*)(REALarray), none)
