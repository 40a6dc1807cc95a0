// The plain kernel: one sequence at a time, the reference every other
// kernel is tested against.
#include "rbUnicodeKernels.h"
#include "rbUnicodeSequence.h"

namespace rbunicode::plain {
namespace {

using namespace sequence;

template <typename Unit, Unit *(*Emit)(uint32_t, Unit *)>
DecodeResult DecodePlain(const unsigned char *s, uint32_t n, Unit *out) {
  Unit *o = out;
  uint32_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      *o++ = static_cast<Unit>(s[i++]);
      continue;
    }
    const uint32_t len = SequenceLength(s[i]);
    uint32_t c = 0;
    // The length test comes first so that DecodeSequence isn't handed a sequence running past n.
    // For 41 E2 82 the answer is one unit written, not complete, bad offset 1: the lead's offset,
    // not the end of input.
    if (len > n - i || !DecodeSequence(s + i, len, &c)) {
      return {static_cast<uint32_t>(o - out), false, i};
    }
    i += len;
    // Both marks are dropped wherever they stand, not just at the start, so written can fall short
    // of the characters read.
    if (c == kByteOrderMark || c == kSwappedMark16) continue;
    o = Emit(c, o);
  }
  return {static_cast<uint32_t>(o - out), true, 0};
}

}  // namespace

// DecodeNeon also ends with this on its tail, adding its own position to the offset returned.
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return DecodePlain<uint16_t, AppendUTF16>(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return DecodePlain<wchar_t, AppendUTF32>(bytes, count, out);
}

}  // namespace rbunicode::plain
