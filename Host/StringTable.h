// The strings the host made, in slabs of its own memory: a handle is the
// address of its record, so a handle is checked by the slabs' address ranges
// alone (never read before it is known to be one), without a hash lookup.
// Records stay until reset (a released one quarantined), so a late use of a
// handle is recognised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace standin {

// A string: bytes with an encoding tag, stored with four zero bytes behind
// them so that a terminator of any unit width follows.
struct StringRec {
  std::vector<char> storage;  // bytes + 4 zeros
  size_t length = 0;
  uint32_t encoding = 0xFFFF;
  int64_t refCount = 1;
  bool alive = true;
};

class StringTable {
 public:
  StringTable() = default;
  StringTable(const StringTable &) = delete;
  StringTable &operator=(const StringTable &) = delete;

  // A fresh record; its address is the new string's handle.
  StringRec &add();
  // The record whose handle is exactly h, live or dead; null for any other
  // address.
  StringRec *find(const void *h) const;
  // Every record with its handle, in the order made.
  std::vector<std::pair<const void *, StringRec *>> records() const;
  void clear() { slabs_.clear(); }

 private:
  struct Slab {
    std::unique_ptr<StringRec[]> records;
    size_t capacity = 0;
    size_t used = 0;
  };
  std::vector<Slab> slabs_;  // each twice the one before
};

}  // namespace standin
