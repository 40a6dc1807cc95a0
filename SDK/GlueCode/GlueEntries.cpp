#include "GlueEntries.h"

#include <cstddef>

#include "REALframeworkMethods.h"

namespace zkv_glue {
namespace {

constexpr const char *kEntryNames[] = {
#define ZKV_ENTRY_NAME(E, ER, P) #E,
    ZKV_ALL_HOST_ENTRIES(ZKV_ENTRY_NAME)
#undef ZKV_ENTRY_NAME
};
constexpr size_t kEntryCount = static_cast<size_t>(Entry::Count);
static_assert(sizeof kEntryNames / sizeof kEntryNames[0] == kEntryCount);

// Handlers may call into the host from any thread: the resolver and the
// slots are atomics (every writer stores the same address for an entry).
std::atomic<Resolver> gResolver{nullptr};
std::atomic<void *> gSlots[kEntryCount];

}  // namespace

void SetResolver(Resolver resolver) {
  for (auto &slot : gSlots) slot.store(nullptr, std::memory_order_relaxed);
  REALframework::ForgetLookups();
  gResolver.store(resolver, std::memory_order_release);
}

void *Resolve(Entry entry) {
  const auto index = static_cast<size_t>(entry);
  void *address = gSlots[index].load(std::memory_order_relaxed);
  if (address) return address;
  Resolver resolver = gResolver.load(std::memory_order_acquire);
  if (!resolver) return nullptr;
  address = resolver(kEntryNames[index]);
  if (address) gSlots[index].store(address, std::memory_order_relaxed);
  return address;
}

}  // namespace zkv_glue
