// Every definition this part registers, one feature file each, and the few
// handlers that one feature's record borrows from another.
//
// Each definition function answers the record as it is written in its feature
// file. The registration layer and the host change a record in place (flags,
// version, data size, the host's data offset), so the function writes the
// record and its lists afresh on every call: a process starts the part once,
// but the tests start it in many hosts one after the other.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rb_plugin.h"

// A handler address as a record stores it.
template <typename R, typename... A>
REALproc Handler(R (*function)(A...)) {
  return reinterpret_cast<REALproc>(function);
}

// Copies a list as written into the live list the record points to.
template <typename T, size_t N>
T *Fresh(T (&live)[N], const T (&written)[N]) {
  std::copy(std::begin(written), std::end(written), std::begin(live));
  return live;
}

// The flags of the part's properties: runtime-only, for every target (0x6).
constexpr uint32_t kPropertyFlags = REALpropRuntimeOnly | REALconsoleSafe;

enum class Access { ReadOnly, ReadWrite };

// A property the host reads (and writes, if it may) straight from the
// instance data at offset, with its standard accessors.
inline REALproperty InstanceProperty(const char *name, const char *type, uint32_t flags, int32_t offset,
                                     Access access) {
  REALproc setter = access == Access::ReadWrite ? REALstandardSetter : nullptr;
  return {nullptr, name, type, flags, REALstandardGetter, setter, offset};
}

// The instance data of an object of the registered class; null for nil.
template <typename Data>
Data *InstanceData(REALobject instance, const REALclassDefinition &definition) {
  if (!instance) return nullptr;
  return reinterpret_cast<Data *>(reinterpret_cast<char *>(instance) + definition.forSystemUse);
}

// --- Classes (Plugins/MacOSX/rb*.cpp, file*.cpp) ---

REALclassDefinition *CopyFileZKVDefinition();
REALclassDefinition *CGSessionZKVDefinition();
REALclassDefinition *PermissionsZKVDefinition();
REALclassDefinition *FolderChangedNotificationZKVDefinition();
REALclassDefinition *MemoryStatisticsZKVDefinition();

// --- Class extensions ---

REALclassDefinition *WindowExtensionDefinition();
REALclassDefinition *DesktopWindowExtensionDefinition();
// Fitted to the host version: which of its six entries are registered.
REALclassDefinition *FolderItemExtensionDefinition();

// --- The global functions, in registration order ---

// How many there are, declared once: README's "What it registers" states it,
// and tests/part fails, naming README's recipe, when the list in
// GlobalFunctions.cpp holds another number.
constexpr size_t kGlobalFunctionCount = 22;

std::span<REALmethodDefinition> GlobalMethodDefinitions();

// --- Handlers one feature lends another ---

// "CGSessionZKV as CGSessionZKV": no session on Linux, nil.
REALobject GetCGSession();
// FolderItem.PermissionsZKV(OldWay): no permissions object on Linux, nil.
REALobject RBGetPermissions(REALfolderItem item, bool oldWay);
