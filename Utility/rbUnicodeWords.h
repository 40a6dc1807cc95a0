// Sixteen bytes at a time through the compiler's generic vectors (SSE2 on
// x86_64, NEON on aarch64): loads, the high-bit test, ASCII widening. The
// interleaving with zero widens only in little-endian order, so big-endian
// builds take the plain loops. Shared by the generic kernel and the front
// door's ASCII functions.
#pragma once

#include <cstdint>
#include <cstring>

#include "rbUnicodeResult.h"

namespace rbunicode::words {


constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Units8 __attribute__((vector_size(16)));
typedef uint64_t Words2 __attribute__((vector_size(16)));

inline Bytes16 Load16(const unsigned char *s) {
  Bytes16 v;
  memcpy(&v, s, sizeof v);
  return v;
}

inline Words2 LoadWords(const unsigned char *s) {
  Words2 v;
  memcpy(&v, s, sizeof v);
  return v;
}

// Any byte of the sixteen at s at or above 0x80.
inline bool AnyHigh16(const unsigned char *s) {
  const Words2 v = LoadWords(s);
  return ((v[0] | v[1]) & kHighBits) != 0;
}

// Any byte of the sixty-four at s at or above 0x80.
inline bool AnyHigh64(const unsigned char *s) {
  const Words2 v = (LoadWords(s) | LoadWords(s + 16)) | (LoadWords(s + 32) | LoadWords(s + 48));
  return ((v[0] | v[1]) & kHighBits) != 0;
}

// Byte k of the first set high bit of a mask of kHighBits.
inline uint32_t FirstHighByte(uint64_t mask) {
  return static_cast<uint32_t>(kLittleEndian ? __builtin_ctzll(mask) : __builtin_clzll(mask)) / 8;
}

// Widens 16 bytes to 16 units.
inline void Widen16(const unsigned char *s, uint16_t *out) {
  if constexpr (kLittleEndian) {
    const Bytes16 v = Load16(s), zero = {};
    const Bytes16 low = __builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const Bytes16 high = __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    memcpy(out, &low, 16);
    memcpy(out + 8, &high, 16);
  } else {
    for (int k = 0; k < 16; ++k) out[k] = s[k];
  }
}

inline void Widen16(const unsigned char *s, wchar_t *out) {
  if constexpr (kLittleEndian) {
    const Bytes16 v = Load16(s), zero = {};
    const Units8 zero16 = {};
    const Units8 low = reinterpret_cast<Units8>(
        __builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    const Units8 high = reinterpret_cast<Units8>(
        __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
    const Units8 parts[4] = {__builtin_shufflevector(low, zero16, 0, 8, 1, 9, 2, 10, 3, 11),
                             __builtin_shufflevector(low, zero16, 4, 12, 5, 13, 6, 14, 7, 15),
                             __builtin_shufflevector(high, zero16, 0, 8, 1, 9, 2, 10, 3, 11),
                             __builtin_shufflevector(high, zero16, 4, 12, 5, 13, 6, 14, 7, 15)};
    memcpy(out, parts, sizeof parts);
  } else {
    for (int k = 0; k < 16; ++k) out[k] = static_cast<wchar_t>(s[k]);
  }
}

}  // namespace rbunicode::words
