#include "GlueEntries.h"

#include <cstddef>

#include "REALplugin.h"

namespace zkv_glue {
namespace {

constexpr const char *kEntryNames[] = {
#define ZKV_ENTRY_NAME(id, name) name,
    ZKV_HOST_ENTRIES(ZKV_ENTRY_NAME)
#undef ZKV_ENTRY_NAME
};
constexpr size_t kEntryCount = static_cast<size_t>(Entry::Count);
static_assert(sizeof kEntryNames / sizeof kEntryNames[0] == kEntryCount);

// Handlers may call into the host from any thread: the resolver and the
// slots are read and written with relaxed atomics (every writer stores the
// same address for an entry).
std::atomic<Resolver> gResolver{nullptr};
std::atomic<void *> gSlots[kEntryCount];

constexpr const char *kFrameworkMethodDeclarations[] = {
    "LenB( s as string ) as integer",
};
constexpr size_t kFrameworkMethodCount = static_cast<size_t>(FrameworkMethod::Count);
static_assert(sizeof kFrameworkMethodDeclarations / sizeof kFrameworkMethodDeclarations[0] == kFrameworkMethodCount);
std::atomic<void *> gFrameworkMethods[kFrameworkMethodCount];

}  // namespace

void SetResolver(Resolver resolver) {
  for (auto &slot : gSlots) slot.store(nullptr, std::memory_order_relaxed);
  for (auto &slot : gFrameworkMethods) slot.store(nullptr, std::memory_order_relaxed);
  gResolver.store(resolver, std::memory_order_relaxed);
}

void *Resolve(Entry entry) {
  const auto index = static_cast<size_t>(entry);
  void *address = gSlots[index].load(std::memory_order_relaxed);
  if (address) return address;
  Resolver resolver = gResolver.load(std::memory_order_relaxed);
  if (!resolver) return nullptr;
  address = resolver(kEntryNames[index]);
  if (address) gSlots[index].store(address, std::memory_order_relaxed);
  return address;
}

void *ResolveFrameworkMethod(FrameworkMethod method) {
  const auto index = static_cast<size_t>(method);
  void *address = gFrameworkMethods[index].load(std::memory_order_relaxed);
  if (address) return address;
  address = REALLoadFrameworkMethod(kFrameworkMethodDeclarations[index]);
  if (address) gFrameworkMethods[index].store(address, std::memory_order_relaxed);
  return address;
}

}  // namespace zkv_glue
