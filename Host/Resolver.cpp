// The resolver: host entry name to address.
#include <cstring>
#include <string_view>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

struct Entry {
  const char *name;
  void *address;
};

template <typename F>
void *address(F *f) {
  return reinterpret_cast<void *>(f);
}

#define ZKV_ENTRY(name) {#name, address(&name)}
#define ZKV_ARRAY_ENTRY(A, name, ...) ZKV_ENTRY(REAL##name),
#define ZKV_ARRAY_VALUE_ENTRY(A, op, T, ...) ZKV_ENTRY(REAL##op##ArrayValue##T),

const Entry kEntries[] = {
    ZKV_ENTRY(PluginRegisterClass), ZKV_ENTRY(PluginRegisterClassExtension), ZKV_ENTRY(PluginRegisterModule),
    ZKV_ENTRY(PluginRegisterMethod), ZKV_ENTRY(PluginRegisterInterface), ZKV_ENTRY(PluginRegisterControl),
    ZKV_ENTRY(PluginRegisterDBCursor), ZKV_ENTRY(PluginRegisterDBEngine), ZKV_ENTRY(REALGetRBVersion),
    ZKV_ENTRY(RegisterPluginVersion), ZKV_ENTRY(REALinRuntime),
    ZKV_ENTRY(REALBuildString), ZKV_ENTRY(REALBuildStringWithEncoding), ZKV_ENTRY(REALConvertString),
    ZKV_ENTRY(REALGetStringEncoding), ZKV_ENTRY(REALSetStringEncoding), ZKV_ENTRY(RuntimeAddString),
    ZKV_ENTRY(REALGetStringData), ZKV_ENTRY(REALDisposeStringData), ZKV_ENTRY(StringGetCString),
    ZKV_ENTRY(REALLockString), ZKV_ENTRY(REALUnlockString), ZKV_ENTRY(REALGetTextData),
    ZKV_ENTRY(REALDisposeTextData),
    ZKV_ENTRY(PluginNewInstance), ZKV_ENTRY(REALGetClassRef), ZKV_ENTRY(REALObjectIsA), ZKV_ENTRY(REALLockObject),
    ZKV_ENTRY(REALUnlockObject), ZKV_ENTRY(REALLoadObjectMethod), ZKV_ENTRY(REALLoadFrameworkMethod),
    ZKV_ENTRY(REALCallFunctionWithExceptionHandler), ZKV_ENTRY(REALGetPropValueString),
    ZKV_ENTRY(REALGetPropValueInteger), ZKV_ENTRY(REALSetPropValueString), ZKV_ENTRY(REALSetPropValueInteger),
    ZKV_ENTRY(RuntimeRaiseException), ZKV_ENTRY(REALYieldToRB),
    ZKV_ENTRY(REALMemoryBlockGetPtr), ZKV_ENTRY(REALMemoryBlockGetSize), ZKV_ENTRY(REALPtrToMemoryBlock),
    ZKV_ENTRY(REALpathFromFolderItem),
    ZKV_ARRAY_ENTRIES(ZKV_ARRAY_ENTRY, _)
    ZKV_ARRAY_VALUE_ENTRIES(ZKV_ARRAY_VALUE_ENTRY, _)
};

#undef ZKV_ENTRY
#undef ZKV_ARRAY_ENTRY
#undef ZKV_ARRAY_VALUE_ENTRY

}  // namespace

void *Host::resolve(const char *entryName) {
  if (!entryName) return nullptr;
  HostLock lock(state().mutex);
  try {
    if (removed(entryName)) return nullptr;
  } catch (...) {
    return nullptr;
  }
  for (const Entry &e : kEntries)
    if (std::strcmp(e.name, entryName) == 0) return e.address;
  return nullptr;
}

}  // namespace standin
