// MemoryStatisticsZKV: a snapshot of the process heap as the allocator
// reports it, and a way to give free heap memory back to the system.
#include <malloc.h>

#include <cstdint>

#include "HeapFigures.h"
#include "MacOSXDefinitions.h"
#include "rbDebug.h"

namespace {

// Instance data: five integers the host reads with its standard getter.
struct MemoryStatisticsData {
  // Comes from arena, which leaves out blocks the allocator maps separately; those are counted in
  // hblkhd, which is only traced.
  int64_t BytesTotal;
  // Stays 0, as mallinfo has no figure for chunks in use.
  int64_t ChunksUsed;
  int64_t BytesUsed;
  int64_t ChunksFree;
  int64_t BytesFree;
};
static_assert(sizeof(MemoryStatisticsData) == 40);

REALclassDefinition gDefinition;

// mallinfo2 where the C library has it: mallinfo's int fields wrap past
// 2 GiB (read as unsigned they hold up to 4 GiB).
void Init(MemoryStatisticsData &data) {
  // All figures come from one reading, so they belong together. They do not follow the heap
  // afterwards; a new object is needed for newer values.
  const HeapFigures info = ReadHeapFigures(LoadedMallinfo2());
  const struct {
    const char *label;
    size_t value;
  } fields[] = {
      {"arena", info.arena},       {"ordblks", info.ordblks}, {"smblks", info.smblks},     {"hblks", info.hblks},
      {"hblkhd", info.hblkhd},     {"usmblks", info.usmblks}, {"fsmblks", info.fsmblks}, {"uordblks", info.uordblks},
      {"fordblks", info.fordblks}, {"keepcost", info.keepcost},
  };
  for (const auto &field : fields) {
    // Asked before every line, so nothing is traced with debugging off, and switching it off
    // midway ends the list.
    if (!getDebugging()) break;
    LogMessage(field.label, field.value);
  }
  data.BytesTotal = static_cast<int64_t>(info.arena);
  data.ChunksUsed = 0;
  data.BytesUsed = static_cast<int64_t>(info.uordblks);
  data.ChunksFree = static_cast<int64_t>(info.ordblks);
  data.BytesFree = static_cast<int64_t>(info.fordblks);
}

// Registered as the method named Constructor, not in the record's constructor slot.
void Constructor(REALobject instance) {
  if (auto *data = InstanceData<MemoryStatisticsData>(instance, gDefinition)) Init(*data);
}

// The 0 asks for no spare room to be kept at the top of the heap. The result is dropped, so the
// caller does not learn whether any memory went back.
void Compact() { malloc_trim(0); }

// The class is looked up by name, so it must be registered first. Init is called here directly, so
// the figures do not depend on the Constructor method being run. The instance is known not to be
// nil at that point, so InstanceData cannot give null.
REALobject GetMemoryStatistics() {
  REALobject instance = REALnewInstance("MemoryStatisticsZKV");
  if (!instance) return nullptr;
  Init(*InstanceData<MemoryStatisticsData>(instance, gDefinition));
  return instance;
}

// ReadOnly leaves the setter null, so the developer cannot alter a snapshot.
REALproperty Property(const char *name, intptr_t offset) {
  return InstanceProperty(name, "Integer", kPropertyFlags, offset, Access::ReadOnly);
}

const REALproperty kProperties[] = {
    Property("BytesTotal", offsetof(MemoryStatisticsData, BytesTotal)),
    Property("ChunksUsed", offsetof(MemoryStatisticsData, ChunksUsed)),
    Property("BytesUsed", offsetof(MemoryStatisticsData, BytesUsed)),
    Property("ChunksFree", offsetof(MemoryStatisticsData, ChunksFree)),
    Property("BytesFree", offsetof(MemoryStatisticsData, BytesFree)),
};

const REALmethodDefinition kMethods[] = {
    {Handler(Constructor), nullptr, "Constructor", REALconsoleSafe},
};

const REALmethodDefinition kSharedMethods[] = {
    {Handler(Compact), nullptr, "Compact", REALconsoleSafe},
    {Handler(GetMemoryStatistics), nullptr, "MemoryStatistics as MemoryStatisticsZKV", REALconsoleSafe},
};

REALproperty gProperties[std::size(kProperties)];
REALmethodDefinition gMethods[std::size(kMethods)];
REALmethodDefinition gSharedMethods[std::size(kSharedMethods)];

}  // namespace

REALclassDefinition *MemoryStatisticsZKVDefinition() {
  // This rewrites the record that Init's callers use to find the instance data, so it has to run
  // before registration, not while objects are in use.
  gDefinition = {
      .version = kCurrentREALControlVersion,
      .name = "MemoryStatisticsZKV",
      .dataSize = sizeof(MemoryStatisticsData),
      .properties = Fresh(gProperties, kProperties),
      .propertyCount = std::size(gProperties),
      .methods = Fresh(gMethods, kMethods),
      .methodCount = std::size(gMethods),
      .mFlags = REALconsoleSafe,
      .sharedMethods = Fresh(gSharedMethods, kSharedMethods),
      .sharedMethodCount = std::size(gSharedMethods),
  };
  return &gDefinition;
}
