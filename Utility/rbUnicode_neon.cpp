// The NEON decoder: NEON is part of every aarch64 processor, so the aarch64
// build uses it without a check. Sixty-four bytes a step while the text is
// ASCII (widened by interleaving stores), a character or a pair of them
// among ASCII decoded by itself, sixteen-byte blocks
// otherwise: blocks of ASCII and two-byte characters by a path of their
// own, runs of longer characters among ASCII one by one, runs of
// three-byte characters five at a time, any other block by the shuffle
// decoder of rbUnicodeShuffle.h. Byte masks come from narrowing shifts
// (SHRN) and pairwise adds (ADDP), never from across-vector reductions
// (ADDV, UMAXV), which take several cycles each on the common cores.
#include "rbUnicodeKernels.h"

#if defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>

#include "rbUnicodeSequence.h"
#include "rbUnicodeShuffle.h"

namespace {

// Each byte's weight in its half: a mask ANDed with these and summed
// pairwise three times gives one bit a byte.
inline uint8x16_t Weights() { return uint8x16_t{1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128}; }

// The sixteen-bit mask of a compare result (lanes 0 or 0xFF).
inline uint64_t BitMask(uint8x16_t m) {
  uint8x16_t x = vandq_u8(m, Weights());
  x = vpaddq_u8(x, x);
  x = vpaddq_u8(x, x);
  x = vpaddq_u8(x, x);
  return vgetq_lane_u16(vreinterpretq_u16_u8(x), 0);
}

// Four bits a byte, bit 4k + 3 for byte k, from a narrowing shift (SHRN):
// enough to test a mask for any set lane or to find its first one.
inline uint64_t NibbleMask(uint8x16_t m) {
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(m), 4)), 0);
}

// What the shuffle decoder's blocks need of NEON (rbUnicodeShuffle.h).
struct Neon : SixteenByteBlocks {
  static uint64_t Mask(V m) { return BitMask(reinterpret_cast<uint8x16_t>(m)); }
  static Bytes16 Shuffle16(Bytes16 v, Bytes16 control) {
    return reinterpret_cast<Bytes16>(vqtbl1q_u8(reinterpret_cast<uint8x16_t>(v), reinterpret_cast<uint8x16_t>(control)));
  }
};

// --- ASCII: widened by interleaving with zero ---

inline void Widen(uint8x16_t v, uint16_t *out) {
  const uint8x16_t zero = vdupq_n_u8(0);
  uint8_t *o = reinterpret_cast<uint8_t *>(out);
  vst1q_u8(o, vzip1q_u8(v, zero));
  vst1q_u8(o + 16, vzip2q_u8(v, zero));
}
inline void Widen(uint8x16_t v, wchar_t *out) {
  const uint8x16_t zero = vdupq_n_u8(0);
  const uint16x8_t zero16 = vdupq_n_u16(0);
  const uint16x8_t low = vreinterpretq_u16_u8(vzip1q_u8(v, zero)), high = vreinterpretq_u16_u8(vzip2q_u8(v, zero));
  uint16_t *o = reinterpret_cast<uint16_t *>(out);
  vst1q_u16(o, vzip1q_u16(low, zero16));
  vst1q_u16(o + 8, vzip2q_u16(low, zero16));
  vst1q_u16(o + 16, vzip1q_u16(high, zero16));
  vst1q_u16(o + 24, vzip2q_u16(high, zero16));
}

// The sixty-four-byte ASCII step. To UTF-32 by one table lookup a vector
// of units: byte k of the units' vector j is byte 4j + k / 4 of the input
// when k is a multiple of four, zero (an index out of the table) otherwise.
// (Vectors one by one, not in arrays: GCC keeps an array of vectors in
// memory.)
struct Spread {
  uint8x16_t c0, c1, c2, c3;
};
inline void Widen4(uint8x16_t v, const Spread &, uint16_t *o) { Widen(v, o); }
inline void Widen4(uint8x16_t v, const Spread &s, wchar_t *o) {
  uint8_t *bytes = reinterpret_cast<uint8_t *>(o);
  vst1q_u8(bytes, vqtbl1q_u8(v, s.c0));
  vst1q_u8(bytes + 16, vqtbl1q_u8(v, s.c1));
  vst1q_u8(bytes + 32, vqtbl1q_u8(v, s.c2));
  vst1q_u8(bytes + 48, vqtbl1q_u8(v, s.c3));
}

