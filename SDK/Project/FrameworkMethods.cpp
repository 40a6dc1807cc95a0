// The framework methods of REALframeworkMethods.h, found through the SDK's
// REALLoadFrameworkMethod and REALLoadObjectMethod (whichever glue defines
// them): each kept in a slot of its own. A slot holds one value, so a
// thread that sees "looked up" also sees what was found: null means not
// asked yet, kNotFound asked and not found.
#include <atomic>
#include <cstdint>

#include "REALframeworkMethods.h"
#include "rb_plugin.h"

namespace zkv_framework {
namespace {

void *const kNotFound = reinterpret_cast<void *>(uintptr_t{1});

enum class Cache { Once, UntilFound, EveryCall };

// Answers the slot's method, asking lookup() when the cache calls for it.
template <typename Lookup> void *Cached(std::atomic<void *> &slot, Cache cache, bool *firstLookup, Lookup lookup) {
  if (firstLookup) *firstLookup = false;
  if (cache != Cache::EveryCall) {
    void *kept = slot.load(std::memory_order_acquire);
    if (kept == kNotFound) return nullptr;
    if (kept) return kept;
  }
  void *address = lookup();
  if (firstLookup) *firstLookup = true;
  if (address) {
    if (cache != Cache::EveryCall) slot.store(address, std::memory_order_release);
  } else if (cache == Cache::Once) {
    slot.store(kNotFound, std::memory_order_release);
  }
  return address;
}

#define ZKV_GLOBAL_SLOT(Unused, Id, declaration, R, P, cache) std::atomic<void *> g##Id{nullptr};
#define ZKV_OBJECT_SLOT(Unused, Id, className, declaration, R, P, cache) std::atomic<void *> g##Id{nullptr};
ZKV_FRAMEWORK_GLOBAL_METHODS(ZKV_GLOBAL_SLOT, _)
ZKV_FRAMEWORK_OBJECT_METHODS(ZKV_OBJECT_SLOT, _)
#undef ZKV_GLOBAL_SLOT
#undef ZKV_OBJECT_SLOT

}  // namespace
}  // namespace zkv_framework

namespace REALframework {

#define ZKV_GLOBAL_ACCESSOR(Unused, Id, declaration, R, P, cache)                                   \
  Id##Function Id(bool *firstLookup) {                                                              \
    return reinterpret_cast<Id##Function>(zkv_framework::Cached(zkv_framework::g##Id, zkv_framework::Cache::cache, \
                                                           firstLookup, [] {                        \
                                                             return REALLoadFrameworkMethod(declaration); \
                                                           }));                                     \
  }
#define ZKV_OBJECT_ACCESSOR(Unused, Id, className, declaration, R, P, cache)                          \
  Id##Function Id(REALobject instance) {                                                              \
    if (!instance) return nullptr;                                                                    \
    return reinterpret_cast<Id##Function>(zkv_framework::Cached(zkv_framework::g##Id, zkv_framework::Cache::cache, \
                                                           nullptr, [instance] {                      \
                                                             return REALLoadObjectMethod(instance, declaration); \
                                                           }));                                       \
  }
ZKV_FRAMEWORK_GLOBAL_METHODS(ZKV_GLOBAL_ACCESSOR, _)
ZKV_FRAMEWORK_OBJECT_METHODS(ZKV_OBJECT_ACCESSOR, _)
#undef ZKV_GLOBAL_ACCESSOR
#undef ZKV_OBJECT_ACCESSOR

void ForgetLookups() {
#define ZKV_FORGET(Unused, Id, ...) zkv_framework::g##Id.store(nullptr, std::memory_order_release);
  ZKV_FRAMEWORK_GLOBAL_METHODS(ZKV_FORGET, _)
  ZKV_FRAMEWORK_OBJECT_METHODS(ZKV_FORGET, _)
#undef ZKV_FORGET
}

}  // namespace REALframework
