// One UTF-8 sequence as RFC 3629 allows it: its length by the lead byte and
// its validation and decoding, one byte at a time. Shared by the plain
// decoder, the generic kernel and the completeness test.
#pragma once

#include <cstdint>

#include "rbUnicodeResult.h"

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

// A two-byte sequence at the start of a 32-bit little-endian load: a lead
// C2 to DF and a continuation byte. With the lead's byte and the second
// byte's top bits kept, less 0x80C2, any other pair wraps or lands at 0x1E
// or above.
inline bool IsTwoByteWord(uint32_t word) { return (word & 0xC0FF) - 0x80C2u < 0x1Eu; }

// A sequence of two to four bytes decoded from one 32-bit little-endian
// load of it (four bytes readable), validated as the plain decoder does:
// the lead's and the continuation bytes' fixed bits, then the code point's
// range (overlong forms, surrogates, above U+10FFFF). Writes its units and
// answers its length, 0 when it is ill-formed.
inline uint32_t SequenceUnits(uint32_t word, uint16_t *&o) {
  const unsigned lead = word & 0xFF;
  if (lead < 0xE0) {
    if (!IsTwoByteWord(word)) return 0;
    *o++ = static_cast<uint16_t>(((word & 0x1F) << 6) | ((word >> 8) & 0x3F));
    return 2;
  }
  if (lead < 0xF0) {
    const uint32_t c = ((word & 0x0F) << 12) | ((word >> 2) & 0xFC0) | ((word >> 16) & 0x3F);
    if ((word & 0xC0C0F0) != 0x8080E0 || c < 0x800 || c - 0xD800 < 0x800) return 0;
    *o++ = static_cast<uint16_t>(c);
    // Both marks are at U+FEFF and above: one compare on the common path.
    if (__builtin_expect(c >= kByteOrderMark, 0)) o -= c == kByteOrderMark || c == kSwappedMark16;
    return 3;
  }
  const uint32_t c = ((word & 0x07) << 18) | ((word & 0x3F00) << 4) | ((word >> 10) & 0xFC0) | ((word >> 24) & 0x3F);
  if ((word & 0xC0C0C0F8) != 0x808080F0 || c - 0x10000 > 0xFFFFF) return 0;
  o[0] = static_cast<uint16_t>(0xD7C0 + (c >> 10));
  o[1] = static_cast<uint16_t>(0xDC00 | (c & 0x3FF));
  o += 2;
  return 4;
}
inline uint32_t SequenceUnits(uint32_t word, wchar_t *&o) {
  const unsigned lead = word & 0xFF;
  if (lead < 0xE0) {
    if (!IsTwoByteWord(word)) return 0;
    *o++ = static_cast<wchar_t>(((word & 0x1F) << 6) | ((word >> 8) & 0x3F));
    return 2;
  }
  if (lead < 0xF0) {
    const uint32_t c = ((word & 0x0F) << 12) | ((word >> 2) & 0xFC0) | ((word >> 16) & 0x3F);
    if ((word & 0xC0C0F0) != 0x8080E0 || c < 0x800 || c - 0xD800 < 0x800) return 0;
    *o++ = static_cast<wchar_t>(c);
    if (__builtin_expect(c >= kByteOrderMark, 0)) o -= c == kByteOrderMark || c == kSwappedMark16;
    return 3;
  }
  const uint32_t c = ((word & 0x07) << 18) | ((word & 0x3F00) << 4) | ((word >> 10) & 0xFC0) | ((word >> 24) & 0x3F);
  if ((word & 0xC0C0C0F8) != 0x808080F0 || c - 0x10000 > 0xFFFFF) return 0;
  *o++ = static_cast<wchar_t>(c);
  return 4;
}

}  // namespace rbunicode::sequence