// From p <= last: sixty-four bytes a step while they are ASCII and p <= last, then, in a
// block that is not, sixteen bytes a step up to the vector that holds the
// first other byte: p and o moved past the bytes widened, and the answer
// that vector's nibble mask (NibbleMask), or 0 when p passed last. The
// vector holding the other byte is widened whole too: the units after its
// ASCII prefix are written over later. Interleaving stores with zero
// registers (ST2, ST4) widen sixteen bytes an instruction; one asm block,
// since GCC moves the register groups those stores take through the stack
// (or copies them each time) when written with vst2q_u8 and vst4q_u8.
// Loads go to v<a> to v<d>, the tests use v<x> and v<y>.
#define ZKV_LOAD_AND_TEST(a, b, c, d, x, y)            \
  "ldp q" #a ", q" #b ", [%[p]]\n\t"                   \
  "ldp q" #c ", q" #d ", [%[p], #32]\n\t"              \
  "orr v" #x ".16b, v" #a ".16b, v" #b ".16b\n\t"      \
  "orr v" #y ".16b, v" #c ".16b, v" #d ".16b\n\t"      \
  "orr v" #x ".16b, v" #x ".16b, v" #y ".16b\n\t"      \
  "cmlt v" #x ".16b, v" #x ".16b, #0\n\t"              \
  "shrn v" #x ".8b, v" #x ".8h, #4\n\t"                \
  "fmov %[t], d" #x "\n\t"
#define ZKV_VECTOR_TEST(v, x)               \
  "cmlt v" #x ".16b, v" #v ".16b, #0\n\t"   \
  "shrn v" #x ".8b, v" #x ".8h, #4\n\t"     \
  "fmov %[t], d" #x "\n\t"
// stores widens the four vectors and moves o past them; widen(k) widens
// vector k (0 to 3) at o without moving o; step moves p and o sixteen
// bytes on.
#define ZKV_ASCII_RUN(load, zeros, stores, widen0, widen1, widen2, widen3, test0, test1, test2, test3, step) \
  load                                                                                               \
  "cbz %[t], 2f\n\t" zeros                                                                           \
  "b 4f\n"                                                                                           \
  "2:\n\t" zeros                                                                                     \
  "1:\n\t" stores                                                                                     \
  "add %[p], %[p], #64\n\t"                                                                           \
  "cmp %[p], %[last]\n\t"                                                                            \
  "b.hi 8f\n\t" load                                                                                 \
  "cbz %[t], 1b\n"                                                                                   \
  "4:\n\t" test0 widen0                                                                              \
  "cbnz %[t], 9f\n\t" step test1 widen1                                                              \
  "cbnz %[t], 9f\n\t" step test2 widen2                                                              \
  "cbnz %[t], 9f\n\t" step test3 widen3                                                              \
  "b 9f\n"                                                                                           \
  "8:\n\t"                                                                                           \
  "mov %[t], #0\n"                                                                                   \
  "9:"
