// Conversions between every encoding code, against known byte sequences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "HostEntries.h"
#include "REALtextEncodings.h"
#include "StandinHost.h"

namespace {

using standin::Host;

// Marks a string without an encoding in the table below; as a conversion target it means the bytes
// are passed through unchanged.
constexpr uint32_t kNone = kREALTextEncodingUnknown;
// UTF-16 and UTF-32 codes that name no byte order follow the machine, so the expected bytes of
// those rows are chosen with this flag.
constexpr bool kLittle = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// One conversion, run by both parameterized tests, so the string data entry and the string
// conversion entry must agree on every row. The expected bytes leave out the terminator. For
// example, the UTF-16LE bytes 3D D8 00 DE are the units D83D and DE00, a surrogate pair for
// U+1F600, which is F0 9F 98 80 in UTF-8.
struct Case {
  const char *name;
  std::string source;
  uint32_t from;
  uint32_t to;
  std::optional<std::string> expected;  // nothing: the conversion fails
};
// GoogleTest finds this overload by the argument's type and prints the row's name in messages;
// without it the parameter would be shown as a dump of raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Takes ints because a value such as 0xE9 in a braced list of char would be a narrowing error
// where char is signed. Appending byte by byte also keeps zero bytes, at which a string built from
// a plain literal would end.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// "é€" and friends in each encoding.
const Case kCases[] = {
    {"AsciiToUtf8", "abc", kREALTextEncodingASCII, kREALTextEncodingUTF8, "abc"},
    {"Latin1ToUtf8", B({0x63, 0xE9}), kREALTextEncodingLatin1, kREALTextEncodingUTF8, B({0x63, 0xC3, 0xA9})},
    {"WindowsEuroToUtf8", B({0x80}), kREALTextEncodingWindows, kREALTextEncodingUTF8, B({0xE2, 0x82, 0xAC})},
    {"MacRomanToUtf8", B({0x8E, 0xDB}), kREALTextEncodingMacRoman, kREALTextEncodingUTF8,
     B({0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
    {"Utf8ToMacRoman", B({0xC3, 0xA9}), kREALTextEncodingUTF8, kREALTextEncodingMacRoman, B({0x8E})},
    {"Utf8ToWindows", B({0xE2, 0x82, 0xAC}), kREALTextEncodingUTF8, kREALTextEncodingWindows, B({0x80})},
    {"Utf8ToUtf16BE", B({0xC3, 0xA9}), kREALTextEncodingUTF8, kREALTextEncodingUTF16BE, B({0x00, 0xE9})},
    {"Utf8ToUtf16LE", B({0xC3, 0xA9}), kREALTextEncodingUTF8, kREALTextEncodingUTF16LE, B({0xE9, 0x00})},
    {"Utf8ToUtf32BE", B({0xE2, 0x82, 0xAC}), kREALTextEncodingUTF8, kREALTextEncodingUTF32BE,
     B({0x00, 0x00, 0x20, 0xAC})},
    {"Utf8ToUtf32LE", B({0xE2, 0x82, 0xAC}), kREALTextEncodingUTF8, kREALTextEncodingUTF32LE,
     B({0xAC, 0x20, 0x00, 0x00})},
    // Machine order, and no byte-order mark.
    {"Utf8ToUtf16MachineOrder", "A", kREALTextEncodingUTF8, kREALTextEncodingUTF16,
     kLittle ? B({0x41, 0x00}) : B({0x00, 0x41})},
    {"Utf8ToUtf32MachineOrder", "A", kREALTextEncodingUTF8, kREALTextEncodingUTF32,
     kLittle ? B({0x41, 0, 0, 0}) : B({0, 0, 0, 0x41})},
    {"SurrogatePairToUtf8", B({0x3D, 0xD8, 0x00, 0xDE}), kREALTextEncodingUTF16LE, kREALTextEncodingUTF8,
     B({0xF0, 0x9F, 0x98, 0x80})},
    {"Utf32BEToLatin1", B({0, 0, 0, 0xE9}), kREALTextEncodingUTF32BE, kREALTextEncodingLatin1, B({0xE9})},
    {"EmptyString", "", kREALTextEncodingUTF8, kREALTextEncodingUTF16, ""},
    // Characters without a mapping, and malformed input, fail.
    {"EuroHasNoLatin1", B({0xE2, 0x82, 0xAC}), kREALTextEncodingUTF8, kREALTextEncodingLatin1, std::nullopt},
    {"AccentHasNoAscii", B({0xC3, 0xA9}), kREALTextEncodingUTF8, kREALTextEncodingASCII, std::nullopt},
    {"HighByteIsNoAscii", B({0xE9}), kREALTextEncodingASCII, kREALTextEncodingUTF8, std::nullopt},
    {"MalformedUtf8", B({0xC3}), kREALTextEncodingUTF8, kREALTextEncodingUTF16, std::nullopt},
    {"LoneSurrogate", B({0x00, 0xD8}), kREALTextEncodingUTF16LE, kREALTextEncodingUTF8, std::nullopt},
    {"WindowsUndefinedByte", B({0x81}), kREALTextEncodingWindows, kREALTextEncodingUTF8, std::nullopt},
    // What glibc's iconv lets through: the host checks both sides itself.
    // A tag character (U+E0001) has no single-byte mapping; glibc drops it.
    {"TagCharacterHasNoLatin1", B({'P', 0xF3, 0xA0, 0x80, 0x81}), kREALTextEncodingUTF8, kREALTextEncodingLatin1,
     std::nullopt},
    {"TagCharacterHasNoAscii", B({'P', 0xF3, 0xA0, 0x80, 0x81}), kREALTextEncodingUTF8, kREALTextEncodingASCII,
     std::nullopt},
    {"LastTagCharacterHasNoWindows", B({0xF3, 0xA0, 0x81, 0xBF}), kREALTextEncodingUTF8, kREALTextEncodingWindows,
     std::nullopt},
    {"TagCharacterFromUtf16HasNoMacRoman", B({0x40, 0xDB, 0x01, 0xDC}), kREALTextEncodingUTF16LE,
     kREALTextEncodingMacRoman, std::nullopt},
    {"TagCharacterToUtf16", B({0xF3, 0xA0, 0x80, 0x81}), kREALTextEncodingUTF8, kREALTextEncodingUTF16LE,
     B({0x40, 0xDB, 0x01, 0xDC})},
    {"LargestCodePointToUtf32", B({0xF4, 0x8F, 0xBF, 0xBF}), kREALTextEncodingUTF8, kREALTextEncodingUTF32BE,
     B({0x00, 0x10, 0xFF, 0xFF})},
    // Malformed UTF-8 that glibc copies from UTF-8 to UTF-8 unchanged.
    {"AboveLargestCodePoint", B({'A', 0xF4, 0x90, 0x80, 0x80}), kREALTextEncodingUTF8, kREALTextEncodingUTF8,
     std::nullopt},
    {"LeadF5", B({0xF5, 0x80, 0x80, 0x80}), kREALTextEncodingUTF8, kREALTextEncodingUTF8, std::nullopt},
    {"LeadF7", B({0xF7, 0xBF, 0xBF, 0xBF}), kREALTextEncodingUTF8, kREALTextEncodingUTF8, std::nullopt},
    {"FiveByteForm", B({0xF8, 0x88, 0x80, 0x80, 0x80}), kREALTextEncodingUTF8, kREALTextEncodingUTF8, std::nullopt},
    {"SixByteForm", B({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), kREALTextEncodingUTF8, kREALTextEncodingUTF8,
     std::nullopt},
    {"AboveLargestCodePointToUtf16", B({0xF4, 0x90, 0x80, 0x80}), kREALTextEncodingUTF8, kREALTextEncodingUTF16LE,
     std::nullopt},
    {"OverlongSlash", B({0xC0, 0xAF}), kREALTextEncodingUTF8, kREALTextEncodingUTF8, std::nullopt},
    {"EncodedSurrogate", B({0xED, 0xA0, 0x80}), kREALTextEncodingUTF8, kREALTextEncodingUTF8, std::nullopt},
    {"ValidUtf8ToUtf8", B({0xF4, 0x8F, 0xBF, 0xBF, 0xC3, 0xA9}), kREALTextEncodingUTF8, kREALTextEncodingUTF8,
     B({0xF4, 0x8F, 0xBF, 0xBF, 0xC3, 0xA9})},
    {"Utf32AboveLargestCodePoint", B({0x00, 0x00, 0x11, 0x00}), kREALTextEncodingUTF32LE, kREALTextEncodingUTF8,
     std::nullopt},
    {"Utf16LowHalfFirst", B({0x00, 0xDC, 0x3D, 0xD8}), kREALTextEncodingUTF16LE, kREALTextEncodingUTF8,
     std::nullopt},
    // "No encoding": ASCII bytes only as a source, the bytes unchanged as a target.
    {"NoEncodingAsciiSource", "ok", kNone, kREALTextEncodingUTF16BE, B({0, 'o', 0, 'k'})},
    {"NoEncodingHighByteSource", B({0xE9}), kNone, kREALTextEncodingUTF8, std::nullopt},
    {"NoEncodingTarget", B({0xE9, 0x00, 0xFF}), kREALTextEncodingLatin1, kNone, B({0xE9, 0x00, 0xFF})},
    {"UnknownTarget", "abc", kREALTextEncodingUTF8, 0x12345, std::nullopt},
    {"UnknownSource", "abc", 0x12345, kREALTextEncodingUTF8, std::nullopt},
};

// Bytes in one code unit of an encoding, which is also the length of the zero terminator the host
// must put after converted data. Codes not listed, "no encoding" among them, count as single-byte.
size_t unitOf(uint32_t code) {
  switch (code) {
    case kREALTextEncodingUTF16: case kREALTextEncodingUTF16BE: case kREALTextEncodingUTF16LE: return 2;
    case kREALTextEncodingUTF32: case kREALTextEncodingUTF32BE: case kREALTextEncodingUTF32LE: return 4;
    default: return 1;
  }
}

// Runs one row of kCases per test. It needs no registered records, so it resets the host directly
// and announces no version. After each test no string and no string data may be left alive, which
// also covers the rows whose conversion fails.
class EncodingTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { Host::instance().reset(); }
  void TearDown() override {
    EXPECT_THAT(Host::instance().violations(), testing::IsEmpty());
    EXPECT_EQ(Host::instance().live(standin::Kind::String), 0u);
    EXPECT_EQ(Host::instance().live(standin::Kind::StringData), 0u);
  }
};

TEST_P(EncodingTest, StringDataConvertsAndTerminates) {
  const Case &c = GetParam();
  // The length is passed explicitly, because UTF-16 and UTF-32 sources contain zero bytes that a C
  // string would stop at.
  REALstring s = standin::REALBuildStringWithEncoding(c.source.data(), int32_t(c.source.size()), c.from);
  REALstringData data{};
  bool ok = standin::PluginGetStringData(s, c.to, &data);
  // A failed conversion is reported by the return value alone; the fixture's check for violations
  // still has to pass.
  ASSERT_EQ(ok, c.expected.has_value());
  if (ok) {
    EXPECT_EQ(std::string(static_cast<const char *>(data.data), data.length), *c.expected);
    EXPECT_EQ(data.encoding, c.to);
    // Reads one whole code unit past data.length, so the buffer must be larger than its stated
    // length: "A" in UTF-32 has length 4 and four more zero bytes after it.
    std::string terminator(static_cast<const char *>(data.data) + data.length, unitOf(c.to));
    EXPECT_EQ(terminator, std::string(unitOf(c.to), '\0'));
    // Only a successful call hands out data, so only then is there something to dispose of.
    standin::PluginDisposeStringData(&data);
  }
  standin::REALUnlockString(s);
}

// The converted string is a new one with its own reference, tagged with the target code, and is
// released apart from the source. Null means that the conversion failed.
TEST_P(EncodingTest, ConvertStringMakesATaggedString) {
  const Case &c = GetParam();
  Host &host = Host::instance();
  REALstring s = host.makeString(c.source, c.from);
  REALstring converted = standin::REALConvertString(s, c.to);
  ASSERT_EQ(converted != nullptr, c.expected.has_value());
  if (converted) {
    EXPECT_EQ(host.bytes(converted), *c.expected);
    EXPECT_EQ(standin::REALGetStringEncoding(converted), c.to);
    // Four zero bytes are required whatever the encoding, enough to end a string of the widest
    // unit, so a caller may read the result as 8, 16 or 32-bit characters.
    EXPECT_EQ(std::memcmp(static_cast<const char *>(standin::StringGetCString(converted)) + c.expected->size(), "\0\0\0\0", 4), 0);
    standin::REALUnlockString(converted);
  }
  standin::REALUnlockString(s);
}

// The row's name becomes part of the test's name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Codes, EncodingTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Both operands are the letter é, one as the Latin-1 byte E9 and one as UTF-8 C3 A9. Joining the
// raw bytes would give a mix that is valid in neither encoding, so the Latin-1 side is converted
// first. The result is two characters in four bytes, and LenB must answer 4.
TEST(StringServices, ConcatenationMeetsInUtf8AndLenBCountsBytes) {
  Host &host = Host::instance();
  host.reset();
  REALstring a = host.makeString(B({0xE9}), kREALTextEncodingLatin1);
  REALstring b = host.makeString(B({0xC3, 0xA9}), kREALTextEncodingUTF8);
  REALstring ab = standin::RuntimeAddString(a, b);
  EXPECT_EQ(host.bytes(ab), B({0xC3, 0xA9, 0xC3, 0xA9}));
  EXPECT_EQ(host.encoding(ab), kREALTextEncodingUTF8);
  // The function is found by its full declaration, and the cast has to match that declaration,
  // since nothing checks it at the call.
  auto lenB = reinterpret_cast<int64_t (*)(REALstring)>(
      standin::REALLoadGlobalMethod(nullptr, "LenB( s as string ) as integer"));
  ASSERT_NE(lenB, nullptr);
  EXPECT_EQ(lenB(ab), 4);
  for (REALstring s : {a, b, ab}) standin::REALUnlockString(s);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
  EXPECT_THAT(host.violations(), testing::IsEmpty());
}

TEST(StringServices, TextDataIsUtf8AndGivenBack) {
  Host &host = Host::instance();
  host.reset();
  REALtext t = host.makeText("h\xC3\xA9");
  REALtextData *data = standin::PluginGetTextData(t, "utf-8", true);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<const char *>(data->data), data->size), "h\xC3\xA9");
  EXPECT_STREQ(data->encoding, "utf-8");
  // An unknown encoding name and a null text both give null without a violation. The live count of
  // 1 below shows that neither call left data behind.
  EXPECT_EQ(standin::PluginGetTextData(t, "no-such-encoding", true), nullptr);
  EXPECT_EQ(standin::PluginGetTextData(nullptr, "utf-8", true), nullptr);
  EXPECT_EQ(host.live(standin::Kind::TextData), 1u);
  // The data is a resource apart from the text: disposing of it brings its count to zero while the
  // text is still held.
  standin::PluginDisposeTextData(data);
  EXPECT_EQ(host.live(standin::Kind::TextData), 0u);
  host.releaseText(t);
  EXPECT_THAT(host.violations(), testing::IsEmpty());
}

// glibc drops the tag character on the way to Latin-1 and copies malformed
// UTF-8 to UTF-8: the host refuses both.
TEST(StringServices, TextDataFailsForAnUnmappedCharacterAndForMalformedText) {
  Host &host = Host::instance();
  host.reset();
  // The text is the letter P followed by U+E0001, which Latin-1 has no code for, so a strict
  // conversion must give null instead of a lone P.
  REALtext tagged = host.makeText("P\xF3\xA0\x80\x81");
  EXPECT_EQ(standin::PluginGetTextData(tagged, "latin1", false), nullptr);
  REALtextData *wide = standin::PluginGetTextData(tagged, "utf-16", false);
  ASSERT_NE(wide, nullptr);  // every Unicode form maps it
  // The letter P takes one 16-bit unit and U+E0001 takes a surrogate pair, so there are three
  // units, or 6 bytes.
  EXPECT_EQ(wide->size, 6u);
  standin::PluginDisposeTextData(wide);
  // F4 90 80 80 would decode to 0x110000, one past the largest code point 0x10FFFF. The request
  // below allows loss and still fails: loss covers characters without a mapping, not bytes that
  // are no valid text.
  REALtext malformed = host.makeText("A\xF4\x90\x80\x80");
  EXPECT_EQ(standin::PluginGetTextData(malformed, "utf-8", true), nullptr);
  host.releaseText(tagged);
  host.releaseText(malformed);
  EXPECT_EQ(host.live(standin::Kind::TextData), 0u);
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
  EXPECT_THAT(host.violations(), testing::IsEmpty());
}

// Encoding names of Text data, without a byte-order mark; UTF-16/32 in
// machine order (both targets are little-endian).
TEST(StringServices, TextDataNamesMapWithoutAMarkAndOnlyALossyConversionMayDropCharacters) {
  Host &host = Host::instance();
  host.reset();
  REALtext t = host.makeText("\xC3\xA9");  // e acute
  // A local type that hides the file's Case: here a row is an encoding name and the bytes that é
  // has in it.
  struct Case {
    const char *name;
    std::string bytes;
  };
  // The UTF-16 and UTF-32 rows give their length explicitly, because a string made from the bare
  // literal would end at its first zero byte.
  const Case cases[] = {
      {"UTF-8", "\xC3\xA9"},          {"utf-16", std::string("\xE9\x00", 2)},
      {"Utf-32", std::string("\xE9\x00\x00\x00", 4)}, {"latin1", "\xE9"},
      {"ISO-8859-1", "\xE9"},          {"windows-1252", "\xE9"},
      {"MacRoman", "\x8E"},
  };
  for (const Case &c : cases) {
    // Every encoding in the list has a code for é, so the lossy flag must make no difference to
    // the bytes.
    for (RBBoolean lossy : {1, 0}) {
      REALtextData *data = standin::PluginGetTextData(t, c.name, lossy);
      ASSERT_NE(data, nullptr) << c.name;
      EXPECT_EQ(std::string(static_cast<const char *>(data->data), data->size), c.bytes) << c.name;
      // The name comes back as the caller spelled it, "Utf-32" for example, even though case is
      // ignored when it is looked up.
      EXPECT_STREQ(data->encoding, c.name);
      standin::PluginDisposeTextData(data);
    }
  }
  // The same text and target are tried twice: a strict request gives null, while a lossy one
  // succeeds with a single byte. The test leaves open which character that byte is.
  EXPECT_EQ(standin::PluginGetTextData(t, "ascii", false), nullptr);  // no mapping for e acute
  REALtextData *lossy = standin::PluginGetTextData(t, "ascii", true);
  ASSERT_NE(lossy, nullptr);
  EXPECT_EQ(lossy->size, 1u) << "a lossy conversion stands one character in for it";
  standin::PluginDisposeTextData(lossy);
  // Names are matched as a whole, apart from case: "latin-1" is refused although "latin1" is
  // accepted, and allowing loss does not help.
  for (const char *unknown : {"UTF-16LE", "UCS-2", "latin-1", ""})
    EXPECT_EQ(standin::PluginGetTextData(t, unknown, true), nullptr) << unknown;
  host.releaseText(t);
  REALtext empty = host.makeText("");
  REALtextData *data = standin::PluginGetTextData(empty, "ascii", false);
  ASSERT_NE(data, nullptr);
  // A length of zero is still a success, so both the record and its data pointer must be set; null
  // is kept for failure.
  EXPECT_NE(data->data, nullptr);
  EXPECT_EQ(data->size, 0u);
  standin::PluginDisposeTextData(data);
  host.releaseText(empty);
  EXPECT_EQ(host.live(standin::Kind::TextData), 0u);
  EXPECT_THAT(host.violations(), testing::IsEmpty());
}

}  // namespace
