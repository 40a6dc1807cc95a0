#include "rbOSType.h"

#include "REALtextEncodings.h"
#include "rbText.h"
#include "rbUtil.h"

REALstring REALBuildOSTypeString(uint32_t code) {
  const char bytes[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                         static_cast<char>(code)};
  // A single byte above 0x7F tags the whole string as MacRoman.
  const uint32_t encoding = (code & 0x80808080u) ? kREALTextEncodingMacRoman : kREALTextEncodingASCII;
  return REALBuildUnicodeString(bytes, 4, encoding);
}

uint32_t REALstringToOSType(REALstring s) {
  rbText text(s);
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.GetMacRoman());
  const int64_t length = text.LengthMacRoman();
  uint32_t code = 0x20202020;
  for (int i = 0; i < 4 && i < length; ++i) {
    const int shift = 24 - 8 * i;
    // The space at this position is cleared first, so "AB" gives 0x41422020.
    code = (code & ~(0xFFu << shift)) | (uint32_t{bytes[i]} << shift);
  }
  return code;
}