// The zero registers an ASCII run leaves (one to UTF-16, three to UTF-32).
struct Zeros {
  uint8x16_t a, b, c;
};
inline uint64_t AsciiRun(const unsigned char *&p, const unsigned char *last, uint16_t *&o, Zeros &zero) {
  register uint8x16_t z asm("v17");
  uint64_t t;
  asm(ZKV_ASCII_RUN(ZKV_LOAD_AND_TEST(16, 18, 20, 22, 24, 25),
                    "movi v17.16b, #0\n\t"
                    "movi v19.16b, #0\n\t"
                    "movi v21.16b, #0\n\t"
                    "movi v23.16b, #0\n\t",
                    "st2 {v16.16b, v17.16b}, [%[o]], #32\n\t"
                    "st2 {v18.16b, v19.16b}, [%[o]], #32\n\t"
                    "st2 {v20.16b, v21.16b}, [%[o]], #32\n\t"
                    "st2 {v22.16b, v23.16b}, [%[o]], #32\n\t",
                    "st2 {v16.16b, v17.16b}, [%[o]]\n\t", "st2 {v18.16b, v19.16b}, [%[o]]\n\t",
                    "st2 {v20.16b, v21.16b}, [%[o]]\n\t", "st2 {v22.16b, v23.16b}, [%[o]]\n\t",
                    ZKV_VECTOR_TEST(16, 24), ZKV_VECTOR_TEST(18, 24), ZKV_VECTOR_TEST(20, 24), ZKV_VECTOR_TEST(22, 24),
                    "add %[p], %[p], #16\n\t"
                    "add %[o], %[o], #32\n\t")
      : [p] "+r"(p), [o] "+r"(o), [t] "=&r"(t), "=&w"(z)
      : [last] "r"(last)
      : "v16", "v18", "v19", "v20", "v21", "v22", "v23", "v24", "v25", "cc", "memory");
  zero.a = z;
  return t;
}
// To UTF-32 each vector is copied to v24 ahead of the zero v25 to v27.
#define ZKV_WIDEN32(v) "mov v24.16b, v" #v ".16b\n\tst4 {v24.16b, v25.16b, v26.16b, v27.16b}, [%[o]]\n\t"
#define ZKV_WIDEN32_ON(v) "mov v24.16b, v" #v ".16b\n\tst4 {v24.16b, v25.16b, v26.16b, v27.16b}, [%[o]], #64\n\t"
inline uint64_t AsciiRun(const unsigned char *&p, const unsigned char *last, wchar_t *&o, Zeros &zero) {
  register uint8x16_t z1 asm("v25"), z2 asm("v26"), z3 asm("v27");
  uint64_t t;
  asm(ZKV_ASCII_RUN(ZKV_LOAD_AND_TEST(16, 17, 18, 19, 20, 21),
                    "movi v25.16b, #0\n\t"
                    "movi v26.16b, #0\n\t"
                    "movi v27.16b, #0\n\t",
                    ZKV_WIDEN32_ON(16) ZKV_WIDEN32_ON(17) ZKV_WIDEN32_ON(18) ZKV_WIDEN32_ON(19),
                    ZKV_WIDEN32(16), ZKV_WIDEN32(17), ZKV_WIDEN32(18), ZKV_WIDEN32(19),
                    ZKV_VECTOR_TEST(16, 20), ZKV_VECTOR_TEST(17, 20), ZKV_VECTOR_TEST(18, 20), ZKV_VECTOR_TEST(19, 20),
                    "add %[p], %[p], #16\n\t"
                    "add %[o], %[o], #64\n\t")
      : [p] "+r"(p), [o] "+r"(o), [t] "=&r"(t), "=&w"(z1), "=&w"(z2), "=&w"(z3)
      : [last] "r"(last)
      : "v16", "v17", "v18", "v19", "v20", "v21", "v24", "cc", "memory");
  zero = {z1, z2, z3};
  return t;
}
#undef ZKV_WIDEN32_ON
#undef ZKV_WIDEN32
#undef ZKV_ASCII_RUN
#undef ZKV_VECTOR_TEST
#undef ZKV_LOAD_AND_TEST

// Sixteen bytes widened after a character, with the zero registers the
// ASCII run left.
inline void WidenAfter(uint8x16_t v, const Zeros &zero, uint16_t *o) {
  register uint8x16_t d asm("v16") = v;
  register uint8x16_t z asm("v17") = zero.a;
  asm("st2 {v16.16b, v17.16b}, [%[o]]" : "=m"(*reinterpret_cast<uint8_t(*)[32]>(o)) : "w"(d), "w"(z), [o] "r"(o));
}
inline void WidenAfter(uint8x16_t v, const Zeros &zero, wchar_t *o) {
  register uint8x16_t d asm("v24") = v;
  register uint8x16_t z1 asm("v25") = zero.a, z2 asm("v26") = zero.b, z3 asm("v27") = zero.c;
  asm("st4 {v24.16b, v25.16b, v26.16b, v27.16b}, [%[o]]"
      : "=m"(*reinterpret_cast<uint8_t(*)[64]>(o))
      : "w"(d), "w"(z1), "w"(z2), "w"(z3), [o] "r"(o));
}

