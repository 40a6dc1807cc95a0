// The byte-shuffle controls the shuffle decoders compact their lanes with,
// made by the compiler: one control per mask of the lanes to keep, moving
// the kept lanes to the front in order.
#pragma once

#include <cstdint>

namespace rbunicode::shuffle {

struct alignas(16) Control {
  uint8_t bytes[16];
};

struct CompactTables {
  Control units16[256];  // eight 16-bit lanes, by the mask of the ones kept
  Control units32[16];   // four 32-bit lanes, by the mask of the ones kept
  uint8_t kept[256];     // the bits set in each mask
};

constexpr Control MakeControl(unsigned mask, unsigned lanes, unsigned laneBytes) {
  Control c{};
  unsigned at = 0;
  for (unsigned lane = 0; lane < lanes; ++lane) {
    if (!(mask >> lane & 1)) continue;
    for (unsigned b = 0; b < laneBytes; ++b) c.bytes[at++] = static_cast<uint8_t>(lane * laneBytes + b);
  }
  // The lanes after the kept ones are written too and counted by none: zero.
  while (at < 16) c.bytes[at++] = 0x80;
  return c;
}

constexpr CompactTables MakeCompactTables() {
  CompactTables t{};
  for (unsigned m = 0; m < 256; ++m) {
    t.units16[m] = MakeControl(m, 8, 2);
    t.kept[m] = static_cast<uint8_t>(__builtin_popcount(m));
  }
  for (unsigned m = 0; m < 16; ++m) t.units32[m] = MakeControl(m, 4, 4);
  return t;
}

inline constexpr CompactTables kCompact = MakeCompactTables();

}  // namespace rbunicode::shuffle
