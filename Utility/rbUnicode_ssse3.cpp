// The shuffle decoder with SSSE3's byte shuffle (PSHUFB), sixteen bytes a
// block; chosen at run time on processors that have it.
#include "rbUnicodeKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "rbUnicodeTarget.h"

ZKV_TARGET_BEGIN("ssse3")
#include "rbUnicodeShuffle.h"

namespace {

struct Ssse3 : SixteenByteBlocks {
  template <typename Unit>
  static void Widen(const unsigned char *s, Unit *out) {
    WidenSixteen(s, out);
  }
  static uint64_t Mask(V m) { return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(m))); }
  static bool AnyHigh(V v) { return _mm_movemask_epi8(reinterpret_cast<__m128i>(v)) != 0; }
  static Bytes16 Shuffle16(Bytes16 v, Bytes16 control) {
    return reinterpret_cast<Bytes16>(_mm_shuffle_epi8(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(control)));
  }
};

}  // namespace

namespace rbunicode::ssse3 {

DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return DecodeShuffled<Ssse3, uint16_t, plain::DecodeUTF8ToUTF16>(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return DecodeShuffled<Ssse3, wchar_t, plain::DecodeUTF8ToUTF32>(bytes, count, out);
}

}  // namespace rbunicode::ssse3
ZKV_TARGET_END

#endif
