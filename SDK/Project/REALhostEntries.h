// The host entries the library uses, written once: for each, the SDK
// function that reaches it, the entry's name and C signature, and what the
// SDK function answers without it. The SDK header, the glue's slots, names
// and forwarders, and the stand-in host's entry list and resolver all expand
// these lists, so an entry is added in one line.
//
// Macros only: expand them where rb_plugin.h's types are visible.
#pragma once

#include "REALarrayEntries.h"

// Entries that the SDK function forwards to unchanged:
//   X(A, SdkResult, SdkFunction, Entry, EntryResult, (parameters), (arguments), neutral)
// The host entry is named Entry and has the signature EntryResult (parameters);
// the SDK function has SdkResult (parameters) and answers neutral when the
// host lacks the entry. An RBBoolean or long result becomes bool (non-zero
// is true). Void rows have the neutral ZKV_NO_VALUE.
#define ZKV_FORWARDED_ENTRIES(X, A)                                                                                     \
  /* Start-up and environment */                                                                                     \
  X(A, double, REALGetRBVersion, REALGetRBVersion, double, (void), (), 0.0)                                             \
  X(A, bool, REALinRuntime, REALinRuntime, RBBoolean, (void), (), false)                                                \
  /* Registration */                                                                                                 \
  X(A, void, REALRegisterClass, PluginRegisterClass, void, (REALclassDefinition * definition), (definition),           \
    ZKV_NO_VALUE)                                                                                                    \
  X(A, void, REALRegisterClassExtension, PluginRegisterClassExtension, void, (REALclassDefinition * definition),       \
    (definition), ZKV_NO_VALUE)                                                                                      \
  X(A, void, REALRegisterModule, PluginRegisterModule, void, (REALmoduleDefinition * definition), (definition),        \
    ZKV_NO_VALUE)                                                                                                    \
  X(A, void, REALRegisterMethod, PluginRegisterMethod, void, (REALmethodDefinition * definition), (definition),        \
    ZKV_NO_VALUE)                                                                                                    \
  X(A, void, REALRegisterInterface, PluginRegisterInterface, void, (REALinterfaceDefinition * definition),             \
    (definition), ZKV_NO_VALUE)                                                                                      \
  X(A, void, REALRegisterControl, PluginRegisterControl, void, (REALcontrol * definition), (definition), ZKV_NO_VALUE) \
  X(A, void, REALRegisterDBEngine, PluginRegisterDBEngine, void, (REALdbEngineDefinition * definition), (definition),  \
    ZKV_NO_VALUE)                                                                                                    \
  X(A, void, REALRegisterDBCursor, PluginRegisterDBCursor, void, (REALdbCursorDefinition * definition), (definition),  \
    ZKV_NO_VALUE)                                                                                                    \
  /* Strings */                                                                                                      \
  X(A, REALstring, REALBuildString, REALBuildString, REALstring, (const char *data, int byteLength), (data, byteLength), \
    nullptr)                                                                                                         \
  X(A, REALstring, REALBuildStringWithEncoding, REALBuildStringWithEncoding, REALstring,                               \
    (const char *data, int byteLength, uint32_t encoding), (data, byteLength, encoding), nullptr)                    \
  X(A, REALstring, REALConvertString, REALConvertString, REALstring, (REALstring s, uint32_t encoding), (s, encoding),  \
    nullptr)                                                                                                         \
  X(A, uint32_t, REALGetStringEncoding, REALGetStringEncoding, uint32_t, (REALstring s), (s), 0)                        \
  X(A, void, REALSetStringEncoding, REALSetStringEncoding, void, (REALstring s, uint32_t encoding), (s, encoding),      \
    ZKV_NO_VALUE)                                                                                                    \
  X(A, REALstring, REALAddStrings, RuntimeAddString, REALstring, (REALstring a, REALstring b), (a, b), nullptr)         \
  X(A, bool, REALGetStringData, PluginGetStringData, RBBoolean, (REALstring s, uint32_t encoding, REALstringData *out), \
    (s, encoding, out), false)                                                                                       \
  X(A, void, REALDisposeStringData, PluginDisposeStringData, void, (REALstringData * data), (data), ZKV_NO_VALUE)      \
  X(A, void, REALLockString, REALLockString, void, (REALstring s), (s), ZKV_NO_VALUE)                                  \
  X(A, void, REALUnlockString, REALUnlockString, void, (REALstring s), (s), ZKV_NO_VALUE)                              \
  X(A, REALtextData *, REALGetTextData, PluginGetTextData, REALtextData *,                                             \
    (REALtext t, const char *encodingName, RBBoolean allowLossyConversion), (t, encodingName, allowLossyConversion), \
    nullptr)                                                                                                         \
  X(A, void, REALDisposeTextData, PluginDisposeTextData, void, (REALtextData * data), (data), ZKV_NO_VALUE)            \
  /* Objects and classes */                                                                                          \
  X(A, REALobject, REALnewInstance, PluginNewInstance, REALobject, (const char *className), (className), nullptr)      \
  X(A, REALclassRef, REALGetClassRef, pluginObjectType, REALclassRef, (const char *className), (className), nullptr)  \
  X(A, bool, REALObjectIsA, RuntimeObjectIsa, RBBoolean, (REALobject o, REALclassRef c), (o, c), false)                 \
  X(A, void, REALLockObject, REALLockObject, void, (REALobject o), (o), ZKV_NO_VALUE)                                  \
  X(A, void, REALUnlockObject, REALUnlockObject, void, (REALobject o), (o), ZKV_NO_VALUE)                              \
  X(A, void *, REALLoadObjectMethod, REALLoadObjectMethod, void *, (REALobject o, const char *declaration),             \
    (o, declaration), nullptr)                                                                                       \
  X(A, void, REALRaiseException, RuntimeRaiseException, void, (REALobject exception), (exception), ZKV_NO_VALUE)       \
  X(A, void, REALYieldToRB, REALYieldToRB, void, (void), (), ZKV_NO_VALUE)                                              \
  /* Properties by name */                                                                                           \
  X(A, bool, REALGetPropValueString, REALGetPropValueString, long, (REALobject o, const char *name, REALstring *out),  \
    (o, name, out), false)                                                                                           \
  X(A, bool, REALGetPropValueInteger, REALGetPropValueInteger, RBBoolean,                                              \
    (REALobject o, const char *name, RBInteger *out), (o, name, out), false)                                         \
  X(A, bool, REALSetPropValueString, REALSetPropValueString, RBBoolean, (REALobject o, const char *name, REALstring value), \
    (o, name, value), false)                                                                                         \
  X(A, bool, REALSetPropValueInteger, REALSetPropValueInteger, RBBoolean,                                              \
    (REALobject o, const char *name, RBInteger value), (o, name, value), false)                                      \
  /* Memory blocks and folder items */                                                                               \
  X(A, void *, REALMemoryBlockGetPtr, memoryBlockGetPtr, void *, (REALmemoryBlock m), (m), nullptr)                    \
  X(A, RBInteger, REALMemoryBlockGetSize, memoryBlockGetSize, RBInteger, (REALmemoryBlock m), (m), 0)                  \
  X(A, REALmemoryBlock, REALPtrToMemoryBlock, PtrToMemoryBlock, REALmemoryBlock, (void *address), (address), nullptr)  \
  X(A, REALstring, REALpathFromFolderItem, REALpathFromFolderItem, REALstring, (REALfolderItem f), (f), nullptr)       \
  /* Arrays, untyped */                                                                                              \
  X(A, REALarray, REALCreateArray, RuntimeArrayCreateSingleDimBoundedArray, REALarray,                                 \
    (REALArrayType type, RBInteger bounds), (type, bounds), nullptr)                                                 \
  X(A, RBInteger, REALGetArrayUBound, RuntimeUBound, RBInteger, (void *array), (array), 0)                              \
  X(A, REALstring, REALGetArrayString, RuntimeDirectReadStringArray, REALstring, (REALobject array, RBInteger index),  \
    (array, index), nullptr)                                                                                         \
  X(A, REALobject, REALGetArrayObject, RuntimeDirectReadObjectArray, REALobject, (REALobject array, RBInteger index),  \
    (array, index), nullptr)