// --- Blocks of ASCII and two-byte characters (Cyrillic, Arabic, accented
// Latin): validated, decoded and compacted without the windows at s + 2
// and s + 3 ---

// The kept 16-bit lanes of units, in order, at out; answers the new end.
inline uint16_t *CompactUnits(uint16x8_t units, unsigned mask, uint16_t *out) {
  const uint8x16_t control = vld1q_u8(rbunicode::shuffle::kCompact.units16[mask].bytes);
  vst1q_u16(out, vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(units), control)));
  return out + rbunicode::shuffle::kCompact.kept[mask];
}
inline wchar_t *CompactUnits(uint16x8_t units, unsigned mask, wchar_t *out) {
  const uint8x16_t control = vld1q_u8(rbunicode::shuffle::kCompact.units16[mask].bytes);
  const uint16x8_t kept = vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(units), control));
  uint32_t *o = reinterpret_cast<uint32_t *>(out);
  vst1q_u32(o, vmovl_u16(vget_low_u16(kept)));
  vst1q_u32(o + 4, vmovl_high_u16(kept));
  return out + rbunicode::shuffle::kCompact.kept[mask];
}

// The sixteen bytes v at s (seventeen readable) if they hold only ASCII and
// well-formed two-byte sequences: the bytes taken (15 when a lead is the
// last byte: it goes to the next block), 0 for a block with anything else.
template <typename Unit>
ZKV_BLOCK_STEP uint32_t TwoByteBlock(const unsigned char *s, uint8x16_t v, Unit *&o) {
  const uint8x16_t v1 = vld1q_u8(s + 1);
  const uint8x16_t below = vcltq_u8(v, vdupq_n_u8(0xC0));  // ASCII or continuation
  const uint8x16_t lead = vcltq_u8(vsubq_u8(v, vdupq_n_u8(0xC2)), vdupq_n_u8(0x1E));  // C2 to DF
  const uint8x16_t cont = vcltq_s8(vreinterpretq_s8_u8(v), vdupq_n_s8(-0x40));         // 80 to BF
  // Every continuation byte right after a lead and every byte one of the
  // three kinds; a lead at the last byte has its continuation byte outside.
  const uint8x16_t afterLead = vextq_u8(vdupq_n_u8(0), lead, 15);
  const uint8x16_t bad = vornq_u8(veorq_u8(cont, afterLead), vorrq_u8(below, lead));
  if (NibbleMask(bad)) return 0;
  const uint32_t leadLast = vgetq_lane_u8(lead, 15) & 1;
  // Each lead with the byte after it; ASCII as itself. A lead's top bits
  // are (lead - C0) >> 2, and the subtraction saturates to zero for the
  // other bytes.
  const uint8x16_t low = vbslq_u8(lead, vsliq_n_u8(v1, v, 6), v);
  const uint8x16_t high = vshrq_n_u8(vqsubq_u8(v, vdupq_n_u8(0xC0)), 2);
  const uint16x8_t units0 = vreinterpretq_u16_u8(vzip1q_u8(low, high));
  const uint16x8_t units1 = vreinterpretq_u16_u8(vzip2q_u8(low, high));
  const unsigned starts = static_cast<unsigned>(BitMask(vmvnq_u8(cont))) ^ (leadLast << 15);
  o = CompactUnits(units0, starts & 0xFF, o);
  o = CompactUnits(units1, starts >> 8, o);
  return 16 - leadLast;
}

