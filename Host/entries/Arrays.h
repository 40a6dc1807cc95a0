// Host entries of the family "Arrays": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Arrays.cpp): arrays have one dimension, their elements stored
// contiguously and laid out in the object as the host version's range does
// (host-interface.md section 7). Each "Plugin<Type>Array<op>Proc" answers,
// for an array of an element type it serves, the function for that array
// (null and a violation otherwise): get returns the element, set takes the
// value before the index, insert the index before the value; an index out
// of range is a violation and changes nothing. String, Text and object
// elements are locked while the array holds them; a get hands the caller
// a reference. Currency is stored as Int64, Color as UInt32 or Int32,
// UInteger as UInt64, Boolean as one byte. RuntimeDirectReadIntArray reads
// an Int32 element; RuntimeDirectReadStructureArray copies a structure
// element whole (arrays of structures come from the host, for a method's
// "x() As S" parameter).
#pragma once

#define ZKV_ARRAY_ENTRIES(X) \
  X(PluginBooleanArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginBooleanArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginBooleanArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginColorArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginColorArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginColorArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginCurrencyArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginCurrencyArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginCurrencyArraySetProc, Answered, void *(*)(REALarray), none) \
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
  X(PluginInt8ArrayGetProc, Answered, void *(*)(REALarray), none) \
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
  X(PluginTextArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginTextArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginTextArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt16ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt16ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt16ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt32ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt32ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt32ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt64ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt64ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt64ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt8ArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt8ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUInt8ArraySetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUIntegerArrayGetProc, Answered, void *(*)(REALarray), none) \
  X(PluginUIntegerArrayInsertProc, Answered, void *(*)(REALarray), none) \
  X(PluginUIntegerArraySetProc, Answered, void *(*)(REALarray), none) \
  X(RuntimeArrayCreateSingleDimBoundedArray, Answered, REALarray(*)(REALArrayType, RBInteger), none) \
  X(RuntimeDirectReadIntArray, Answered, int(*)(REALintArray, RBInteger), none) \
  X(RuntimeDirectReadObjectArray, Answered, REALobject(*)(REALobjectArray, RBInteger), none) \
  X(RuntimeDirectReadStringArray, Answered, REALstring(*)(REALstringArray, RBInteger), none) \
  X(RuntimeDirectReadStructureArray, Answered, void (*)(REALarray, RBInteger, void *), none) \
  /* The contract's own (host-interface.md section 3), not asked by the glue. */ \
  X(PluginInt32ArrayInsertProc, Answered, void *(*)(REALarray), none) \
  /* The contract's own (host-interface.md section 3), not asked by the glue. */ \
  X(PluginInt64ArrayInsertProc, Answered, void *(*)(REALarray), none)
