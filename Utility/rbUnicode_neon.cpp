// The shuffle decoder with NEON's table lookup (TBL), sixteen bytes a
// block: NEON is part of every aarch64 processor, so the aarch64 build
// uses it without a check.
#include "rbUnicodeKernels.h"

#if defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>

#include "rbUnicodeShuffle.h"

namespace {

struct Neon : SixteenByteBlocks {
  // NEON has no byte mask: each lane of a mask (0 or 0xFF) weighted by its
  // place in its half, the halves summed across.
  static uint64_t Mask(V m) {
    const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vandq_u8(reinterpret_cast<uint8x16_t>(m), weights);
    return vaddv_u8(vget_low_u8(bits)) | static_cast<uint64_t>(vaddv_u8(vget_high_u8(bits))) << 8;
  }
  static bool AnyHigh(V v) { return vmaxvq_u8(reinterpret_cast<uint8x16_t>(v)) >= 0x80; }
  static Bytes16 Shuffle16(Bytes16 v, Bytes16 control) {
    return reinterpret_cast<Bytes16>(vqtbl1q_u8(reinterpret_cast<uint8x16_t>(v), reinterpret_cast<uint8x16_t>(control)));
  }
};

}  // namespace

namespace rbunicode::neon {

DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return DecodeShuffled<Neon, uint16_t, plain::DecodeUTF8ToUTF16>(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return DecodeShuffled<Neon, wchar_t, plain::DecodeUTF8ToUTF32>(bytes, count, out);
}

}  // namespace rbunicode::neon

#endif
