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
    ZKV_ENTRY(REALCreateArray), ZKV_ENTRY(REALGetArrayUBound), ZKV_ENTRY(REALGetArrayString),
    ZKV_ENTRY(REALGetArrayObject),
    ZKV_ENTRY(REALGetArrayValueInteger), ZKV_ENTRY(REALSetArrayValueInteger), ZKV_ENTRY(REALInsertArrayValueInteger),
    ZKV_ENTRY(REALSetArrayValueInt8), ZKV_ENTRY(REALInsertArrayValueInt8),
    ZKV_ENTRY(REALSetArrayValueUInt8), ZKV_ENTRY(REALInsertArrayValueUInt8),
    ZKV_ENTRY(REALGetArrayValueInt16), ZKV_ENTRY(REALSetArrayValueInt16), ZKV_ENTRY(REALInsertArrayValueInt16),
    ZKV_ENTRY(REALGetArrayValueUInt16), ZKV_ENTRY(REALSetArrayValueUInt16), ZKV_ENTRY(REALInsertArrayValueUInt16),
    ZKV_ENTRY(REALGetArrayValueInt32), ZKV_ENTRY(REALSetArrayValueInt32), ZKV_ENTRY(REALInsertArrayValueInt32),
    ZKV_ENTRY(REALGetArrayValueUInt32), ZKV_ENTRY(REALSetArrayValueUInt32), ZKV_ENTRY(REALInsertArrayValueUInt32),
    ZKV_ENTRY(REALGetArrayValueInt64), ZKV_ENTRY(REALSetArrayValueInt64), ZKV_ENTRY(REALInsertArrayValueInt64),
    ZKV_ENTRY(REALGetArrayValueUInt64), ZKV_ENTRY(REALSetArrayValueUInt64), ZKV_ENTRY(REALInsertArrayValueUInt64),
    ZKV_ENTRY(REALGetArrayValueBoolean), ZKV_ENTRY(REALInsertArrayValueBoolean),
    ZKV_ENTRY(REALGetArrayValueSingle), ZKV_ENTRY(REALSetArrayValueSingle), ZKV_ENTRY(REALInsertArrayValueSingle),
    ZKV_ENTRY(REALGetArrayValueDouble), ZKV_ENTRY(REALSetArrayValueDouble), ZKV_ENTRY(REALInsertArrayValueDouble),
    ZKV_ENTRY(REALGetArrayValueCurrency), ZKV_ENTRY(REALGetArrayValueColor),
    ZKV_ENTRY(REALGetArrayValueString), ZKV_ENTRY(REALSetArrayValueString), ZKV_ENTRY(REALInsertArrayValueString),
    ZKV_ENTRY(REALGetArrayValueObject), ZKV_ENTRY(REALSetArrayValueObject), ZKV_ENTRY(REALInsertArrayValueObject),
};

#undef ZKV_ENTRY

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
