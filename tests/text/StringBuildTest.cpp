// Host strings from native text on both sides of the 2012.0 and 2013.0
// gates; four-character codes; DebugLog.
#include <cstring>
#include <functional>
#include <optional>

#include "REALtextEncodings.h"
#include "TextTestSupport.h"
#include "rbDebugText.h"
#include "rbOSType.h"
#include "rbUtil.h"

namespace {

using text_test::TextTest;

// A copy of what the host held for a string, so a test can compare it after the string is
// released.
struct Built {
  std::string bytes;
  uint32_t encoding;
};

class Builders : public TextTest {
 protected:
  // Takes the string: its bytes and tag, then releases it.
  std::optional<Built> Take(REALstring s) {
    // Nil stays distinct from an empty string, so tests assert the optional before they read it.
    if (!s) return std::nullopt;
    Built b{host.bytes(s), host.encoding(s)};
    // This may drop the last reference, so the bytes and the tag have to be copied before it.
    REALUnlockString(s);
    return b;
  }
  // Debugging is switched on with the restart, so the builders' messages can be captured. Restart
  // also takes a new baseline for the leak check.
  void OnHost(double version) {
    standin::HostConfig config;
    config.hostVersion = version;
    Restart(config, true);
  }
};

// Text with no byte above 0x7F is tagged ASCII whichever of these codes the caller names; a single
// high byte is enough to keep the caller's code.
TEST_F(Builders, SingleByteAsciiIsTaggedAscii) {
  const uint32_t codes[] = {kREALTextEncodingLatin1, kREALTextEncodingMacRoman, kREALTextEncodingWindows,
                            kREALTextEncodingUnknown};
  for (uint32_t code : codes) {
    auto plain = Take(REALBuildUnicodeString("abc", 3, code));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->encoding, kREALTextEncodingASCII) << code;
    // The high byte is the fourth of 24, so plain bytes both before and after it must not hide it.
    const std::string text = "caf\xE9 and more than eight";
    auto high = Take(REALBuildUnicodeString(text.data(), int64_t(text.size()), code));
    ASSERT_TRUE(high);
    EXPECT_EQ(high->encoding, code);
    EXPECT_EQ(high->bytes, text);
  }
}

TEST_F(Builders, NothingToBuildGivesNil) {
  EXPECT_EQ(REALBuildUnicodeString(nullptr, 3, kREALTextEncodingUTF8), nullptr);
  EXPECT_EQ(REALBuildUnicodeString("a", 0, kREALTextEncodingUTF8), nullptr);
  EXPECT_EQ(REALBuildUnicodeString("a", -1, kREALTextEncodingUTF8), nullptr);
  EXPECT_EQ(CString2RB("", kREALTextEncodingUTF8), nullptr);
  EXPECT_EQ(CString2RB(nullptr, kREALTextEncodingUTF8), nullptr);
  // The length byte is 0, so the 'x' behind it must not be taken for content.
  const unsigned char empty[] = {0, 'x'};
  EXPECT_EQ(PString2RB(empty, kREALTextEncodingASCII), nullptr);
  EXPECT_EQ(UnicodeCString2RB(L""), nullptr);
  EXPECT_EQ(UnicodeCString2RB(static_cast<const wchar_t *>(nullptr)), nullptr);
  const uint16_t none[] = {0};
  EXPECT_EQ(UnicodeCString2RB(none), nullptr);
}

TEST_F(Builders, OverLongCountIsRefusedAndLogged) {
  setDebugging(1);
  // Only one byte stands behind a count of 2147483648, one more than a signed 32-bit integer
  // holds, so the refusal has to come before the data is read.
  char c = 'a';
  auto lines = zkv_test::LogLines([&] { EXPECT_EQ(REALBuildUnicodeString(&c, int64_t{0x80000000}, 0x0600), nullptr); });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: Count too big for REALBuildUnicodeString."));
}

// An unknown code is no reason to refuse: the message gives it in decimal, 0x0A00 as 2560, and the
// string still carries it as its tag.
TEST_F(Builders, UnknownCodeIsLoggedAndPassedOn) {
  setDebugging(1);
  std::optional<Built> b;
  auto lines = zkv_test::LogLines([&] { b = Take(REALBuildUnicodeString("x\xE9", 2, 0x0A00)); });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: Unknown encoding in REALBuildUnicodeString 2560"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->encoding, 0x0A00u);
}

