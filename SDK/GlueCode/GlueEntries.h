// The table of host entries the glue reaches: one slot per entry, found by
// name through the resolver on first use and cached.
#pragma once

#include <atomic>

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
  X(CreateArray, "REALCreateArray")                                                \
  X(GetArrayUBound, "REALGetArrayUBound")                                          \
  X(GetArrayString, "REALGetArrayString")                                          \
  X(GetArrayObject, "REALGetArrayObject")                                          \
  ZKV_HOST_ARRAY_ENTRIES(X)

// The per-type array entries: getter, setter and inserter where the SDK has them.
#define ZKV_HOST_ARRAY_ENTRIES(X)                                 \
  X(GetArrayValueInteger, "REALGetArrayValueInteger")             \
  X(SetArrayValueInteger, "REALSetArrayValueInteger")             \
  X(InsertArrayValueInteger, "REALInsertArrayValueInteger")       \
  X(SetArrayValueInt8, "REALSetArrayValueInt8")                   \
  X(InsertArrayValueInt8, "REALInsertArrayValueInt8")             \
  X(SetArrayValueUInt8, "REALSetArrayValueUInt8")                 \
  X(InsertArrayValueUInt8, "REALInsertArrayValueUInt8")           \
  X(GetArrayValueInt16, "REALGetArrayValueInt16")                 \
  X(SetArrayValueInt16, "REALSetArrayValueInt16")                 \
  X(InsertArrayValueInt16, "REALInsertArrayValueInt16")           \
  X(GetArrayValueUInt16, "REALGetArrayValueUInt16")               \
  X(SetArrayValueUInt16, "REALSetArrayValueUInt16")               \
  X(InsertArrayValueUInt16, "REALInsertArrayValueUInt16")         \
  X(GetArrayValueInt32, "REALGetArrayValueInt32")                 \
  X(SetArrayValueInt32, "REALSetArrayValueInt32")                 \
  X(InsertArrayValueInt32, "REALInsertArrayValueInt32")           \
  X(GetArrayValueUInt32, "REALGetArrayValueUInt32")               \
  X(SetArrayValueUInt32, "REALSetArrayValueUInt32")               \
  X(InsertArrayValueUInt32, "REALInsertArrayValueUInt32")         \
  X(GetArrayValueInt64, "REALGetArrayValueInt64")                 \
  X(SetArrayValueInt64, "REALSetArrayValueInt64")                 \
  X(InsertArrayValueInt64, "REALInsertArrayValueInt64")           \
  X(GetArrayValueUInt64, "REALGetArrayValueUInt64")               \
  X(SetArrayValueUInt64, "REALSetArrayValueUInt64")               \
  X(InsertArrayValueUInt64, "REALInsertArrayValueUInt64")         \
  X(GetArrayValueBoolean, "REALGetArrayValueBoolean")             \
  X(InsertArrayValueBoolean, "REALInsertArrayValueBoolean")       \
  X(GetArrayValueSingle, "REALGetArrayValueSingle")               \
  X(SetArrayValueSingle, "REALSetArrayValueSingle")               \
  X(InsertArrayValueSingle, "REALInsertArrayValueSingle")         \
  X(GetArrayValueDouble, "REALGetArrayValueDouble")               \
  X(SetArrayValueDouble, "REALSetArrayValueDouble")               \
  X(InsertArrayValueDouble, "REALInsertArrayValueDouble")         \
  X(GetArrayValueCurrency, "REALGetArrayValueCurrency")           \
  X(GetArrayValueColor, "REALGetArrayValueColor")                 \
  X(GetArrayValueString, "REALGetArrayValueString")               \
  X(SetArrayValueString, "REALSetArrayValueString")               \
  X(InsertArrayValueString, "REALInsertArrayValueString")         \
  X(GetArrayValueObject, "REALGetArrayValueObject")               \
  X(SetArrayValueObject, "REALSetArrayValueObject")               \
  X(InsertArrayValueObject, "REALInsertArrayValueObject")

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
