// Reference decoders for the fuzz targets, written from the views'
// rules in another way than the library: the code point is assembled first
// and judged afterwards (shortest form, no surrogate, at most U+10FFFF),
// where the library narrows the second byte by its lead.
#pragma once

#include <cstdint>
#include <vector>

namespace zkv_fuzz {

struct Reference {
  std::vector<uint16_t> utf16;
  std::vector<uint32_t> utf32;
  bool complete = true;
  uint32_t badOffset = 0;
};

// The sequence length the views give a lead byte (a continuation byte counts
// as a sequence of one, the five- and six-byte forms as five and six).
inline uint32_t LengthOfLead(uint8_t lead) {
  if (lead < 0xC0) return 1;
  int ones = 0;
  while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
  return ones > 6 ? 6 : static_cast<uint32_t>(ones);
}

// The code point of a well-formed non-ASCII sequence, or -1.
inline int64_t Assemble(const uint8_t *s, uint32_t length) {
  static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (length < 2 || length > 4) return -1;
  uint32_t c = s[0] & (0x7Fu >> length);
  for (uint32_t k = 1; k < length; ++k) {
    if ((s[k] & 0xC0) != 0x80) return -1;
    c = c << 6 | (s[k] & 0x3Fu);
  }
  if (c < kShortest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
  return c;
}

inline Reference DecodeUTF8(const uint8_t *s, uint32_t n) {
  Reference r;
  for (uint32_t i = 0; i < n;) {
    uint32_t c = s[i];
    uint32_t length = 1;
    if (c >= 0x80) {
      length = LengthOfLead(s[i]);
      const int64_t assembled = length <= n - i ? Assemble(s + i, length) : -1;
      if (assembled < 0) {
        r.complete = false;
        r.badOffset = i;
        return r;
      }
      c = static_cast<uint32_t>(assembled);
    }
    i += length;
    if (c == 0xFEFF || c == 0xFFFE) continue;
    r.utf32.push_back(c);
    if (c < 0x10000) {
      r.utf16.push_back(static_cast<uint16_t>(c));
    } else {
      r.utf16.push_back(static_cast<uint16_t>(0xD800 | (c - 0x10000) >> 10));
      r.utf16.push_back(static_cast<uint16_t>(0xDC00 | (c & 0x3FF)));
    }
  }
  return r;
}

// UTF-16 units joined by the UTF-32 view's rules, reading the units as pairs
// and single units: a broken pair is dropped whole, a surrogate in the last
// unit is kept.
inline bool IsHigh(uint32_t u) { return (u & 0xFC00) == 0xD800; }
inline bool IsLow(uint32_t u) { return (u & 0xFC00) == 0xDC00; }

inline std::vector<uint32_t> JoinUTF16(const std::vector<uint16_t> &units) {
  std::vector<uint32_t> out;
  size_t i = 0;
  for (; i + 1 < units.size(); ++i) {
    const uint32_t u = units[i];
    if (!IsHigh(u) && !IsLow(u)) {
      out.push_back(u);
      continue;
    }
    const uint32_t next = units[++i];
    if (IsHigh(u) && IsLow(next)) out.push_back(0x10000 + ((u & 0x3FF) << 10 | (next & 0x3FF)));
  }
  if (i < units.size()) out.push_back(units[i]);
  return out;
}

}  // namespace zkv_fuzz