TEST_F(Builders, CStringFormsCountToTheTerminator) {
  OnHost(2011.0);  // keeps the UTF-16 tag, so the byte count shows
  std::optional<Built> b;
  // On a little-endian machine 'h' is stored as 0x68 0x00, so a count by bytes ends after one
  // byte, in the middle of the first unit.
  const uint16_t units[] = {'h', 'i', 0};
  auto lines = zkv_test::LogLines([&] {
    b = Take(CString2RB(reinterpret_cast<const char *>(units), kREALTextEncodingUTF16));
  });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: Error: kREALTextEncodingUTF16 not useful for CString2RB!"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->bytes, "h") << "only the bytes before the first zero byte";
  // A positive maximum cuts the text, 3 giving "hel"; 0 and negative values mean no limit and give
  // the whole "hello".
  EXPECT_EQ(Take(CString2RBmax("hello", kREALTextEncodingASCII, 3))->bytes, "hel");
  EXPECT_EQ(Take(CString2RBmax("hello", kREALTextEncodingASCII, 1))->bytes, "h");
  EXPECT_EQ(Take(CString2RBmax("hello", kREALTextEncodingASCII, 0))->bytes, "hello");
  EXPECT_EQ(Take(CString2RBmax("hello", kREALTextEncodingASCII, -4))->bytes, "hello");
  // The length byte says 3, so the 'd' after "abc" must be left out; no terminator is looked for.
  const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd'};
  EXPECT_EQ(Take(PString2RB(pascal, kREALTextEncodingASCII))->bytes, "abc");
}

// Wide input on each side of the gates.
struct Gate {
  const char *name;
  double version;
  uint32_t utf16Tag, utf32Tag;  // the tag each build carries
};
// GoogleTest finds this by argument lookup and prints the gate's name for the parameter instead of
// its raw bytes.
void PrintTo(const Gate &v, std::ostream *os) { *os << v.name; }

class Gates : public Builders, public testing::WithParamInterface<Gate> {};

TEST_P(Gates, WideInputIsBuiltForTheHost) {
  OnHost(GetParam().version);
  // The surrogate pair stands for U+1F600: 0x1F600 - 0x10000 is 0xF600, whose upper ten bits 0x3D
  // give 0xD83D and whose lower ten 0x200 give 0xDE00.
  const std::u16string units16 = u"A\xD83D\xDE00";
  auto u16 = Take(UnicodeCString2RB(reinterpret_cast<const uint16_t *>(units16.c_str())));
  ASSERT_TRUE(u16);
  EXPECT_EQ(u16->encoding, GetParam().utf16Tag);
  // On the library's own path (below 2013.0) a lone surrogate is dropped and
  // a value above U+10FFFF becomes U+FFFD; from 2013.0 on the host converts.
  const bool ownPath = GetParam().version < 2013.0;
  // These values need a wchar_t of 32 bits; 0x1F600 would not fit in 16.
  std::vector<wchar_t> wide = {0x41, 0x1F600};
  std::u32string text = U"A\U0001F600";
  if (ownPath) {
    wide.insert(wide.end(), {0xD800, 0x110000, 0x42});
    text += U"\uFFFDB";
  }
  // The terminator goes in last because the count stops at the first zero; placed earlier, it
  // would cut off the values added for the library's own path.
  wide.push_back(0);
  auto u32 = Take(UnicodeCString2RB(wide.data()));
  ASSERT_TRUE(u32);
  EXPECT_EQ(u32->encoding, GetParam().utf32Tag);
  // Where the UTF-16 tag is kept, the bytes are units in machine order: on that path A, the pair,
  // U+FFFD and B make five units, ten bytes.
  const std::string expected = GetParam().utf32Tag == kREALTextEncodingUTF8 ? text_test::Utf8(text)
                                                                             : text_test::Bytes(text_test::Utf16(text));
  EXPECT_EQ(u32->bytes, expected);
}

// 2012.0 and 2013.0 lie exactly on the gates, 2011.04 and 2012.99 just below them. The last
// argument names each case after its gate, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Table, Gates,
                         testing::Values(Gate{"Before2012", 2011.04, kREALTextEncodingUTF16, kREALTextEncodingUTF16},
                                         Gate{"From2012", 2012.0, kREALTextEncodingUTF8, kREALTextEncodingUTF8},
                                         Gate{"Before2013", 2012.99, kREALTextEncodingUTF8, kREALTextEncodingUTF8},
                                         Gate{"From2013", 2013.0, kREALTextEncodingUTF8, kREALTextEncodingUTF8}),
                         [](const testing::TestParamInfo<Gate> &info) { return std::string(info.param.name); });

