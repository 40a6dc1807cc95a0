// The generic kernel: sixteen-byte words and the compiler's generic vectors
// (SSE2 on x86_64, NEON on aarch64), with one-at-a-time steps between the
// blocks it takes whole.
#include <cstring>

#include "rbUnicodeKernels.h"
#include "rbUnicodeSequence.h"
#include "rbUnicodeWords.h"

namespace rbunicode {
namespace {

using namespace words;
using sequence::InRange;

// --- Blocks of sixteen bytes of ASCII and two-byte characters ---
// (Cyrillic, Greek, Arabic, Hebrew, accented Latin: one test for the block,
// then every unit written without a branch.)

// The bytes of a word at or above 0xC0, and the continuation bytes, as
// masks of kHighBits; (w << 1) moves each byte's bit 6 to its bit 7.
inline uint64_t LeadBits(uint64_t w) { return w & (w << 1) & kHighBits; }
inline uint64_t ContinuationBits(uint64_t w) { return w & ~(w << 1) & kHighBits; }
// Bytes at or above 0xE0: leads of three- and four-byte sequences.
inline uint64_t LongLeadBits(uint64_t w) { return w & (w << 1) & (w << 2) & kHighBits; }
// Of the leads given, 0xC0 and 0xC1 (overlong forms of ASCII): bits 1 to 4
// all clear. (A byte's bits 1 to 4 plus 0x7F reach bit 7 unless all zero.)
inline uint64_t OverlongLeadBits(uint64_t w, uint64_t leads) {
  return leads & ~((w & 0x1E1E1E1E1E1E1E1Eull) + 0x7F7F7F7F7F7F7F7Full);
}

// The unit of every byte of the sixteen at s (seventeen readable): a lead
// with the byte after it, any other byte as itself.
inline void ShortUnits16(const unsigned char *s, uint16_t units[16]) {
  const Bytes16 v = Load16(s), next = Load16(s + 1), zero = {};
  const Units8 parts[2][2] = {
      {reinterpret_cast<Units8>(__builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23)),
       reinterpret_cast<Units8>(
           __builtin_shufflevector(next, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23))},
      {reinterpret_cast<Units8>(
           __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31)),
       reinterpret_cast<Units8>(
           __builtin_shufflevector(next, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31))}};
  for (int half = 0; half < 2; ++half) {
    const Units8 b = parts[half][0], after = parts[half][1];
    const Units8 lead = reinterpret_cast<Units8>(b >= 0xC0);
    const Units8 u = (lead & (((b & 0x1F) << 6) | (after & 0x3F))) | (~lead & b);
    memcpy(units + 8 * half, &u, sizeof u);
  }
}

// Decodes the sixteen bytes at s (seventeen readable) if they hold only
// ASCII and well-formed two-byte sequences, a lead at the last byte left
// for the next block. Answers the bytes taken (15 or 16), 0 for any other
// block (which the one-at-a-time steps then take).
template <typename Unit>
inline uint32_t DecodeShortBlock(const unsigned char *s, bool roomy, Unit *&o) {
  uint64_t w0, w1;
  memcpy(&w0, s, 8);
  memcpy(&w1, s + 8, 8);
  if (LongLeadBits(w0) | LongLeadBits(w1)) return 0;
  const uint64_t lead0 = LeadBits(w0), lead1 = LeadBits(w1);
  const uint64_t cont0 = ContinuationBits(w0), cont1 = ContinuationBits(w1);
  const uint32_t taken = lead1 >> 63 ? 15 : 16;
  // Every lead followed by a continuation byte and every continuation byte
  // preceded by a lead: the lead mask moved on by one byte is the other (a
  // lead at byte 15 moves out of it).
  if (cont0 != lead0 << 8 || cont1 != ((lead1 << 8) | (lead0 >> 56))) return 0;
  if (OverlongLeadBits(w0, lead0) | OverlongLeadBits(w1, lead1)) return 0;
  // One character of two bytes among ASCII (accented Latin): the ASCII on
  // either side widened whole, the character between (thirty-two bytes
  // readable: the widening after it reads and writes past the block).
  const uint64_t leads = (lead0 >> 7) | (lead1 >> 6);  // byte k of lead0 at bit 8k, of lead1 at 8k + 1
  if (roomy && (leads & (leads - 1)) == 0) {
    const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(leads));
    const uint32_t at = (bit >> 3) + 8 * (bit & 1);
    Widen16(s, o);
    if (at < 15) {
      o[at] = static_cast<Unit>(((s[at] & 0x1Fu) << 6) | (s[at + 1] & 0x3Fu));
      Widen16(s + at + 2, o + at + 1);
    }
    o += 15;
    return taken;
  }
  uint16_t units[16];
  ShortUnits16(s, units);
  // One unit where a character starts: at every byte but the continuations
  // (and a lead left for the next block).
  uint64_t starts[2] = {(~cont0 & kHighBits) >> 7, (~cont1 & kHighBits) >> 7};
  if (taken == 15) starts[1] &= ~(uint64_t{1} << 56);
  Unit *p = o;
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
    *p = static_cast<Unit>(units[k]);
    p += (starts[0] >> (8 * k)) & 1;
  }
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
    *p = static_cast<Unit>(units[8 + k]);
    p += (starts[1] >> (8 * k)) & 1;
  }
  o = p;
  return taken;
}