// Blocks of ASCII and two-byte characters one after the other, from the
// block v at s (room bytes readable): the bytes taken, 0 when the first
// block has a bad sequence. Stops before a block of ASCII or of longer
// characters, and before a bad one (which the next step finds).
template <typename Unit>
ZKV_BLOCK_STEP uint32_t TwoByteRun(const unsigned char *s, uint32_t room, uint8x16_t v, Unit *&o) {
  uint32_t at = 0;
  for (;;) {
    const uint32_t taken = TwoByteBlock(s + at, v, o);
    if (!taken) break;
    at += taken;
    if (room - at < 19) break;
    v = vld1q_u8(s + at);
    if (NibbleMask(vcgeq_u8(v, vdupq_n_u8(0xE0))) || !NibbleMask(vcltzq_s8(vreinterpretq_s8_u8(v)))) break;
  }
  return at;
}

// --- The loop ---

// One sixteen-byte step at s (room bytes readable, at least nineteen): the
// bytes taken, 0 for a block with a bad sequence; ascii tells a block of
// ASCII.
template <typename Unit>
ZKV_BLOCK_STEP uint32_t Step16(const unsigned char *s, uint32_t room, const Spread &spread, Unit *&o, bool &ascii) {
  const bool roomy = room >= 36;
  ascii = false;
  const uint8x16_t v = vld1q_u8(s);
  const uint64_t high = NibbleMask(vcltzq_s8(vreinterpretq_s8_u8(v)));
  if (!high) {
    Widen4(v, spread, o);
    o += 16;
    ascii = true;
    return 16;
  }
  if (!NibbleMask(vcgeq_u8(v, vdupq_n_u8(0xE0)))) return TwoByteRun(s, room, v, o);
  if ((s[0] & 0xF0) == 0xE0) {
    if (const uint32_t taken = ThreeByteRun<Neon>(s, o)) return taken;
  }
  // Characters of three and four bytes among ASCII (punctuation, emoji
  // between words): the ASCII before and after them widened, the
  // characters decoded one by one up to the next ASCII byte.
  const uint32_t prefix = static_cast<uint32_t>(__builtin_ctzll(high)) / 4;
  if (roomy) {
    Widen4(v, spread, o);
    Unit *w = o + prefix;
    uint32_t at = prefix;
    do {
      uint32_t word;
      memcpy(&word, s + at, sizeof word);
      const uint32_t length = rbunicode::sequence::SequenceUnits(word, w);
      if (!length) return 0;  // ill-formed, or a bad lead
      at += length;
    } while (at < 16 && s[at] >= 0x80);
    if (at < 16) {
      Widen4(vld1q_u8(s + at), spread, w);
      const uint64_t after = high >> (4 * at);
      const uint32_t run = after ? static_cast<uint32_t>(__builtin_ctzll(after)) / 4 : 16 - at;
      w += run;
      at += run;
    }
    o = w;
    return at;
  }
  if (prefix) {
    Widen4(v, spread, o);
    o += prefix;
    return prefix;
  }
  Windows<Neon> w;
  w.v = reinterpret_cast<Neon::V>(v);
  w.v1 = Neon::Load(s + 1);
  w.v2 = Neon::Load(s + 2);
  w.v3 = Neon::Load(s + 3);
  uint32_t taken = Taken<Neon>(s);
  const uint64_t longLeads = Neon::Mask(reinterpret_cast<Neon::V>(w.v >= 0xE0));
  bool ok;
  if (!Neon::Mask(reinterpret_cast<Neon::V>(w.v >= 0xF0))) {
    ok = DecodeBlock<Neon, kThreeBytes>(w, longLeads, false, o);
  } else {
    const bool fourAtEnd = sizeof(Unit) == 2 && s[15] >= 0xF0;
    if (fourAtEnd) taken = 15;
    ok = DecodeBlock<Neon, kFourBytes>(w, longLeads, fourAtEnd, o);
  }
  return ok ? taken : 0;
}