TEST_F(Builders, Utf32BelowTheGateIsConvertedByTheLibrary) {
  OnHost(2012.5);
  const uint32_t points[] = {0x41, 0xD800, 0x1F600, 0x110000, 0x42};
  // Seven bytes hold one code point; large input goes through the heap.
  auto seven = Take(REALBuildUnicodeStringUTF32(points, 7));
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->bytes, "A");
  // Twenty bytes are five points: 0xD800 disappears, 0x110000 becomes U+FFFD, and the remaining
  // four take 1 + 4 + 3 + 1 = 9 bytes of UTF-8.
  auto b = Take(REALBuildUnicodeStringUTF32(points, sizeof points));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->bytes, "A\xF0\x9F\x98\x80\xEF\xBF\xBD" "B");
  // 4000 bytes of input, well past the 800 at which the work buffer moves to the heap.
  std::vector<uint32_t> many(1000, 0xE9);
  auto big = Take(REALBuildUnicodeStringUTF32(many.data(), int64_t(many.size() * 4)));
  ASSERT_TRUE(big);
  std::string e;
  for (int i = 0; i < 1000; ++i) e += "\xC3\xA9";
  EXPECT_EQ(big->bytes, e);
}

// Up to 799 bytes the UTF-16 units fit the local buffer, from 800 on they go
// to the heap; astral points fill it most (two units each).
TEST_F(Builders, Utf32WorkBufferSwitchKeepsEveryUnit) {
  OnHost(2012.5);
  for (size_t bytes : {796u, 799u, 800u, 803u}) {
    // The spare point keeps the odd bytes readable and would show if they were counted: 799 bytes
    // hold 199 whole points and 3 bytes left over, 803 hold 200 and 3.
    const std::vector<uint32_t> points(bytes / 4 + 1, 0x1F600);
    auto b = Take(REALBuildUnicodeStringUTF32(points.data(), int64_t(bytes)));
    ASSERT_TRUE(b) << bytes;
    EXPECT_EQ(b->bytes, text_test::Utf8(std::u32string(bytes / 4, U'\U0001F600'))) << bytes;
  }
}

TEST_F(Builders, OldHostWithoutBuildString) {
  standin::HostConfig config;
  config.hostVersion = 2011.0;
  // With this entry gone no string can be made, and the builders must answer nil. The UTF-32 input
  // logs the UTF-16 builder's message too, because it is converted first and then handed to that
  // builder.
  config.removed = {"REALBuildString"};
  Restart(config, true);
  const uint16_t units[] = {'h', 'i'};
  const uint32_t points[] = {'h', 'i'};
  auto lines = zkv_test::LogLines([&] {
    EXPECT_EQ(REALBuildUnicodeStringUTF16(units, sizeof units), nullptr);
    EXPECT_EQ(REALBuildUnicodeString(points, sizeof points, kREALTextEncodingUTF32), nullptr);
  });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: Out of memory in REALBuildUnicodeStringUTF16.",
                                          "ZKV Debug: Out of memory in REALBuildUnicodeStringUTF16."));
}

// Wide encodings named for byte strings are logged, and the build goes on
// (below 2013.0, so that four bytes that are no code point still build).
TEST_F(Builders, WideEncodingsForByteStringsAreLogged) {
  OnHost(2012.5);
  const uint16_t unit16 = 'h';
  const uint32_t unit32 = 'h';
  unsigned char pascal16[1 + sizeof unit16] = {sizeof unit16};
  unsigned char pascal32[1 + sizeof unit32] = {sizeof unit32};
  // The unit starts at index 1 of a byte array, which need not be aligned for it, so it is copied
  // as bytes rather than stored through a wider pointer.
  memcpy(pascal16 + 1, &unit16, sizeof unit16);
  memcpy(pascal32 + 1, &unit32, sizeof unit32);
  struct Case {
    std::function<REALstring()> build;
    std::string line, bytes;
  };
  // The last case reads "abcd" as a single UTF-32 value, 0x64636261 on a little-endian machine.
  // That is above U+10FFFF, so U+FFFD comes out.
  const Case cases[] = {
      {[&] { return PString2RB(pascal16, kREALTextEncodingUTF16); },
       "Error: kREALTextEncodingUTF16 not useful for PString2RB!", "h"},
      {[&] { return PString2RB(pascal32, kREALTextEncodingUTF32); },
       "Error: kREALTextEncodingUTF32 not useful for PString2RB!", "h"},
      {[] { return CString2RB("abcd", kREALTextEncodingUTF32); },
       "Error: kREALTextEncodingUTF32 not useful for CString2RB!", "\xEF\xBF\xBD"},
  };
  for (const Case &c : cases) {
    std::optional<Built> b;
    // The build is a stored function so that it runs inside the capture, and each case sees only
    // its own line.
    auto lines = zkv_test::LogLines([&] { b = Take(c.build()); });
    EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: " + c.line));
    ASSERT_TRUE(b) << c.line;
    EXPECT_EQ(b->bytes, c.bytes) << c.line;
  }
}

