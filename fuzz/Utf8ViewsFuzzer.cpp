// UTF-8 bytes to the UTF-16 and UTF-32 views' decoders, every kernel the
// processor runs on every input, against the reference decoder of
// ReferenceUnicode.h.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ReferenceUnicode.h"
#include "rbUnicode.h"
#include "rbUnicodeKernels.h"

namespace {

using zkv_fuzz::Reference;

bool ReferenceAllASCII(const uint8_t *s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s[i] & 0x80) return false;
  return true;
}

template <typename Unit, typename Expected>
void Compare(const char *view, const rbunicode::DecodeResult &got, const std::vector<Unit> &out,
             const Reference &want, const std::vector<Expected> &units) {
  ZKV_FUZZ_CHECK(got.complete == want.complete, "%s: complete %d, want %d", view, got.complete, want.complete);
  if (!want.complete)
    ZKV_FUZZ_CHECK(got.badOffset == want.badOffset, "%s: stopped at %u, want %u", view, got.badOffset,
                   want.badOffset);
  ZKV_FUZZ_CHECK(got.written == units.size(), "%s: %u units, want %zu", view, got.written, units.size());
  for (size_t k = 0; k < units.size(); ++k)
    ZKV_FUZZ_CHECK(static_cast<uint32_t>(out[k]) == units[k], "%s: unit %zu is 0x%X, want 0x%X", view, k,
                   static_cast<unsigned>(out[k]), static_cast<unsigned>(units[k]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const uint32_t n = static_cast<uint32_t>(size);
  const Reference want = zkv_fuzz::DecodeUTF8(data, n);
  size_t count = 0;
  const rbunicode::DecoderKernel *const *kernels = rbunicode::SupportedKernels(&count);
  for (size_t k = 0; k < count; ++k) {
    const std::string name = kernels[k]->name;
    // Exactly the room the decoders promise to need: count units, at least
    // one (AddressSanitizer sees a write past it).
    std::vector<uint16_t> utf16(n ? n : 1);
    Compare((name + " UTF-16").c_str(), kernels[k]->toUTF16(data, n, utf16.data()), utf16, want, want.utf16);
    std::vector<wchar_t> utf32(n ? n : 1);
    Compare((name + " UTF-32").c_str(), kernels[k]->toUTF32(data, n, utf32.data()), utf32, want, want.utf32);
  }
  ZKV_FUZZ_CHECK(rbunicode::AllASCII(data, size) == ReferenceAllASCII(data, size), "AllASCII of %zu bytes", size);
  ZKV_FUZZ_CHECK(rbunicode::IsCompleteUTF8(data, n) == want.complete, "IsCompleteUTF8 of %u bytes", n);
  return 0;
}