// Like the other fast decoders it may write units past the ones it counts,
// within count: output never runs ahead of input, and a step writes at
// most as many units as the bytes it could take.
template <typename Unit, rbunicode::DecodeResult (*Rest)(const unsigned char *, uint32_t, Unit *)>
rbunicode::DecodeResult DecodeNeon(const unsigned char *s, uint32_t n, Unit *out) {
  Unit *o = out;
  const unsigned char *p = s;
  bool bad = false;
  // Made once a call; the empty asm hides that they are constants, so
  // that the loop keeps them in registers instead of loading them anew.
  Spread spread = {{0, 0x80, 0x80, 0x80, 1, 0x80, 0x80, 0x80, 2, 0x80, 0x80, 0x80, 3, 0x80, 0x80, 0x80},
                   {4, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 7, 0x80, 0x80, 0x80},
                   {8, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80, 11, 0x80, 0x80, 0x80},
                   {12, 0x80, 0x80, 0x80, 13, 0x80, 0x80, 0x80, 14, 0x80, 0x80, 0x80, 15, 0x80, 0x80, 0x80}};
  asm("" : "+w"(spread.c0), "+w"(spread.c1), "+w"(spread.c2), "+w"(spread.c3));
  if (n >= 64 + 19) {
    // Sixty-four bytes, and the nineteen a block after them may read.
    const unsigned char *const last = s + (n - (64 + 19)), *const end = s + n;
    while (p <= last) {
      // Characters with ASCII after them (English, French) are decoded
      // one by one; a character with others after it (Cyrillic, CJK,
      // emoji groups) starts blocks of sixteen until ASCII is back.
      Zeros zero;
      const uint64_t high = AsciiRun(p, last, o, zero);
      if (!high) break;
      const uint32_t at = static_cast<uint32_t>(__builtin_ctzll(high)) / 4;
      p += at;
      o += at;
      // Characters one by one while each has ASCII after it, the ASCII
      // between them widened sixteen bytes at a time; a pair is decoded
      // alone too (French elisions, emoji with a selector), three in a row
      // go to the blocks below.
      bool steps = false;
      for (;;) {
        uint32_t word;
        memcpy(&word, p, sizeof word);
        const uint32_t length = rbunicode::sequence::SequenceUnits(word, o);
        if (!length) {
          bad = true;  // ill-formed, or a bad lead
          break;
        }
        p += length;
        if (p[0] >= 0x80) {
          // A second character right after: decoded too, and a third
          // starts the blocks.
          memcpy(&word, p, sizeof word);
          const uint32_t second = rbunicode::sequence::SequenceUnits(word, o);
          if (!second) {
            bad = true;
            break;
          }
          p += second;
          if (p[0] >= 0x80) {
            steps = true;
            break;
          }
        }
        if (p > last) break;
        const uint8x16_t v = vld1q_u8(p);
        const uint64_t next = NibbleMask(vcltzq_s8(vreinterpretq_s8_u8(v)));
        WidenAfter(v, zero, o);
        if (!next) {
          p += 16;
          o += 16;
          break;
        }
        const uint32_t run = static_cast<uint32_t>(__builtin_ctzll(next)) / 4;
        p += run;
        o += run;
      }
      if (bad) break;
      if (!steps) continue;
      bool ascii;
      do {
        const uint32_t taken = Step16(p, static_cast<uint32_t>(end - p), spread, o, ascii);
        if (!taken) {
          bad = true;
          break;
        }
        p += taken;
      } while (!ascii && p <= last);
      if (bad) break;
    }
  }
  uint32_t i = static_cast<uint32_t>(p - s);
  while (!bad && n - i >= 19) {
    bool ascii;
    const uint32_t taken = Step16(s + i, n - i, spread, o, ascii);
    if (!taken) break;
    i += taken;
  }
  const rbunicode::DecodeResult rest = Rest(s + i, n - i, o);
  const uint32_t written = static_cast<uint32_t>(o - out) + rest.written;
  if (!rest.complete) return {written, false, i + rest.badOffset};
  return {written, true, 0};
}

}  // namespace

namespace rbunicode::neon {

DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return DecodeNeon<uint16_t, plain::DecodeUTF8ToUTF16>(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return DecodeNeon<wchar_t, plain::DecodeUTF8ToUTF32>(bytes, count, out);
}

}  // namespace rbunicode::neon

#endif