TEST_F(Builders, OnOldHostsTheTagIsSetAfterTheBuild) {
  OnHost(2011.0);
  // The high byte matters: plain ASCII text may be tagged ASCII whatever code is named, and would
  // not show that Latin1 was set.
  auto b = Take(REALBuildUnicodeString("caf\xE9", 4, kREALTextEncodingLatin1));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->encoding, kREALTextEncodingLatin1);
}

TEST_F(Builders, IsASCIIReadsEveryByteAtAnyAlignment) {
  char buffer[80];
  memset(buffer, 'a', sizeof buffer);
  // Eight successive offsets reach every position relative to an 8-byte boundary, wherever the
  // buffer lies, and vary the length from 80 down to 73.
  for (int offset = 0; offset < 8; ++offset) {
    for (int at = offset; at < 80; ++at) {
      buffer[at] = char(0x80);
      EXPECT_FALSE(IsASCII(buffer + offset, uint64_t(80 - offset))) << offset << " " << at;
      // Put back so that just one high byte is present at a time, and none when the whole range is
      // tested below.
      buffer[at] = 'a';
    }
    EXPECT_TRUE(IsASCII(buffer + offset, uint64_t(80 - offset)));
  }
  EXPECT_TRUE(IsASCII(buffer, 0));
}

TEST_F(Builders, FourCharacterCodes) {
  // The first character is the top byte: 0x54, 0x45, 0x58, 0x54 spell "TEXT".
  auto text = Take(REALBuildOSTypeString(0x54455854));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->bytes, "TEXT");
  EXPECT_EQ(text->encoding, kREALTextEncodingASCII);
  auto high = Take(REALBuildOSTypeString(0x41A50042));
  ASSERT_TRUE(high);
  // The zero byte is part of the code, so the expected string needs its explicit length of 4. The
  // 0xA5 is what turns the tag from ASCII to MacRoman.
  EXPECT_EQ(high->bytes, std::string("A\xA5\0B", 4));
  EXPECT_EQ(high->encoding, kREALTextEncodingMacRoman);

  // Short codes are filled up with spaces, 0x20, so "ab" gives 0x61622020; of longer ones only the
  // first four characters count.
  const std::pair<const char *, uint32_t> codes[] = {
      {"TEXT", 0x54455854}, {"ab", 0x61622020}, {"ABCDE", 0x41424344}, {"", 0x20202020}};
  for (const auto &[s, code] : codes) {
    HostStringRef str(host.makeString(s, kREALTextEncodingASCII));
    EXPECT_EQ(REALstringToOSType(str.get()), code) << s;
  }
  // Nil reads like the empty string, as four spaces and not as 0.
  EXPECT_EQ(REALstringToOSType(nullptr), 0x20202020u);
  HostStringRef pi(host.makeString("\xCF\x80", kREALTextEncodingUTF8));
  // The two UTF-8 bytes of pi become the one MacRoman byte 0xB9 and three spaces follow; the raw
  // bytes would have given 0xCF802020.
  EXPECT_EQ(REALstringToOSType(pi.get()), 0xB9202020u) << "through the MacRoman view";
}

TEST_F(Builders, DebugLogPrintsWhateverTheFlag) {
  HostStringRef s(host.makeString("caf\xE9", kREALTextEncodingLatin1));
  auto lines = zkv_test::LogLines([&] {
    DebugLog(s.get());
    DebugLog(nullptr);
  });
  // The text is converted to UTF-8 and printed without the "ZKV Debug: " prefix; nil still gives a
  // line, an empty one.
  EXPECT_THAT(lines, testing::ElementsAre("caf\xC3\xA9", ""));
}

}  // namespace
