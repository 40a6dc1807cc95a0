// The table of host entries the glue reaches: one slot per entry, found by
// name through the resolver on first use and cached.
#pragma once

#include <atomic>

#include "REALarrayEntries.h"

namespace zkv_glue {

// Every host entry the library uses: the SDK function's slot and the name the
// host resolves.
#define ZKV_HOST_ENTRIES(X)                                                        \
  X(RegisterClass, "PluginRegisterClass")                                          \
  X(RegisterClassExtension, "PluginRegisterClassExtension")                        \
  X(RegisterModule, "PluginRegisterModule")                                        \
  X(RegisterMethod, "PluginRegisterMethod")                                        \
  X(RegisterInterface, "PluginRegisterInterface")                                  \
  X(RegisterControl, "PluginRegisterControl")                                      \
  X(RegisterDBCursor, "PluginRegisterDBCursor")                                    \
  X(RegisterDBEngine, "PluginRegisterDBEngine")                                    \
  X(GetRBVersion, "REALGetRBVersion")                                              \
  X(RegisterPluginVersion, "RegisterPluginVersion")                                \
  X(InRuntime, "REALinRuntime")                                                    \
  X(BuildString, "REALBuildString")                                                \
  X(BuildStringWithEncoding, "REALBuildStringWithEncoding")                        \
  X(ConvertString, "REALConvertString")                                            \
  X(GetStringEncoding, "REALGetStringEncoding")                                    \
  X(SetStringEncoding, "REALSetStringEncoding")                                    \
  X(AddStrings, "RuntimeAddString")                                                \
  X(GetStringData, "REALGetStringData")                                            \
  X(DisposeStringData, "REALDisposeStringData")                                    \
  X(StringGetCString, "StringGetCString")                                          \
  X(LockString, "REALLockString")                                                  \
  X(UnlockString, "REALUnlockString")                                              \
  X(GetTextData, "REALGetTextData")                                                \
  X(DisposeTextData, "REALDisposeTextData")                                        \
  X(NewInstance, "PluginNewInstance")                                              \
  X(GetClassRef, "REALGetClassRef")                                                \
  X(ObjectIsA, "REALObjectIsA")                                                    \
  X(LockObject, "REALLockObject")                                                  \
  X(UnlockObject, "REALUnlockObject")                                              \
  X(LoadObjectMethod, "REALLoadObjectMethod")                                      \
  X(LoadFrameworkMethod, "REALLoadFrameworkMethod")                                \
  X(CallFunctionWithExceptionHandler, "REALCallFunctionWithExceptionHandler")      \
  X(GetPropValueString, "REALGetPropValueString")                                  \
  X(GetPropValueInteger, "REALGetPropValueInteger")                                \
  X(SetPropValueString, "REALSetPropValueString")                                  \
  X(SetPropValueInteger, "REALSetPropValueInteger")                                \
  X(RaiseException, "RuntimeRaiseException")                                       \
  X(YieldToRB, "REALYieldToRB")                                                    \
  X(MemoryBlockGetPtr, "REALMemoryBlockGetPtr")                                    \
  X(MemoryBlockGetSize, "REALMemoryBlockGetSize")                                  \
  X(PtrToMemoryBlock, "REALPtrToMemoryBlock")                                      \
  X(PathFromFolderItem, "REALpathFromFolderItem")                                  \
  ZKV_GLUE_ARRAY_ENTRIES(X)

// The array entries of REALarrayEntries.h: slot and host name.
#define ZKV_GLUE_ARRAY_ENTRY(X, name, ...) X(name, "REAL" #name)
#define ZKV_GLUE_ARRAY_VALUE_ENTRY(X, op, T, ...) X(op##ArrayValue##T, "REAL" #op "ArrayValue" #T)
#define ZKV_GLUE_ARRAY_ENTRIES(X)                    \
  ZKV_ARRAY_ENTRIES(ZKV_GLUE_ARRAY_ENTRY, X)         \
  ZKV_ARRAY_VALUE_ENTRIES(ZKV_GLUE_ARRAY_VALUE_ENTRY, X)

enum class Entry {
#define ZKV_ENTRY_ID(id, name) id,
  ZKV_HOST_ENTRIES(ZKV_ENTRY_ID)
#undef ZKV_ENTRY_ID
  Count
};

using Resolver = void *(*)(const char *entryName);

// Stores the resolver and empties every slot, the framework methods' too
// (addresses of an earlier resolver are not kept).
void SetResolver(Resolver resolver);

// The entry's address: the cached one, or the resolver's answer (cached when
// found; looked up again next time when not). Null without a resolver.
void *Resolve(Entry entry);

// Framework methods the glue itself calls, found by declaration.
enum class FrameworkMethod { LenB, Count };

// The method's address: the cached one, or the host's answer to
// REALLoadFrameworkMethod (cached when found). Null when the host lacks it.
void *ResolveFrameworkMethod(FrameworkMethod method);

// The entry's address as the function type F.
template <typename F> F Find(Entry entry) { return reinterpret_cast<F>(Resolve(entry)); }

// Calls the entry with args, or answers neutral when the host lacks it.
template <typename R, typename... A> R Call(Entry entry, R neutral, A... args) {
  auto fn = Find<R (*)(A...)>(entry);
  return fn ? fn(args...) : neutral;
}

// Calls a void entry with args; does nothing when the host lacks it.
template <typename... A> void CallVoid(Entry entry, A... args) {
  if (auto fn = Find<void (*)(A...)>(entry)) fn(args...);
}

}  // namespace zkv_glue
