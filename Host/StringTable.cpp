/*
 * Hands out string records whose addresses serve as handles, and turns an address back into its
 * record. Slabs are only added, never resized, so a record keeps its address until clear().
 * Capacities double (256, 512, 1024), so few slabs need checking.
 */
#include "StringTable.h"

namespace standin {
namespace {
constexpr size_t kFirstSlab = 256;
}  // namespace

StringRec &StringTable::add() {
  if (slabs_.empty() || slabs_.back().used == slabs_.back().capacity) {
    const size_t capacity = slabs_.empty() ? kFirstSlab : slabs_.back().capacity * 2;
    slabs_.push_back(Slab{std::make_unique<StringRec[]>(capacity), capacity, 0});
  }
  Slab &slab = slabs_.back();
  return slab.records[slab.used++];
}

StringRec *StringTable::find(const void *h) const {
  // Compared as integers: relational comparison of unrelated pointers is
  // unspecified.
  const uintptr_t p = reinterpret_cast<uintptr_t>(h);
  // Newest slab first, as it is the largest.
  for (auto slab = slabs_.rbegin(); slab != slabs_.rend(); ++slab) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(slab->records.get());
    if (p < base || p - base >= slab->used * sizeof(StringRec)) continue;
    const uintptr_t offset = p - base;
    // An address inside a record, not at its start, is no handle.
    return offset % sizeof(StringRec) == 0 ? &slab->records[offset / sizeof(StringRec)] : nullptr;
  }
  return nullptr;
}

std::vector<std::pair<const void *, StringRec *>> StringTable::records() const {
  std::vector<std::pair<const void *, StringRec *>> all;
  for (const Slab &slab : slabs_)
    for (size_t i = 0; i < slab.used; ++i) all.emplace_back(&slab.records[i], &slab.records[i]);
  return all;
}

}  // namespace standin
