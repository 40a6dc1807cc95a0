// UTF-16 units to the UTF-32 view's joiner, against the reference joiner of
// ReferenceUnicode.h.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "ReferenceUnicode.h"
#include "rbUnicode.h"

// Copies the input into 16-bit units in host byte order, joins them both ways and aborts on the
// first difference in count or value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // An odd last byte is dropped: 5 bytes give 2 units.
  std::vector<uint16_t> units(size / 2);
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  const std::vector<uint32_t> want = zkv_fuzz::JoinUTF16(units);
  const uint32_t count = static_cast<uint32_t>(units.size());
  std::vector<wchar_t> out(count ? count : 1);  // count units, as promised
  const uint32_t written = rbunicode::JoinUTF16ToUTF32(units.data(), count, out.data());
  // Comes before the loop so that k stays within what was written: D800 DC00 fills one of two
  // slots, with 0x10000.
  ZKV_FUZZ_CHECK(written == want.size(), "%u units, want %zu", written, want.size());
  for (size_t k = 0; k < want.size(); ++k)
    ZKV_FUZZ_CHECK(static_cast<uint32_t>(out[k]) == want[k], "unit %zu is 0x%X, want 0x%X", k,
                   static_cast<unsigned>(out[k]), want[k]);
  return 0;
}