// Entries whose SDK function the glue writes by hand (its protocol differs
// from a plain forward):
//   X(A, SdkFunction, Entry, EntryResult, (parameters), neutral)
// REALPluginMain announces the record version through RegisterPluginVersion;
// REALGetStringContents reads the bytes through StringGetCString;
// REALLoadFrameworkMethod calls REALLoadGlobalMethod with a null module;
// REALCallFunctionWithExceptionHandler calls f itself without its entry.
#define ZKV_CUSTOM_ENTRIES(X, A)                                                                                     \
  X(A, REALPluginMain, RegisterPluginVersion, void, (int recordVersion), ZKV_NO_VALUE)                               \
  X(A, REALGetStringContents, StringGetCString, void *, (REALstring s), nullptr)                                     \
  X(A, REALLoadFrameworkMethod, REALLoadGlobalMethod, void *, (const char *module, const char *declaration), nullptr) \
  X(A, REALCallFunctionWithExceptionHandler, PluginCallFunctionWithExceptionHandler, REALobject,                     \
    (void (*f)(void *), void *data), nullptr)

// Every host entry, whichever list holds it: Y(Entry, EntryResult, (parameters)).
// The typed array entries are "Plugin<Type>Array<op>Proc", void *(REALarray).
#define ZKV_ALL_HOST_ENTRIES(Y)                        \
  ZKV_FORWARDED_ENTRIES(ZKV_HOST_OF_FORWARDED, Y)      \
  ZKV_CUSTOM_ENTRIES(ZKV_HOST_OF_CUSTOM, Y)            \
  ZKV_ARRAY_VALUE_ENTRIES(ZKV_HOST_OF_ARRAY_VALUE, Y)

// --- Expansion helpers ---

// The neutral of a void row; the glue defines what it stands for.
#define ZKV_NO_VALUE ZKV_VOID_NEUTRAL
#define ZKV_UNPACK(...) __VA_ARGS__
#define ZKV_HOST_OF_FORWARDED(Y, SR, F, E, ER, P, A, N) Y(E, ER, P)
#define ZKV_HOST_OF_CUSTOM(Y, F, E, ER, P, N) Y(E, ER, P)
#define ZKV_HOST_OF_ARRAY_VALUE(Y, op, T, V, HostV) Y(Plugin##T##Array##op##Proc, void *, (REALarray array))

// Fails to compile unless rb_plugin.h declares the SDK function of a
// forwarded entry with the list's signature.
#define ZKV_CHECK_FORWARDED_DECLARATION(Unused, SR, F, E, ER, P, A, N) \
  static_assert(sizeof(static_cast<SR(*) P>(&F)) != 0, #F " as rb_plugin.h declares it");