// --- Three-byte characters, five at a time (CJK, most symbols) ---

// The 16-bit lanes of the sixteen bytes at s: bytes 0 to 7, then 8 to 15.
inline void Lanes16(const unsigned char *s, Units8 *low, Units8 *high) {
  const Bytes16 v = Load16(s), zero = {};
  *low = reinterpret_cast<Units8>(__builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  *high = reinterpret_cast<Units8>(
      __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}

// The lanes of units that are overlong (below U+0800), surrogates, or
// marks dropped one at a time.
inline Units8 Refused(Units8 c) {
  const Units8 top = c & 0xF800;
  return reinterpret_cast<Units8>((top == 0) | (top == 0xD800) | (c == 0xFEFF) | (c == 0xFFFE));
}

// Decodes fifteen bytes at s (eighteen readable) if they are five
// well-formed three-byte sequences, none of them a mark to drop; false
// otherwise. Every byte's lanes are decoded as if a sequence started there;
// those at 0, 3, 6, 9 and 12 are the characters.
template <typename Unit>
inline bool DecodeFiveThreeByte(const unsigned char *s, Unit *o) {
  uint64_t w0, w1;
  memcpy(&w0, s, 8);
  memcpy(&w1, s + 8, 8);
  // Leads 0xE0 to 0xEF at bytes 0, 3, 6, 9 and 12, continuation bytes
  // between; byte 15 belongs to the next block.
  if ((w0 & 0xC0F0C0C0F0C0C0F0ull) != 0x80E08080E08080E0ull ||
      (w1 & 0x00C0C0F0C0C0F0C0ull) != 0x008080E08080E080ull)
    return false;
  Units8 b0[2], b1[2], b2[2];
  Lanes16(s, &b0[0], &b0[1]);
  Lanes16(s + 1, &b1[0], &b1[1]);
  Lanes16(s + 2, &b2[0], &b2[1]);
  Units8 c[2];
  for (int h = 0; h < 2; ++h) c[h] = ((b0[h] & 0x0F) << 12) | ((b1[h] & 0x3F) << 6) | (b2[h] & 0x3F);
  // Lanes 0, 3 and 6 of the first half, 1 and 4 of the second.
  const Units8 wanted0 = {0xFFFF, 0, 0, 0xFFFF, 0, 0, 0xFFFF, 0}, wanted1 = {0, 0xFFFF, 0, 0, 0xFFFF, 0, 0, 0};
  const Words2 refused = reinterpret_cast<Words2>((Refused(c[0]) & wanted0) | (Refused(c[1]) & wanted1));
  if (refused[0] | refused[1]) return false;
  o[0] = static_cast<Unit>(c[0][0]);
  o[1] = static_cast<Unit>(c[0][3]);
  o[2] = static_cast<Unit>(c[0][6]);
  o[3] = static_cast<Unit>(c[1][1]);
  o[4] = static_cast<Unit>(c[1][4]);
  return true;
}

// A four-byte sequence at s (four readable): the code point, or 0 when it
// is ill-formed.
inline uint32_t FourByte(const unsigned char *s) {
  const unsigned lead = s[0], b1 = s[1];
  const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
  const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
  if (lead - 0xF0u > 4u || !InRange(b1, low, high) || ((s[2] | (s[3] << 8)) & 0xC0C0u) != 0x8080u) return 0;
  return ((lead & 0x07u) << 18) | ((b1 & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
}

// A code point above U+FFFF as a surrogate pair, or as itself.
inline uint16_t *EmitSupplementary(uint32_t c, uint16_t *out) {
  out[0] = static_cast<uint16_t>(0xD7C0 + (c >> 10));
  out[1] = static_cast<uint16_t>(0xDC00 | (c & 0x3FF));
  return out + 2;
}
inline wchar_t *EmitSupplementary(uint32_t c, wchar_t *out) {
  *out = static_cast<wchar_t>(c);
  return out + 1;
}

// The fast decoder: the same stops and units as DecodePlain. It may write
// units past the ones it counts (up to count in all), which later units or
// the caller's terminator overwrite.
template <typename Unit>
DecodeResult DecodeFast(const unsigned char *s, uint32_t n, Unit *out) {
  Unit *o = out;  // never ahead of s + i: no sequence gives more units than bytes
  uint32_t i = 0;
  while (i < n) {
    const unsigned lead = s[i];
    if (kLittleEndian && n - i > 16) {
      // Whole ASCII blocks first: the next address does not wait for the
      // test of this block.
      if (!AnyHigh16(s + i)) {
        do {
          Widen16(s + i, o);
          i += 16;
          o += 16;
          // Then sixty-four bytes a test while they last.
          while (n - i >= 64 && !AnyHigh64(s + i)) {
            for (int k = 0; k < 4; ++k) Widen16(s + i + 16 * k, o + 16 * k);
            i += 64;
            o += 64;
          }
        } while (n - i >= 16 && !AnyHigh16(s + i));
        continue;
      }
      if (const uint32_t taken = DecodeShortBlock(s + i, n - i >= 32, o)) {
        i += taken;
        continue;
      }
    }
    if (lead < 0x80) {
      if (n - i < 16) {
        *o++ = static_cast<Unit>(lead);
        ++i;
        continue;
      }
      // The ASCII bytes before the first other one.
      Widen16(s + i, o);
      uint64_t w0, w1;
      memcpy(&w0, s + i, 8);
      memcpy(&w1, s + i + 8, 8);
      // Selects, not branches: which mask holds the first high byte varies
      // from step to step. (Sixteen ASCII bytes, at the end, count as
      // fifteen: the last one is taken by the next step.)
      const uint64_t m0 = w0 & kHighBits, m1 = (w1 & kHighBits) | (uint64_t{1} << 63);
      const uint64_t m = m0 ? m0 : m1;
      const uint32_t ascii = (m0 ? 0 : 8) + FirstHighByte(m);
      i += ascii;
      o += ascii;
      continue;
    }
    const uint32_t left = n - i;
    if (lead - 0xC2u < 0x1Eu) {
      if (left < 2 || (s[i + 1] & 0xC0u) != 0x80u) break;
      *o++ = static_cast<Unit>(((lead & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu));
      i += 2;
      continue;
    }
    if ((lead & 0xF0u) == 0xE0u) {
      // Runs of three-byte characters: five at a time while they last, then
      // one by one, a dropped mark costing no branch.
      while (n - i >= 3) {
        if (n - i >= 18 && DecodeFiveThreeByte(s + i, o)) {
          i += 15;
          o += 5;
          continue;
        }
        const unsigned b0 = s[i], b1 = s[i + 1], b2 = s[i + 2];
        const unsigned low = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = b0 == 0xED ? 0x9F : 0xBF;
        if ((b0 & 0xF0u) != 0xE0u || !InRange(b1, low, high) || (b2 & 0xC0u) != 0x80u) break;
        const uint32_t c = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        *o = static_cast<Unit>(c);  // never a surrogate: 0xED allows only up to 0x9F
        o += !(c == kByteOrderMark || c == kSwappedMark16);
        i += 3;
      }
      if (i < n && (s[i] & 0xF0u) == 0xE0u) break;  // truncated or ill-formed
      continue;
    }
    if (lead - 0xF0u < 5u) {
      // Runs of four-byte characters (emoji).
      while (n - i >= 4) {
        const uint32_t c = FourByte(s + i);
        if (!c) break;
        o = EmitSupplementary(c, o);
        i += 4;
      }
      if (i < n && s[i] - 0xF0u < 5u) break;  // truncated or ill-formed
      continue;
    }
    break;  // a continuation byte, 0xC0, 0xC1 or a lead above 0xF4
  }
  if (i < n) return {static_cast<uint32_t>(o - out), false, i};
  return {static_cast<uint32_t>(o - out), true, 0};
}

}  // namespace

namespace generic {

DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return DecodeFast(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return DecodeFast(bytes, count, out);
}

}  // namespace generic

}  // namespace rbunicode
