// The shuffle decoder with AVX2, thirty-two bytes a block (validated and
// decoded in 256-bit vectors, compacted with PSHUFB a 128-bit half at a
// time); chosen at run time on processors that have it.
#include "rbUnicodeKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "rbUnicodeTarget.h"

ZKV_TARGET_BEGIN("avx2")
#include "rbUnicodeShuffle.h"

namespace {

struct Avx2 {
  static constexpr uint32_t W = 32;
  typedef uint8_t V __attribute__((vector_size(32)));
  typedef uint16_t U16 __attribute__((vector_size(32)));
  static V Load(const unsigned char *s) {
    V v;
    memcpy(&v, s, sizeof v);
    return v;
  }
  static uint64_t Mask(V m) { return static_cast<uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(m))); }
  static bool AnyHigh(V v) { return _mm256_movemask_epi8(reinterpret_cast<__m256i>(v)) != 0; }
  static V ShiftUp1(V v) {
    const V zero = {};
    return __builtin_shufflevector(zero, v, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                   49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62);
  }
  static Bytes16 Chunk(V v, uint32_t chunk) {
    return chunk ? __builtin_shufflevector(v, v, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31)
                 : __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }
  // A block of ASCII widened by zero-extending loads, a whole vector a store.
  static void Widen(const unsigned char *s, uint16_t *out) {
    for (int k = 0; k < 2; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16 * k));
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 16 * k), _mm256_cvtepu8_epi16(b));
    }
  }
  static void Widen(const unsigned char *s, wchar_t *out) {
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(s + 8 * k));
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 8 * k), _mm256_cvtepu8_epi32(b));
    }
  }
  static Bytes16 Shuffle16(Bytes16 v, Bytes16 control) {
    return reinterpret_cast<Bytes16>(_mm_shuffle_epi8(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(control)));
  }
};

}  // namespace

namespace rbunicode::avx2 {

DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return DecodeShuffled<Avx2, uint16_t, plain::DecodeUTF8ToUTF16>(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return DecodeShuffled<Avx2, wchar_t, plain::DecodeUTF8ToUTF32>(bytes, count, out);
}

}  // namespace rbunicode::avx2
ZKV_TARGET_END

#endif
