// UTF-32 units to UTF-16, the form strings are built in for hosts before
// 2013.0, against a reference encoder: surrogate code points vanish, values
// above U+10FFFF become U+FFFD. The input need not be aligned, so it is
// passed at an odd offset as often as not.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "rbUnicode.h"

namespace {

std::vector<uint16_t> Encode(const uint8_t *bytes, size_t count) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < count; ++i) {
    uint32_t c;
    std::memcpy(&c, bytes + 4 * i, 4);
    if (c > 0x10FFFF) {
      out.push_back(0xFFFD);
    } else if (c >= 0x10000) {
      const uint32_t d = c - 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + d / 0x400));
      out.push_back(static_cast<uint16_t>(0xDC00 + d % 0x400));
    } else if (c < 0xD800 || c > 0xDFFF) {
      out.push_back(static_cast<uint16_t>(c));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const size_t shift = data[0] & 1;  // an unaligned start when odd
  const size_t count = (size - 1) / 4;
  std::vector<uint8_t> bytes(shift + count * 4);
  if (count) std::memcpy(bytes.data() + shift, data + 1, count * 4);
  const std::vector<uint16_t> want = Encode(bytes.data() + shift, count);
  std::vector<uint16_t> out(count ? 2 * count : 1);  // 2 * count units, as promised
  const uint64_t written = rbunicode::UTF32ToUTF16(bytes.data() + shift, count, out.data());
  ZKV_FUZZ_CHECK(written == want.size(), "%llu units, want %zu", static_cast<unsigned long long>(written),
                 want.size());
  for (size_t k = 0; k < want.size(); ++k)
    ZKV_FUZZ_CHECK(out[k] == want[k], "unit %zu is 0x%X, want 0x%X", k, out[k], want[k]);
  return 0;
}
