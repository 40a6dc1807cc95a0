// Faults the fuzz targets found in the text object, one regression test each.
#include <string>

#include "TextTestSupport.h"

namespace text_test {
namespace {

class FuzzFoundFaults : public TextTest {};

// A copy reconverted the UTF-8 view of an ASCII-tagged string through the
// host, which rejects the string's bytes above 0x7F: the copy's UTF-8 view
// (and the UTF-16 and UTF-32 views decoded from it) came out empty, where the
// original serves the bytes themselves.
TEST_F(FuzzFoundFaults, CopyOfTaggedTextLostTheBytesTheOriginalServesItself) {
  const std::string bytes("a\xC3\xA9 \xD2n", 6);
  for (uint32_t code : {kREALTextEncodingASCII, kREALTextEncodingUTF8}) {
    REALstring s = host.makeString(bytes, code);
    rbText original(s);
    REALUnlockString(s);
    EXPECT_EQ(std::string(original.GetUTF8(), size_t(original.LengthUTF8())), bytes) << code;
    rbText copy(original);
    EXPECT_EQ(std::string(copy.GetUTF8(), size_t(copy.LengthUTF8())), bytes) << code;
    EXPECT_EQ(View16(copy), View16(original)) << code;
    EXPECT_EQ(View32(copy), View32(original)) << code;
    EXPECT_EQ(View16(copy), u"a\u00E9 ") << code;  // decoding stops at the bad 0xD2 0x6E
    if (code == kREALTextEncodingASCII)
      EXPECT_EQ(std::string(copy.GetASCII(), size_t(copy.LengthASCII())), bytes);
  }
}

}  // namespace
}  // namespace text_test
