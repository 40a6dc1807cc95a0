// The glue's table of host entries: one slot per entry of REALhostEntries.h,
// found by name through the resolver on first use and kept.
#pragma once

#include <atomic>
#include <type_traits>

#include "REALhostEntries.h"
#include "rb_plugin.h"

namespace zkv_glue {

enum class Entry {
#define ZKV_ENTRY_ID(E, ER, P) E,
  ZKV_ALL_HOST_ENTRIES(ZKV_ENTRY_ID)
#undef ZKV_ENTRY_ID
  Count
};

// The C signature of each entry, as a function pointer type.
template <Entry> struct EntrySignature;
#define ZKV_ENTRY_SIGNATURE(E, ER, P) \
  template <> struct EntrySignature<Entry::E> { using type = ER(*) P; };
ZKV_ALL_HOST_ENTRIES(ZKV_ENTRY_SIGNATURE)
#undef ZKV_ENTRY_SIGNATURE

using Resolver = void *(*)(const char *entryName);

// Stores the resolver and empties every slot, the framework methods' too
// (addresses of an earlier resolver are not kept).
void SetResolver(Resolver resolver);

// The entry's address: the kept one, or the resolver's answer (kept when
// found; asked again next time when not). Null without a resolver.
void *Resolve(Entry entry);

// The entry's address with its C signature, or null.
template <Entry E> typename EntrySignature<E>::type Find() {
  return reinterpret_cast<typename EntrySignature<E>::type>(Resolve(E));
}

// The empty neutral of a void forward.
struct NoValue {};

// Calls the entry with args and answers its result as R, or neutral when
// the host lacks the entry.
template <typename R, Entry E, typename N, typename... A> R Forward(N neutral, A... args) {
  auto fn = Find<E>();
  if constexpr (std::is_void_v<R>) {
    (void)neutral;
    if (fn) fn(args...);
  } else {
    if (!fn) return R(neutral);
    if constexpr (std::is_same_v<R, bool>) return fn(args...) != 0;
    else return fn(args...);
  }
}

}  // namespace zkv_glue
