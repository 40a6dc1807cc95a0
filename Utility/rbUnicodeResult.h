// What every UTF-8 decoder kernel shares with the front door (rbUnicode.h):
// the outcome of a decoding and the Unicode constants. A leaf: the kernels
// build on this, never on the front door that dispatches to them.
#pragma once

#include <cstdint>

namespace rbunicode {

// The high bit of each byte of a 64-bit word.
constexpr uint64_t kHighBits = 0x8080808080808080ull;
// The byte-order mark U+FEFF and how it reads in the other byte order.
constexpr uint32_t kByteOrderMark = 0xFEFF;
constexpr uint16_t kSwappedMark16 = 0xFFFE;
constexpr uint32_t kSwappedMark32 = 0xFFFE0000u;

// wchar_t is the UTF-32 unit of this build.
static_assert(sizeof(wchar_t) == 4, "wchar_t must be a 32-bit unit");

// Outcome of a UTF-8 decoding: units written and, if it stopped early, the
// offset of the bad sequence's lead byte.
struct DecodeResult {
  uint32_t written;
  bool complete;
  uint32_t badOffset;
};

}  // namespace rbunicode
