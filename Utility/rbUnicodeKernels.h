// The UTF-8 decoders of this build, one per instruction set, and the choice
// between them: made once per process from the processor's features (the
// shuffle kernels where the processor has them, the SSE2 or generic vector
// one otherwise); the plain one is the reference. Tests, fuzz targets and
// benchmarks run each kernel by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbUnicodeResult.h"

namespace rbunicode {

struct DecoderKernel {
  const char *name;
  DecodeResult (*toUTF16)(const unsigned char *bytes, uint32_t count, uint16_t *out);
  DecodeResult (*toUTF32)(const unsigned char *bytes, uint32_t count, wchar_t *out);
};

// The kernels this processor runs, the plain one first and the one chosen
// for the process last; count is set to their number.
const DecoderKernel *const *SupportedKernels(size_t *count);
// The kernel the front door's DecodeUTF8ToUTF16 and DecodeUTF8ToUTF32
// (rbUnicode.h) use now.
const DecoderKernel &ActiveKernel();
// For tests and benchmarks only: makes the named supported kernel the one
// used from now on (nullptr: the one chosen for the process). False, and no
// change, for a kernel this build or processor does not have.
bool ForceKernel(const char *name);

// The kernels themselves (each exists only in the builds it belongs to).
// Every kernel gives the plain one's units, stop and offset; the others may
// also write units past the ones they count, within count, while the plain
// one writes only what it counts.
namespace plain {  // one sequence at a time: the reference
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out);
}  // namespace plain
namespace generic {  // sixteen-byte words and generic vectors (SSE2 on x86_64)
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out);
}  // namespace generic
namespace ssse3 {
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out);
}  // namespace ssse3
namespace avx2 {
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out);
}  // namespace avx2
namespace neon {
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out);
}  // namespace neon

}  // namespace rbunicode
