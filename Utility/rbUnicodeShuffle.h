// The byte-shuffle UTF-8 decoder, written once for every instruction set
// that has a byte shuffle. A kernel's source file defines its Isa (vector
// width, loads, the byte mask, the shuffle) and includes this header inside
// its target region, so every function here is compiled for that target
// alone; everything has internal linkage, so the copies never meet.
//
// A block is W bytes starting at a character. Every byte is validated and
// decoded as if a character started there (from the windows at s, s + 1,
// s + 2 and s + 3), then the lanes where characters start are kept and
// moved together by a shuffle; runs of three-byte characters go five at a
// time through fixed shuffles instead. A block with a bad sequence is left
// to the plain decoder, which finds the same stop as for the whole text.
#pragma once

#include <cstdint>
#include <cstring>

#include "rbUnicodeKernels.h"
#include "rbUnicodeSequence.h"
#include "rbUnicodeShuffleTables.h"

// The block steps are large; one call each per block would spill the
// windows to memory, so they are always inlined.
#define ZKV_BLOCK_STEP inline __attribute__((always_inline))

namespace {

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Units8 __attribute__((vector_size(16)));
typedef uint32_t Lanes4 __attribute__((vector_size(16)));

inline Bytes16 ControlAt(const rbunicode::shuffle::Control &c) {
  Bytes16 v;
  memcpy(&v, c.bytes, sizeof v);
  return v;
}

inline Units8 LowUnits(Bytes16 low, Bytes16 high) {
  return reinterpret_cast<Units8>(
      __builtin_shufflevector(low, high, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
inline Units8 HighUnits(Bytes16 low, Bytes16 high) {
  return reinterpret_cast<Units8>(
      __builtin_shufflevector(low, high, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
inline Lanes4 LowLanes(Units8 low, Units8 high) {
  return reinterpret_cast<Lanes4>(__builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11));
}
inline Lanes4 HighLanes(Units8 low, Units8 high) {
  return reinterpret_cast<Lanes4>(__builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15));
}

template <typename Unit>
inline void StoreVector(Unit *out, const void *v) {
  memcpy(out, v, 16);
}

// What every kernel of sixteen-byte blocks shares; each adds its byte mask,
// its test for a high byte and its shuffle.
struct SixteenByteBlocks {
  static constexpr uint32_t W = 16;
  typedef uint8_t V __attribute__((vector_size(16)));
  typedef uint16_t U16 __attribute__((vector_size(16)));
  static V Load(const unsigned char *s) {
    V v;
    memcpy(&v, s, sizeof v);
    return v;
  }
  // Each byte moved one place up, zero into the first.
  static V ShiftUp1(V v) {
    const V zero = {};
    return __builtin_shufflevector(zero, v, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
  }
  static Bytes16 Chunk(V v, uint32_t) { return v; }
};

// The byte vectors of one block, each lane a byte position.
template <class Isa>
struct Windows {
  using V = typename Isa::V;
  V v, v1, v2, v3;  // the bytes at s, s + 1, s + 2 and s + 3
};

template <class Isa>
inline typename Isa::V Select(typename Isa::V mask, typename Isa::V a, typename Isa::V b) {
  return (mask & a) | (~mask & b);
}

// Shifts bytes whose bits cannot cross into the neighbour byte (the caller
// masks them first): the 16-bit shifts every target has.
template <class Isa, int k>
inline typename Isa::V ShiftLeft(typename Isa::V x) {
  return reinterpret_cast<typename Isa::V>(reinterpret_cast<typename Isa::U16>(x) << k);
}
template <class Isa, int k>
inline typename Isa::V ShiftRight(typename Isa::V x) {
  return reinterpret_cast<typename Isa::V>(reinterpret_cast<typename Isa::U16>(x) >> k);
}

// The longest character a block holds decides how much of the work below
// it needs: blocks of one- and two-byte characters (Cyrillic, Arabic,
// accented Latin) skip the rest.
enum Longest { kTwoBytes = 2, kThreeBytes = 3, kFourBytes = 4 };

// The code point of every byte position as three bytes (bits 0-7, 8-15 and
// 16-20); only the starts of characters are right.
template <class Isa>
struct CodeBytes {
  typename Isa::V low, middle, top;
};

template <class Isa, Longest longest>
ZKV_BLOCK_STEP CodeBytes<Isa> DecodeAll(const Windows<Isa> &w, typename Isa::V four) {
  using V = typename Isa::V;
  const V ascii = reinterpret_cast<V>(w.v < 0x80);
  CodeBytes<Isa> r;
  if constexpr (longest == kTwoBytes) {
    r.low = Select<Isa>(ascii, w.v, ShiftLeft<Isa, 6>(w.v & 0x03) | (w.v1 & 0x3F));
    r.middle = ~ascii & ShiftRight<Isa, 2>(w.v) & 0x07;
    r.top = V{};
    return r;
  }
  // A four-byte character reads as a three-byte one a byte on.
  V a = w.v, b = w.v1, c = w.v2;
  if constexpr (longest == kFourBytes) {
    a = Select<Isa>(four, w.v1, w.v);
    b = Select<Isa>(four, w.v2, w.v1);
    c = Select<Isa>(four, w.v3, w.v2);
  }
  const V two = reinterpret_cast<V>(w.v < 0xE0);  // or ASCII
  const V lowTwo = ShiftLeft<Isa, 6>(a & 0x03) | (b & 0x3F);
  const V lowLong = ShiftLeft<Isa, 6>(b & 0x03) | (c & 0x3F);
  const V middleTwo = ShiftRight<Isa, 2>(a) & 0x07;
  const V middleLong = ShiftLeft<Isa, 4>(a & 0x0F) | (ShiftRight<Isa, 2>(b) & 0x0F);
  r.low = Select<Isa>(ascii, w.v, Select<Isa>(two, lowTwo, lowLong));
  r.middle = ~ascii & Select<Isa>(two, middleTwo, middleLong);
  r.top = four & (ShiftLeft<Isa, 2>(w.v & 0x07) | (ShiftRight<Isa, 4>(w.v1) & 0x03));
  return r;
}

// The block's characters as bit masks of their positions: where they start
// (the marks to drop left out) and where four-byte ones start.
struct BlockShape {
  uint64_t starts;
  uint64_t fourByteLeads;
};

// Validates the block (false for a bad sequence in it) and gives its shape.
// The continuation bytes the leads ask for must be exactly the block's
// continuation bytes, and those asked for after it (up to three) must be
// continuation bytes; the second byte of E0, ED, F0 and F4 is narrowed.
template <class Isa, Longest longest>
ZKV_BLOCK_STEP bool Shape(const Windows<Isa> &w, uint64_t longLeads, BlockShape *shape) {
  using V = typename Isa::V;
  constexpr uint32_t W = Isa::W;
  constexpr uint64_t all = W == 64 ? ~uint64_t{0} : (uint64_t{1} << W) - 1;
  const V v = w.v, v1 = w.v1;
  const V cont = reinterpret_cast<V>((v & 0xC0) == 0x80);
  V bad = reinterpret_cast<V>((v & 0xFE) == 0xC0);  // overlong two-byte forms
  uint64_t fourLeads = 0;
  if constexpr (longest >= kThreeBytes) {
    // overlong three-byte forms and surrogates
    bad |= (reinterpret_cast<V>(v == 0xE0) & reinterpret_cast<V>(v1 < 0xA0)) |
           (reinterpret_cast<V>(v == 0xED) & reinterpret_cast<V>(v1 > 0x9F));
  }
  if constexpr (longest == kFourBytes) {
    // overlong four-byte forms, above U+10FFFF, five- and six-byte forms
    bad |= reinterpret_cast<V>(v >= 0xF5) | (reinterpret_cast<V>(v == 0xF0) & reinterpret_cast<V>(v1 < 0x90)) |
           (reinterpret_cast<V>(v == 0xF4) & reinterpret_cast<V>(v1 > 0x8F));
    fourLeads = Isa::Mask(reinterpret_cast<V>(v >= 0xF0));
  }
  // The continuation bytes of the block and of the three bytes after it.
  const uint64_t conts =
      Isa::Mask(cont) | (Isa::Mask(reinterpret_cast<V>((w.v3 & 0xC0) == 0x80)) >> (W - 3) << W);
  const uint64_t wanted = (Isa::Mask(reinterpret_cast<V>(v >= 0xC0)) << 1) | (longLeads << 2) | (fourLeads << 3);
  if (Isa::Mask(bad) | ((wanted ^ conts) & all) | (wanted & ~conts)) return false;
  uint64_t marks = 0;
  if constexpr (longest >= kThreeBytes) {
    const V mark = reinterpret_cast<V>(v == 0xEF) &
                   ((reinterpret_cast<V>(v1 == 0xBB) & reinterpret_cast<V>(w.v2 == 0xBF)) |
                    (reinterpret_cast<V>(v1 == 0xBF) & reinterpret_cast<V>(w.v2 == 0xBE)));
    marks = Isa::Mask(mark);
  }
  shape->starts = ~conts & ~marks & all;
  shape->fourByteLeads = fourLeads;
  return true;
}

// The bytes a well-formed block takes: its own and the continuation bytes
// after it of a character that starts in its last three. Read from the
// bytes themselves, so that the next block's address does not wait for the
// validation (a bad block is left whole anyway).
template <class Isa>
inline uint32_t Taken(const unsigned char *s) {
  const unsigned last = s[Isa::W - 1], before = s[Isa::W - 2], third = s[Isa::W - 3];
  return Isa::W + (last >= 0xC0) + (last >= 0xE0) + (last >= 0xF0) + (before >= 0xE0) + (before >= 0xF0) +
         (third >= 0xF0);
}

// Keeps the lanes of mask and moves them to out in order: eight 16-bit
// lanes, or four 32-bit ones.
template <class Isa>
inline uint16_t *Compact(Units8 lanes, unsigned mask, uint16_t *out) {
  const Bytes16 kept = Isa::Shuffle16(reinterpret_cast<Bytes16>(lanes), ControlAt(rbunicode::shuffle::kCompact.units16[mask]));
  StoreVector(out, &kept);
  return out + rbunicode::shuffle::kCompact.kept[mask];
}
template <class Isa>
inline wchar_t *Compact(Lanes4 lanes, unsigned mask, wchar_t *out) {
  const Bytes16 kept = Isa::Shuffle16(reinterpret_cast<Bytes16>(lanes), ControlAt(rbunicode::shuffle::kCompact.units32[mask]));
  StoreVector(out, &kept);
  return out + rbunicode::shuffle::kCompact.kept[mask];
}

// The block's characters as UTF-16: a four-byte one becomes its high
// surrogate at its lead and its low surrogate at the byte after it.
template <class Isa, Longest longest>
ZKV_BLOCK_STEP void EmitBlock(const Windows<Isa> &w, BlockShape shape, uint16_t *&o) {
  using V = typename Isa::V;
  constexpr uint64_t all = Isa::W == 64 ? ~uint64_t{0} : (uint64_t{1} << Isa::W) - 1;
  const CodeBytes<Isa> c = DecodeAll<Isa, longest == kTwoBytes ? kTwoBytes : kThreeBytes>(w, V{});
  V low = c.low, high = c.middle;
  if constexpr (longest == kFourBytes) {
    const V four = reinterpret_cast<V>(w.v >= 0xF0);
    // High surrogate 0xD800 | (plane - 1) << 6 | the next ten bits' top
    // six: the plane minus one needs no carry between bytes.
    const V planeLess1 = (ShiftLeft<Isa, 2>(w.v & 0x07) | (ShiftRight<Isa, 4>(w.v1) & 0x03)) - 1;
    const V highLow =
        ShiftLeft<Isa, 6>(planeLess1 & 0x03) | ShiftLeft<Isa, 2>(w.v1 & 0x0F) | (ShiftRight<Isa, 4>(w.v2) & 0x03);
    const V highTop = ShiftRight<Isa, 2>(planeLess1) | 0xD8;
    // Low surrogate at the byte after the lead: 0xDC00 and the last ten
    // bits, from the bytes after it.
    const V lowLow = ShiftLeft<Isa, 6>(w.v1 & 0x03) | (w.v2 & 0x3F);
    const V lowTop = (ShiftRight<Isa, 2>(w.v1) & 0x03) | 0xDC;
    const V afterFour = Isa::ShiftUp1(four);
    low = Select<Isa>(four, highLow, Select<Isa>(afterFour, lowLow, low));
    high = Select<Isa>(four, highTop, Select<Isa>(afterFour, lowTop, high));
    shape.starts |= (shape.fourByteLeads << 1) & all;
  }
#pragma GCC unroll 4
  for (uint32_t chunk = 0; chunk < Isa::W / 16; ++chunk) {
    const Bytes16 l = Isa::Chunk(low, chunk), h = Isa::Chunk(high, chunk);
    const unsigned bits = static_cast<unsigned>(shape.starts >> (16 * chunk));
    o = Compact<Isa>(LowUnits(l, h), bits & 0xFF, o);
    o = Compact<Isa>(HighUnits(l, h), bits >> 8 & 0xFF, o);
  }
}

template <class Isa, Longest longest>
ZKV_BLOCK_STEP void EmitBlock(const Windows<Isa> &w, BlockShape shape, wchar_t *&o) {
  using V = typename Isa::V;
  const V four = longest == kFourBytes ? reinterpret_cast<V>(w.v >= 0xF0) : V{};
  const CodeBytes<Isa> c = DecodeAll<Isa, longest>(w, four);
  const Bytes16 zero = {};
#pragma GCC unroll 4
  for (uint32_t chunk = 0; chunk < Isa::W / 16; ++chunk) {
    const Bytes16 l = Isa::Chunk(c.low, chunk), m = Isa::Chunk(c.middle, chunk);
    const Units8 bottom0 = LowUnits(l, m), bottom1 = HighUnits(l, m);
    Units8 top0 = {}, top1 = {};
    if constexpr (longest == kFourBytes) {
      const Bytes16 t = Isa::Chunk(c.top, chunk);
      top0 = LowUnits(t, zero);
      top1 = HighUnits(t, zero);
    }
    const unsigned bits = static_cast<unsigned>(shape.starts >> (16 * chunk));
    o = Compact<Isa>(LowLanes(bottom0, top0), bits & 0xF, o);
    o = Compact<Isa>(HighLanes(bottom0, top0), bits >> 4 & 0xF, o);
    o = Compact<Isa>(LowLanes(bottom1, top1), bits >> 8 & 0xF, o);
    o = Compact<Isa>(HighLanes(bottom1, top1), bits >> 12 & 0xF, o);
  }
}

// One block of characters no longer than longest: false for a bad one.
template <class Isa, Longest longest, typename Unit>
ZKV_BLOCK_STEP bool DecodeBlock(const Windows<Isa> &w, uint64_t longLeads, bool fourAtEnd, Unit *&o) {
  BlockShape shape;
  if (!Shape<Isa, longest>(w, longLeads, &shape)) return false;
  if constexpr (sizeof(Unit) == 2 && longest == kFourBytes) {
    // A four-byte character at the last byte has its low surrogate outside
    // the block's lanes: it goes to the next block.
    if (fourAtEnd) {
      shape.starts &= ~(uint64_t{1} << (Isa::W - 1));
      shape.fourByteLeads &= ~(uint64_t{1} << (Isa::W - 1));
    }
  }
  EmitBlock<Isa, longest>(w, shape, o);
  return true;
}

// --- Runs of three-byte characters (CJK): five characters a chunk ---
// (fifteen bytes whose leads and continuation bytes sit in fixed places, so
// fixed shuffles gather each character's bytes).

typedef uint64_t Words2 __attribute__((vector_size(16)));

inline bool AllSet(Bytes16 mask) {
  const Words2 w = reinterpret_cast<Words2>(mask);
  return (w[0] & w[1]) == ~uint64_t{0};
}
inline bool AnySet(Units8 mask) {
  const Words2 w = reinterpret_cast<Words2>(mask);
  return (w[0] | w[1]) != 0;
}

// The characters of five three-byte sequences at s (sixteen readable) in
// the first five 16-bit lanes; false unless the fifteen bytes are exactly
// that and none of the five is overlong, a surrogate or a mark to drop
// (then the general block takes them).
template <class Isa>
ZKV_BLOCK_STEP bool FiveThreeByte(const unsigned char *s, Units8 *units) {
  Bytes16 x;
  memcpy(&x, s, sizeof x);
  const Bytes16 shape = {0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0};
  const Bytes16 wanted = {0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0};
  if (!AllSet(reinterpret_cast<Bytes16>((x & shape) == wanted))) return false;
  // Lane j: the lead and the byte after it (lead high), and the last byte.
  const Bytes16 firstTwo = {1, 0, 4, 3, 7, 6, 10, 9, 13, 12, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  const Bytes16 last = {2, 0x80, 5, 0x80, 8, 0x80, 11, 0x80, 14, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  const Units8 head = reinterpret_cast<Units8>(Isa::Shuffle16(x, firstTwo));
  const Units8 tail = reinterpret_cast<Units8>(Isa::Shuffle16(x, last));
  const Units8 c = ((head & 0x0F00) << 4) | ((head & 0x003F) << 6) | (tail & 0x3F);
  const Units8 top = c & 0xF800;
  const Units8 five = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0};
  const Units8 refused =
      reinterpret_cast<Units8>((top == 0) | (top == 0xD800) | (c == 0xFEFF) | (c == 0xFFFE)) & five;
  if (AnySet(refused)) return false;
  *units = c;
  return true;
}

inline void StoreFive(Units8 c, uint16_t *out) { memcpy(out, &c, sizeof c); }
inline void StoreFive(Units8 c, wchar_t *out) {
  const Units8 zero = {};
  const Lanes4 lanes[2] = {LowLanes(c, zero), HighLanes(c, zero)};
  memcpy(out, lanes, sizeof lanes);
}

// Up to W / 16 chunks of five three-byte characters at s: the bytes taken
// (a multiple of fifteen, 0 when the first chunk is not one).
template <class Isa, typename Unit>
ZKV_BLOCK_STEP uint32_t ThreeByteRun(const unsigned char *s, Unit *&o) {
  uint32_t taken = 0;
#pragma GCC unroll 4
  for (uint32_t chunk = 0; chunk < Isa::W / 16; ++chunk) {
    Units8 c;
    if (!FiveThreeByte<Isa>(s + taken, &c)) break;
    StoreFive(c, o);
    o += 5;
    taken += 15;
  }
  return taken;
}

// Sixteen bytes at a time with the byte interleave every target has; a
// kernel with wider zero-extending loads defines its own (Isa::Widen).
inline void WidenSixteen(const unsigned char *s, uint16_t *out) {
  const Bytes16 zero = {};
  Bytes16 b;
  memcpy(&b, s, 16);
  const Units8 low = LowUnits(b, zero), high = HighUnits(b, zero);
  memcpy(out, &low, 16);
  memcpy(out + 8, &high, 16);
}

inline void WidenSixteen(const unsigned char *s, wchar_t *out) {
  const Bytes16 zero = {};
  const Units8 zero16 = {};
  Bytes16 b;
  memcpy(&b, s, 16);
  const Units8 low = LowUnits(b, zero), high = HighUnits(b, zero);
  const Lanes4 l0 = LowLanes(low, zero16), l1 = HighLanes(low, zero16);
  const Lanes4 l2 = LowLanes(high, zero16), l3 = HighLanes(high, zero16);
  memcpy(out, &l0, 16);
  memcpy(out + 4, &l1, 16);
  memcpy(out + 8, &l2, 16);
  memcpy(out + 12, &l3, 16);
}

// The whole decoder: ASCII blocks widened, other blocks shuffled, the last
// bytes and any block with a bad sequence decoded by Rest (the plain
// decoder), which stops where the plain decoder stops on the whole text.
// Like the other fast decoders it may write units past the ones it counts,
// within count: no sequence gives more units than it has bytes, and a block
// writes at most W units from where its output starts.
template <class Isa, typename Unit, rbunicode::DecodeResult (*Rest)(const unsigned char *, uint32_t, Unit *)>
rbunicode::DecodeResult DecodeShuffled(const unsigned char *s, uint32_t n, Unit *out) {
  constexpr uint32_t W = Isa::W;
  Unit *o = out;
  uint32_t i = 0;
  while (n - i >= W + 3) {
    Windows<Isa> w;
    __builtin_prefetch(s + i + 1024);
    w.v = Isa::Load(s + i);
    if (!Isa::AnyHigh(w.v)) {
      Isa::Widen(s + i, o);
      i += W;
      o += W;
      // After a block of ASCII, two blocks a test while they last. In
      // UTF-16 a character among them (prose in Latin script) is decoded
      // alone, the ASCII around it widened; more characters close by go to
      // the blocks below. (In UTF-32 the widened
      // blocks a character would waste are four times the stores, which
      // cost more than the blocks below once the output is out of cache.)
      while (n - i >= 2 * W + 3) {
        const typename Isa::V a = Isa::Load(s + i), b = Isa::Load(s + i + W);
        // Long ASCII outruns the processor's own prefetching of the input.
        __builtin_prefetch(s + i + 1024);
        const bool ascii = !Isa::AnyHigh(a | b);
        if (sizeof(Unit) == 4 && !ascii) break;
        Isa::Widen(s + i, o);
        Isa::Widen(s + i + W, o + W);
        if (ascii) {
          i += 2 * W;
          o += 2 * W;
          continue;
        }
        const uint64_t high = Isa::Mask(a) | Isa::Mask(b) << W;
        const uint32_t p = static_cast<uint32_t>(__builtin_ctzll(high));
        uint32_t word;
        memcpy(&word, s + i + p, sizeof word);
        Unit *units = o + p;
        const uint32_t length = rbunicode::sequence::SequenceUnits(word, units);
        if (!length) {
          i += p;
          o += p;
          break;
        }
        const uint32_t start = i, after = p + length;
        if (after < 2 * W && (high >> after) == 0 && n - start >= 4 * W + 3) {
          // The rest of the window is ASCII: widened behind the character,
          // and the next window starts where this one ends, so that its
          // loads need not wait for where the character was.
          Isa::Widen(s + start + after, units);
          Isa::Widen(s + start + after + W, units + W);
          i = start + 2 * W;
          o = units + (2 * W - after);
          continue;
        }
        i += after;
        o = units;
        // Dense characters, or two in a row: the blocks take them.
        if (__builtin_popcountll(high) > 6 || (i < n && s[i] >= 0x80)) break;
      }
      continue;
    }
    if ((s[i] & 0xF0) == 0xE0) {
      if (const uint32_t taken = ThreeByteRun<Isa>(s + i, o)) {
        i += taken;
        continue;
      }
    }
    w.v1 = Isa::Load(s + i + 1);
    w.v2 = Isa::Load(s + i + 2);
    w.v3 = Isa::Load(s + i + 3);
    uint32_t taken = Taken<Isa>(s + i);
    const uint64_t longLeads = Isa::Mask(reinterpret_cast<typename Isa::V>(w.v >= 0xE0));
    bool ok;
    if (!longLeads) {
      ok = DecodeBlock<Isa, kTwoBytes>(w, 0, false, o);
    } else if (!Isa::Mask(reinterpret_cast<typename Isa::V>(w.v >= 0xF0))) {
      ok = DecodeBlock<Isa, kThreeBytes>(w, longLeads, false, o);
    } else {
      const bool fourAtEnd = sizeof(Unit) == 2 && s[i + W - 1] >= 0xF0;
      if (fourAtEnd) taken = W - 1;
      ok = DecodeBlock<Isa, kFourBytes>(w, longLeads, fourAtEnd, o);
    }
    if (!ok) break;
    i += taken;
  }
  const rbunicode::DecodeResult rest = Rest(s + i, n - i, o);
  const uint32_t written = static_cast<uint32_t>(o - out) + rest.written;
  if (!rest.complete) return {written, false, i + rest.badOffset};
  return {written, true, 0};
}

}  // namespace
