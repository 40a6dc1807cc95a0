// The UTF-8 decoders behind the UTF-16 and UTF-32 views, against a
// reference decoder written from the table of well-formed byte sequences.
#include <fstream>
#include <sstream>

#include "TextTestSupport.h"
#include "rbUnicode.h"
#include "rbUtil.h"

namespace {

using text_test::TextTest;
using text_test::View16;
using text_test::View32;

// Result of the reference decoder: the points read before the first bad sequence, with badOffset
// left at -1 when the whole input is well-formed.
struct Reference {
  std::u32string points;  // U+FEFF and U+FFFE dropped
  long badOffset = -1;    // lead byte of the first sequence not well-formed
};

// Well-formed sequences: the lead range and the range of each following byte.
struct Form {
  // Inclusive bounds for byte k of the sequence; only the first length entries are read.
  unsigned char lo[4], hi[4];
  int length;
};
// The lead ranges do not overlap, so at most one row fits. Leads 80 to C1 and F5 to FF are in no
// row and fail at once. E0, ED, F0 and F4 have their own rows because their second byte is
// narrower, which keeps out overlong forms, surrogates and values above U+10FFFF.
const Form kForms[] = {
    {{0x00}, {0x7F}, 1},
    {{0xC2, 0x80}, {0xDF, 0xBF}, 2},
    {{0xE0, 0xA0, 0x80}, {0xE0, 0xBF, 0xBF}, 3},
    {{0xE1, 0x80, 0x80}, {0xEC, 0xBF, 0xBF}, 3},
    {{0xED, 0x80, 0x80}, {0xED, 0x9F, 0xBF}, 3},
    {{0xEE, 0x80, 0x80}, {0xEF, 0xBF, 0xBF}, 3},
    {{0xF0, 0x90, 0x80, 0x80}, {0xF0, 0xBF, 0xBF, 0xBF}, 4},
    {{0xF1, 0x80, 0x80, 0x80}, {0xF3, 0xBF, 0xBF, 0xBF}, 4},
    {{0xF4, 0x80, 0x80, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF}, 4},
};

Reference Decode(const std::string &bytes) {
  Reference r;
  size_t i = 0;
  while (i < bytes.size()) {
    const Form *match = nullptr;
    for (const Form &f : kForms) {
      // A sequence cut off by the end of input matches no row and counts as bad at its lead byte:
      // in "a\xE2\x82" the lead is at 1, 1 + 3 exceeds 3, so badOffset is 1.
      if (i + f.length > bytes.size()) continue;
      bool ok = true;
      for (int k = 0; k < f.length && ok; ++k) {
        // Plain char may be signed, and a negative value would fall below every bound.
        const unsigned char b = bytes[i + k];
        ok = b >= f.lo[k] && b <= f.hi[k];
      }
      if (ok) match = &f;
    }
    if (!match) {
      r.badOffset = long(i);
      return r;
    }
    // Indexed by sequence length; the mask strips the length marker from the lead byte.
    static const unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(bytes[i]) & kLeadMask[match->length];
    // Each following byte adds six bits. F0 9F 98 80 goes 0, 0x1F, 0x7D8, 0x1F600.
    for (int k = 1; k < match->length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    // Dropped wherever they occur, not just at the start; their bytes still count towards later
    // offsets.
    if (c != 0xFEFF && c != 0xFFFE) r.points += c;
    i += match->length;
  }
  return r;
}

// Compared as a whole line, so it has to match the logged text exactly.
std::string IllegalLine(long offset) { return "ZKV Debug: Illegal UTF-8 sequence! " + std::to_string(offset); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives no lines.
std::vector<std::string> FileLines() {
  std::ifstream in(ZKV_TEST_DATA "/UTF-8-test.txt", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  for (std::istringstream s(all.str()); std::getline(s, line);) lines.push_back(line);
  return lines;
}

TEST_F(TextTest, StressFileDecodesLikeTheReference) {
  std::vector<std::string> lines = FileLines();
  // Without this a missing file would leave almost nothing to compare.
  ASSERT_GT(lines.size(), 200u);
  std::string whole;
  for (const std::string &l : lines) whole += l + "\n";
  lines.push_back(whole);  // the whole file stops at its first bad sequence
  setDebugging(1);
  std::vector<std::string> expectedLog;
  int malformed = 0;
  std::vector<std::string> log = zkv_test::LogLines([&] {
    for (const std::string &line : lines) {
      const Reference r = Decode(line);
      HostStringRef s(host.makeString(line, kREALTextEncodingUTF8));
      rbText t(s.get());
      EXPECT_EQ(View32(t), r.points) << line;
      EXPECT_EQ(View16(t), text_test::Utf16(r.points)) << line;
      // Both views must hold a zero unit just past their counted length.
      EXPECT_EQ(t.GetUTF16()[t.LengthUTF16()], 0);
      EXPECT_EQ(t.GetUTF32()[t.LengthUTF32()], 0);
      if (r.badOffset >= 0) {
        ++malformed;
        // Two entries per bad text, one for each view, since both decode the same bytes and stop
        // at the same lead byte. The further calls for pointers and lengths must log nothing more.
        expectedLog.push_back(IllegalLine(r.badOffset));
        expectedLog.push_back(IllegalLine(r.badOffset));
      }
    }
  });
  EXPECT_GT(malformed, 50);
  std::vector<std::string> illegal;
  for (const std::string &l : log)
    if (l.find("Illegal") != std::string::npos) illegal.push_back(l);
  // Order and number count here, so a repeated or missing message fails.
  EXPECT_EQ(illegal, expectedLog);
}

struct Boundary {
  const char *name;
  // Built from a literal, so a row cannot contain a zero byte. Some rows split the literal because
  // a hex escape would swallow a following letter such as b or c.
  std::string bytes;
  std::u32string points;
  long badOffset;
};
// Found by GoogleTest through argument-dependent lookup, so a failure shows the row's name.
void PrintTo(const Boundary &v, std::ostream *os) { *os << v.name; }

// Each side of every boundary of RFC 3629.
const Boundary kBoundaries[] = {
    {"Ascii", "a\x7F", U"a\x7F", -1},
    {"TwoByteLowest", "\xC2\x80", U"\u0080", -1},
    {"OverlongC0", "a\xC0\x80", U"a", 1},
    {"OverlongC1", "\xC1\xBF", U"", 0},
    {"TwoByteHighest", "\xDF\xBF", U"\u07FF", -1},
    {"ThreeByteLowest", "\xE0\xA0\x80", U"\u0800", -1},
    {"OverlongE0", "\xE0\x9F\xBF", U"", 0},
    {"BeforeSurrogates", "\xED\x9F\xBF", U"\uD7FF", -1},
    {"Surrogate", "x\xED\xA0\x80", U"x", 1},
    {"BadSecondAfterED", "\xED\x41\x80", U"", 0},
    {"AfterSurrogates", "\xEE\x80\x80", U"\uE000", -1},
    {"NonCharacterFFFE", "a\xEF\xBF\xBE" "b", U"ab", -1},
    {"ByteOrderMark", "\xEF\xBB\xBF" "a\xEF\xBB\xBF", U"a", -1},
    {"ThreeByteHighest", "\xEF\xBF\xBF", U"\uFFFF", -1},
    {"FourByteLowest", "\xF0\x90\x80\x80", U"\U00010000", -1},
    {"OverlongF0", "\xF0\x8F\xBF\xBF", U"", 0},
    {"Emoji", "\xF0\x9F\x98\x80", U"\U0001F600", -1},
    {"Highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", -1},
    {"AboveHighest", "\xF4\x90\x80\x80", U"", 0},
    {"LeadF5", "\xF5\x80\x80\x80", U"", 0},
    {"FiveByte", "ab\xF8\x88\x80\x80\x80", U"ab", 2},
    {"SixByte", "\xFC\x84\x80\x80\x80\x80", U"", 0},
    {"LoneContinuation", "ab\x80" "c", U"ab", 2},
    {"ByteFF", "ab\xFF" "c", U"ab", 2},
    {"TruncatedAtEnd", "a\xE2\x82", U"a", 1},
    {"TruncatedLongLead", "a\xFC\x80", U"a", 1},
    {"BadContinuation", "\xE2\x28\xA1", U"", 0},
    {"AsciiRunThenBad", "0123456789abcdefg\xC3", U"0123456789abcdefg", 17},
};

class Utf8Boundaries : public TextTest, public testing::WithParamInterface<Boundary> {};

TEST_P(Utf8Boundaries, DecodeOrStopAtTheLeadByte) {
  const Boundary &b = GetParam();
  // Checks the row against the reference first and stops there, so that a mistake in the table is
  // not blamed on the decoders.
  ASSERT_EQ(Decode(b.bytes).points, b.points) << "reference";
  setDebugging(1);
  HostStringRef s(host.makeString(b.bytes, kREALTextEncodingUTF8));
  std::vector<std::string> log = zkv_test::LogLines([&] {
    rbText t(s.get());
    EXPECT_EQ(View32(t), b.points);
    EXPECT_EQ(View16(t), text_test::Utf16(b.points));
  });
  // A truncated tail has to be refused as well as a malformed one: "a\xE2\x82" gives false.
  EXPECT_EQ(rbunicode::IsCompleteUTF8(reinterpret_cast<const unsigned char *>(b.bytes.data()), b.bytes.size()),
            b.badOffset < 0);
  if (b.badOffset >= 0) {
    // One matching line is enough here; the stress test checks the exact count.
    EXPECT_THAT(log, testing::Contains(IllegalLine(b.badOffset)));
  } else {
    EXPECT_THAT(log, testing::Not(testing::Contains(testing::HasSubstr("Illegal"))));
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rfc3629, Utf8Boundaries, testing::ValuesIn(kBoundaries),
                         [](const testing::TestParamInfo<Boundary> &info) { return std::string(info.param.name); });

// Surrogate joining of host UTF-16 into the UTF-32 view.
struct Join {
  const char *name;
  std::u16string units;
  std::u32string points;
};
void PrintTo(const Join &v, std::ostream *os) { *os << v.name; }

// D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high unit before a non-low one
// drops both, a stray low unit drops itself and the next unit, and a high unit at the very end is
// kept as it is.
const Join kJoins[] = {
    {"Pair", u"a\xD83D\xDE00", U"a\U0001F600"},
    {"HighThenNonLow", std::u16string{0xD800, 0x41}, U""},
    {"LowTakesNextAlong", std::u16string{0x41, 0xDC00, 0x42, 0x43}, U"AC"},
    {"LoneHighLast", std::u16string{0x41, 0xD800}, std::u32string{0x41, 0xD800}},
};

class Utf16Joining : public TextTest, public testing::WithParamInterface<Join> {};

// The host refuses lone surrogates, so the UTF-16 view is placed directly.
TEST_P(Utf16Joining, PairsJoinAndBrokenPairsDrop) {
  const Join &j = GetParam();
  HostStringRef s(host.makeString("x", kREALTextEncodingUTF16));
  rbText t(s.get());
  // A writable copy, because the parameter is const; t is pointed at this buffer, so it must not
  // be resized before the view is read.
  std::u16string units = j.units;
  t.data[kViewUTF16] = units.data();
  // Counted in UTF-16 units, not bytes.
  t.length[kViewUTF16] = int64_t(units.size());
  // Called directly once pointer and length are in place, so the UTF-32 view comes from these
  // units and not from the host string "x".
  t.ConvertUTF32_viaUTF16();
  EXPECT_EQ(View32(t), j.points);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf16Joining, testing::ValuesIn(kJoins),
                         [](const testing::TestParamInfo<Join> &info) { return std::string(info.param.name); });

}  // namespace
