// The decoders behind the UTF-16 and UTF-32 views and the builders: one
// pass, no allocation, a word at a time through ASCII runs.
#include "rbUnicode.h"

#include <cstring>

namespace rbunicode {
namespace {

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

inline wchar_t *EmitUTF32(uint32_t c, wchar_t *out) {
  *out++ = static_cast<wchar_t>(c);
  return out;
}

template <typename Unit, Unit *(*Emit)(uint32_t, Unit *)>
DecodeResult Decode(const unsigned char *s, uint32_t n, Unit *out) {
  Unit *o = out;
  uint32_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      while (n - i >= 8) {
        uint64_t word;
        memcpy(&word, s + i, sizeof word);
        if (word & kHighBits) break;
        for (int k = 0; k < 8; ++k) o[k] = static_cast<Unit>(s[i + k]);
        o += 8;
        i += 8;
      }
      while (i < n && s[i] < 0x80) *o++ = static_cast<Unit>(s[i++]);
      continue;
    }
    const uint32_t len = SequenceLength(s[i]);
    uint32_t c = 0;
    if (len > n - i || !DecodeSequence(s + i, len, &c)) {
      return {static_cast<uint32_t>(o - out), false, i};
    }
    i += len;
    if (c == kByteOrderMark || c == kSwappedMark16) continue;
    o = Emit(c, o);
  }
  return {static_cast<uint32_t>(o - out), true, 0};
}

}  // namespace

uint16_t *EncodeUTF16(uint32_t c, uint16_t *out) {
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

uint64_t UTF32ToUTF16(const unsigned char *bytes, uint64_t count, uint16_t *out) {
  uint16_t *o = out;
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t c;
    memcpy(&c, bytes + 4 * i, sizeof c);
    o = EncodeUTF16(c, o);
  }
  return static_cast<uint64_t>(o - out);
}

DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return Decode<uint16_t, EncodeUTF16>(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return Decode<wchar_t, EmitUTF32>(bytes, count, out);
}

uint32_t JoinUTF16ToUTF32(const uint16_t *units, uint32_t count, wchar_t *out) {
  wchar_t *o = out;
  uint32_t i = 0;
  while (i < count) {
    const uint32_t u = units[i];
    const bool last = i + 1 == count;
    if (u >= 0xD800 && u <= 0xDBFF && !last) {
      const uint32_t low = units[i + 1];
      if (low >= 0xDC00 && low <= 0xDFFF) *o++ = static_cast<wchar_t>(((u - 0xD800) << 10) + (low - 0xDC00) + 0x10000);
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF && !last) {
      i += 2;  // a stray low surrogate takes the unit after it along
    } else {
      *o++ = static_cast<wchar_t>(u);
      ++i;
    }
  }
  return static_cast<uint32_t>(o - out);
}

bool AllASCII(const void *bytes, uint64_t count) {
  if (!bytes) return true;
  const unsigned char *p = static_cast<const unsigned char *>(bytes);
  while (count >= 32) {
    uint64_t w[4];
    memcpy(w, p, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) & kHighBits) return false;
    p += 32;
    count -= 32;
  }
  while (count >= 8) {
    uint64_t w;
    memcpy(&w, p, sizeof w);
    if (w & kHighBits) return false;
    p += 8;
    count -= 8;
  }
  for (; count > 0; --count, ++p) {
    if (*p & 0x80) return false;
  }
  return true;
}

}  // namespace rbunicode
