// One UTF-8 sequence as RFC 3629 allows it: its length by the lead byte and
// its validation and decoding, one byte at a time. Shared by the plain
// decoder, the generic kernel and the completeness test.
#pragma once

#include <cstdint>

namespace rbunicode::sequence {

// Sequence length by lead byte, as the decoder counts it (5 and 6 are
// counted so that a long lead at the end reads as truncated).
inline uint32_t SequenceLength(unsigned lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return 6;
}

inline bool InRange(unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; }

// Validates one non-ASCII sequence of length len and decodes it.
inline bool DecodeSequence(const unsigned char *s, uint32_t len, uint32_t *codePoint) {
  const unsigned lead = s[0];
  switch (len) {
    case 2:
      if (lead < 0xC2 || !InRange(s[1], 0x80, 0xBF)) return false;
      *codePoint = ((lead & 0x1Fu) << 6) | (s[1] & 0x3Fu);
      return true;
    case 3: {
      const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned high = lead == 0xED ? 0x9F : 0xBF;
      if (!InRange(s[1], low, high) || !InRange(s[2], 0x80, 0xBF)) return false;
      *codePoint = ((lead & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
      return true;
    }
    case 4: {
      if (lead > 0xF4) return false;
      const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
      if (!InRange(s[1], low, high) || !InRange(s[2], 0x80, 0xBF) || !InRange(s[3], 0x80, 0xBF)) return false;
      *codePoint = ((lead & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
      return true;
    }
    default:  // a continuation byte as lead, or a 5- or 6-byte form
      return false;
  }
}

// Writes one code point as UTF-16 and returns the end: nothing for a
// surrogate code point, U+FFFD above U+10FFFF.
inline uint16_t *AppendUTF16(uint32_t c, uint16_t *out) {
  if (c <= 0xFFFF) {
    if (c < 0xD800 || c > 0xDFFF) *out++ = static_cast<uint16_t>(c);
  } else if (c <= 0x10FFFF) {
    const uint32_t d = c - 0x10000;
    *out++ = static_cast<uint16_t>(0xD800 + (d >> 10));
    *out++ = static_cast<uint16_t>(0xDC00 + (d & 0x3FF));
  } else {
    *out++ = 0xFFFD;
  }
  return out;
}

inline wchar_t *AppendUTF32(uint32_t c, wchar_t *out) {
  *out++ = static_cast<wchar_t>(c);
  return out;
}

}  // namespace rbunicode::sequence
