// The front door of the UTF work: the decoders behind the UTF-16 and
// UTF-32 views dispatch to the kernel chosen for the process
// (rbUnicodeKernels.cpp); here are the rest: UTF-16 encoding and joining,
// the completeness test, the ASCII test and widening.
#include "rbUnicode.h"

#include <cstring>

#include "rbUnicodeKernels.h"
#include "rbUnicodeSequence.h"
#include "rbUnicodeWords.h"

namespace rbunicode {

using words::LoadWords;
using words::Widen16;
using words::Words2;

// The kernel is looked up on every call, so a ForceKernel change applies from the next decoding,
// while one already running keeps its kernel.
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out) {
  return ActiveKernel().toUTF16(bytes, count, out);
}

DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out) {
  return ActiveKernel().toUTF32(bytes, count, out);
}

uint16_t *EncodeUTF16(uint32_t c, uint16_t *out) { return sequence::AppendUTF16(c, out); }

uint64_t UTF32ToUTF16(const unsigned char *bytes, uint64_t count, uint16_t *out) {
  uint16_t *o = out;
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t c;
    memcpy(&c, bytes + 4 * i, sizeof c);
    // The end moves by zero, one or two units: 0xD800 writes nothing, 0x41 one unit, 0x1F600 the
    // pair D83D DE00. The result can therefore be below or above count.
    o = EncodeUTF16(c, o);
  }
  return static_cast<uint64_t>(o - out);
}

bool IsCompleteUTF8(const unsigned char *bytes, uint64_t count) {
  uint64_t i = 0;
  while (i < count) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const uint32_t len = sequence::SequenceLength(bytes[i]);
    uint32_t codePoint;
    // The length test must come first, as it keeps DecodeSequence from reading past the end: E2 82
    // at the end needs 3 bytes but has 2. A stray continuation byte counts as length 1 and is
    // refused by DecodeSequence.
    if (len > count - i || !sequence::DecodeSequence(bytes + i, len, &codePoint)) return false;
    i += len;
  }
  return true;
}

void WidenASCII(const unsigned char *bytes, uint64_t count, uint16_t *out) {
  uint64_t i = 0;
  // i never passes count, so the subtraction cannot wrap. For 35 bytes this runs twice and leaves
  // 3 to the loop below.
  for (; count - i >= 16; i += 16) Widen16(bytes + i, out + i);
  for (; i < count; ++i) out[i] = bytes[i];
}

void WidenASCII(const unsigned char *bytes, uint64_t count, wchar_t *out) {
  uint64_t i = 0;
  for (; count - i >= 16; i += 16) Widen16(bytes + i, out + i);
  for (; i < count; ++i) out[i] = static_cast<wchar_t>(bytes[i]);
}

uint32_t JoinUTF16ToUTF32(const uint16_t *units, uint32_t count, wchar_t *out) {
  wchar_t *o = out;
  uint32_t i = 0;
  while (i < count) {
    const uint32_t u = units[i];
    // The last unit has no partner to read, so it is copied as it stands, even a surrogate; this
    // keeps units[i + 1] in range.
    const bool last = i + 1 == count;
    if (u >= 0xD800 && u <= 0xDBFF && !last) {
      const uint32_t low = units[i + 1];
      // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600. After a high surrogate, any
      // other unit is skipped with it and nothing is written.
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
  // Eight vectors ORed together, one test per 128 bytes.
  for (; count >= 128; p += 128, count -= 128) {
    const Words2 x = ((LoadWords(p) | LoadWords(p + 16)) | (LoadWords(p + 32) | LoadWords(p + 48))) |
                     ((LoadWords(p + 64) | LoadWords(p + 80)) | (LoadWords(p + 96) | LoadWords(p + 112)));
    if ((x[0] | x[1]) & kHighBits) return false;
  }
  for (; count >= 16; p += 16, count -= 16) {
    const Words2 v = LoadWords(p);
    if ((v[0] | v[1]) & kHighBits) return false;
  }
  // At most 15 bytes are left: 11 split into 8 in head and 3 in tail. Both start at zero so that
  // bytes not filled carry no high bit, which also makes empty input pass.
  uint64_t head = 0, tail = 0;
  memcpy(&head, p, count < 8 ? count : 8);
  if (count > 8) memcpy(&tail, p + 8, count - 8);
  return ((head | tail) & kHighBits) == 0;
}

namespace plain {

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

// One loop serves both unit types. The source bytes are unsigned, so 0xE9 would widen to 0x00E9
// without sign extension.
template <typename Unit>
void WidenPlain(const unsigned char *bytes, uint64_t count, Unit *out) {
  for (uint64_t i = 0; i < count; ++i) out[i] = static_cast<Unit>(bytes[i]);
}

void WidenASCII(const unsigned char *bytes, uint64_t count, uint16_t *out) { WidenPlain(bytes, count, out); }
void WidenASCII(const unsigned char *bytes, uint64_t count, wchar_t *out) { WidenPlain(bytes, count, out); }

}  // namespace plain

}  // namespace rbunicode
