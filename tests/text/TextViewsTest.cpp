// Every view of rbText for each source encoding and kind of content,
// against the stand-in host's real conversions.
#include <malloc.h>

#include <cstring>
#include <optional>

#include "REALtextEncodings.h"
#include "TextTestSupport.h"
#include "rbUtil.h"

namespace {

using text_test::Bytes;
using text_test::TextTest;
using text_test::Utf16;
using text_test::Utf8;

// What a text means and its bytes in each single-byte charset (nullopt:
// not representable, so that view is empty).
struct Content {
  // Becomes the first part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char *name;
  std::u32string text;
  // An empty string and nullopt mean different things here. The Empty row holds "" and still
  // yields a case for every source, while nullopt drops that charset as a source and is expected
  // as an empty view.
  std::optional<std::string> windows, macRoman, ascii, latin1;
};

// Built once, on the first call, and handed out by reference. Literals are split after a hex
// escape when the next character is itself a hex digit: "\x80" "5" is two characters, whereas
// \x805 would be read as one escape.
const std::vector<Content> &Contents() {
  static const std::vector<Content> contents = {
      {"Empty", U"", "", "", "", ""},
      {"Ascii", U"Hello, world 0123456789 long enough for words", "Hello, world 0123456789 long enough for words",
       "Hello, world 0123456789 long enough for words", "Hello, world 0123456789 long enough for words",
       "Hello, world 0123456789 long enough for words"},
      {"Latin1High", U"caf\u00E9 \u00FC", "caf\xE9 \xFC", "caf\x8E \x9F", std::nullopt, "caf\xE9 \xFC"},
      {"WindowsOnly", U"\u20AC5 \u2030", "\x80" "5 \x89", "\xDB" "5 \xE4", std::nullopt, std::nullopt},
      {"MacRoman", U"\u03C0\u2260", std::nullopt, "\xB9\xAD", std::nullopt, std::nullopt},
      {"Bmp", U"\u65E5\u672C", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"Astral", U"a\U0001F600b", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  return contents;
}

// A host string and what every view must hold.
struct Case {
  std::string name;
  std::string source;
  uint32_t encoding;
  // Indexed by the kView constants. The wide views are kept as bytes too, so one string comparison
  // serves all of them: "ab" is 4 bytes in the UTF-16 slot and 8 in the UTF-32 slot.
  std::string views[kViewCount];  // raw bytes of each view, machine order
};

// The default answers "UTF32" for every code not listed, so a new source encoding needs its own
// line here, or its cases would get the same names as the UTF-32 ones.
std::string Name(uint32_t code) {
  switch (code) {
    case kREALTextEncodingMacRoman: return "MacRoman";
    case kREALTextEncodingUTF16: return "UTF16";
    case kREALTextEncodingLatin1: return "Latin1";
    case kREALTextEncodingWindows: return "Windows";
    case kREALTextEncodingASCII: return "ASCII";
    case kREALTextEncodingUnknown: return "NoEncoding";
    case kREALTextEncodingUTF8: return "UTF8";
    default: return "UTF32";
  }
}

// The cross product of contents and the source encodings that can hold them.
std::vector<Case> ContentCases() {
  // The seven contents give 38 cases: 8 each for Empty and Ascii, 7 for Latin1High (no ASCII
  // source), 5 for WindowsOnly, 4 for MacRoman and 3 each for Bmp and Astral, which only the
  // Unicode encodings can hold.
  std::vector<Case> cases;
  const uint32_t sources[] = {kREALTextEncodingMacRoman, kREALTextEncodingUTF16, kREALTextEncodingLatin1,
                              kREALTextEncodingWindows,  kREALTextEncodingASCII, kREALTextEncodingUnknown,
                              kREALTextEncodingUTF8,     kREALTextEncodingUTF32};
  for (const Content &c : Contents()) {
    for (uint32_t code : sources) {
      std::optional<std::string> source;
      switch (code) {
        case kREALTextEncodingMacRoman: source = c.macRoman; break;
        case kREALTextEncodingLatin1: source = c.latin1; break;
        case kREALTextEncodingUnknown: source = c.latin1; break;  // the library reads such bytes as Latin1
        case kREALTextEncodingWindows: source = c.windows; break;
        case kREALTextEncodingASCII: source = c.ascii; break;
        case kREALTextEncodingUTF8: source = Utf8(c.text); break;
        case kREALTextEncodingUTF16: source = Bytes(Utf16(c.text)); break;
        default: source = Bytes(c.text); break;
      }
      // Tests whether there is a value, not whether it is empty, so the Empty content passes with
      // a source of no bytes.
      if (!source) continue;
      // The name joins content and source, as in "Latin1HighFromWindows". The views start empty
      // and are filled by index below.
      Case k{std::string(c.name) + "From" + Name(code), *source, code, {}};
      // A charset that cannot hold the whole text expects nothing at all, not the part that fits:
      // the euro text has an ASCII "5" in it, yet its ASCII view is empty.
      k.views[kViewWindows] = c.windows.value_or("");
      k.views[kViewMacRoman] = c.macRoman.value_or("");
      k.views[kViewASCII] = c.ascii.value_or("");
      k.views[kViewUTF8] = Utf8(c.text);
      k.views[kViewLatin1] = c.latin1.value_or("");
      k.views[kViewUTF16] = Bytes(Utf16(c.text));
      k.views[kViewUTF32] = Bytes(c.text);
      cases.push_back(k);
    }
  }
  return cases;
}

// For cases whose views cannot be derived from one text, so each expected view is spelled out. The
// caller also gives the full name, since Name() is not used here.
Case Special(std::string name, std::string source, uint32_t encoding, std::string windows, std::string macRoman,
             std::string ascii, std::string utf8, std::string latin1, std::u16string utf16, std::u32string utf32) {
  // The inner list is positional and must follow the order of the kView constants; a changed order
  // there would compare views with the wrong expectations and still compile.
  return {std::move(name), std::move(source), encoding,
          {windows, macRoman, ascii, utf8, latin1, Bytes(utf16), Bytes(utf32)}};
}

// Byte-order marks, malformed input and lone surrogates.
std::vector<Case> SpecialCases() {
  // On a little-endian machine 0x4100 is stored as 00 41. Taken as it stands it is U+4100, which
  // is E4 84 80 in UTF-8 and appears so in that case's UTF-8 view; swapped it is 0x0041, the "A"
  // of its wide views.
  const std::string be16Bom = Bytes(std::u16string{0xFFFE, 0x4100, 0x4200});  // FE FF 00 41 00 42 read in order
  // The four single-byte views are empty in every row although most rows contain plain letters: a
  // mark or a malformed sequence that does not convert empties the whole view. The wide views
  // differ, as they keep what was decoded before the bad bytes.
  return {
      // The UTF-8 view keeps the host's bytes; the decoders drop the mark.
      Special("Utf8BomFromUTF8", "\xEF\xBB\xBF" "ab", kREALTextEncodingUTF8, "", "", "", "\xEF\xBB\xBF" "ab", "", u"ab",
              U"ab"),
      Special("Utf8MidBomFromUTF8", "a\xEF\xBB\xBF" "b", kREALTextEncodingUTF8, "", "", "", "a\xEF\xBB\xBF" "b", "",
              u"ab", U"ab"),
      // A machine-order mark is removed; the host converts through it.
      Special("Utf16BomFromUTF16", Bytes(std::u16string{0xFEFF, 'h', 'i'}), kREALTextEncodingUTF16, "", "", "",
              "\xEF\xBB\xBFhi", "", u"hi", U"hi"),
      // Reversed order: swapped, then the mark removed.
      Special("Utf16ReversedFromUTF16", be16Bom, kREALTextEncodingUTF16, "", "", "", "\xEF\xBF\xBE\xE4\x84\x80\xE4\x88\x80",
              "", u"AB", U"AB"),
      // A fixed-order code with its mark: converted by the host to machine order.
      Special("Utf32BigEndianBomFromUTF32BE", std::string("\0\0\xFE\xFF\0\0\0A", 8), kREALTextEncodingUTF32BE, "", "", "",
              "\xEF\xBB\xBF" "A", "", u"A", U"A"),
      Special("Utf16BothMarksFromUTF16", Bytes(std::u16string{0xFEFF, 0xFFFE, 'A'}), kREALTextEncodingUTF16, "", "",
              "", "\xEF\xBB\xBF\xEF\xBF\xBE" "A", "", u"A", U"A"),
      // Malformed UTF-8: the host refuses it, the decoders stop at it.
      Special("MalformedFromUTF8", "ab\xFF" "c", kREALTextEncodingUTF8, "", "", "", "ab\xFF" "c", "", u"ab", U"ab"),
      Special("TruncatedFromUTF8", "x\xE2\x82", kREALTextEncodingUTF8, "", "", "", "x\xE2\x82", "", u"x", U"x"),
      // A lone surrogate: no host conversion works, every view is empty.
      Special("LoneSurrogateFromUTF16", Bytes(std::u16string{'a', 0xD800}), kREALTextEncodingUTF16, "", "", "", "", "",
              u"", U""),
  };
}

// 38 content cases and 9 special ones make 47. The temporary vector that the loop runs over lives
// until the loop ends, so taking its elements by reference is valid.
std::vector<Case> AllCases() {
  std::vector<Case> all = ContentCases();
  for (Case &c : SpecialCases()) all.push_back(c);
  return all;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Joins the fixture of the plain tests below with a Case parameter, so both kinds of test run
// against the same host set-up.
class TextViews : public TextTest, public testing::WithParamInterface<Case> {};

// Lengths are counted in units, hence the factors 2 and 4. The length is always passed explicitly
// because wide text contains zero bytes. The getter and the length call are arguments of one
// constructor, whose evaluation order is unspecified, so they must agree whichever runs first.
std::string ViewBytes(rbText &t, int view) {
  switch (view) {
    case kViewWindows: return std::string(t.GetWindows(), size_t(t.LengthWindows()));
    case kViewMacRoman: return std::string(t.GetMacRoman(), size_t(t.LengthMacRoman()));
    case kViewASCII: return std::string(t.GetASCII(), size_t(t.LengthASCII()));
    case kViewUTF8: return std::string(t.GetUTF8(), size_t(t.LengthUTF8()));
    case kViewLatin1: return std::string(t.GetLatin1(), size_t(t.LengthLatin1()));
    case kViewUTF16: return std::string(reinterpret_cast<const char *>(t.GetUTF16()), size_t(t.LengthUTF16()) * 2);
    default: return std::string(reinterpret_cast<const char *>(t.GetUTF32()), size_t(t.LengthUTF32()) * 4);
  }
}

// The unit after the view's last one.
uint32_t Terminator(rbText &t, int view) {
  if (view == kViewUTF16) return t.GetUTF16()[t.LengthUTF16()];
  if (view == kViewUTF32) return uint32_t(t.GetUTF32()[t.LengthUTF32()]);
  // Reads the stored pointer and length directly and so converts nothing: a byte view must have
  // been read through its getter before. The unsigned cast keeps a high byte from turning into a
  // negative number.
  return static_cast<unsigned char>(static_cast<const char *>(t.data[view])[t.length[view]]);
}

// Same order as the kView constants; used only in failure messages.
const char *kViewNames[kViewCount] = {"Windows", "MacRoman", "ASCII", "UTF8", "Latin1", "UTF16", "UTF32"};

// Each view read first, in every order position: a view must not depend on
// which view was converted before it.
TEST_P(TextViews, EveryViewHoldsTheText) {
  const Case &c = GetParam();
  // Views are kept once converted, so each starting point needs a new string and a new rbText.
  // With first = 5 the order is UTF16, UTF32, then (5 + 2) % 7 = 0, Windows, and on to Latin1.
  for (int first = 0; first < kViewCount; ++first) {
    REALstring s = host.makeString(c.source, c.encoding);
    {
      // The inner block ends the rbText before the test gives up its own hold on the string.
      rbText t(s);
      for (int i = 0; i < kViewCount; ++i) {
        const int view = (first + i) % kViewCount;
        EXPECT_EQ(ViewBytes(t, view), c.views[view]) << kViewNames[view] << " view, first read " << kViewNames[first];
        EXPECT_EQ(Terminator(t, view), 0u) << kViewNames[view];
        // Even a view that could not be converted must hand out a pointer to a terminated empty
        // string, so callers need no null check on the plain getters.
        EXPECT_NE(t.data[view], nullptr);
      }
    }
    REALUnlockString(s);
  }
}

// The generator turns each case into its own test, named like
// Table/TextViews.EveryViewHoldsTheText/AsciiFromUTF8, so a single combination can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(Table, TextViews, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

REALstring Make(standin::Host &host, std::string_view bytes, uint32_t code) { return host.makeString(bytes, code); }

TEST_F(TextTest, ViewsAreConvertedOnceAndKept) {
  // The string's holder is declared before the rbText and is therefore destroyed after it; the
  // tests below keep this order.
  HostStringRef s(Make(host, "gr\xC3\xBC\xC3\x9F", kREALTextEncodingUTF8));
  rbText t(s.get());
  // The text has two letters that ASCII lacks, so this also covers an empty view: its pointer must
  // stay the same on the second read as well.
  const void *first[kViewCount] = {t.GetWindows(), t.GetMacRoman(), t.GetASCII(), t.GetUTF8(),
                                   t.GetLatin1(),  t.GetUTF16(),    t.GetUTF32()};
  const size_t records = host.live(standin::Kind::StringData);
  const void *again[kViewCount] = {t.GetWindows(), t.GetMacRoman(), t.GetASCII(), t.GetUTF8(),
                                   t.GetLatin1(),  t.GetUTF16(),    t.GetUTF32()};
  for (int v = 0; v < kViewCount; ++v) EXPECT_EQ(first[v], again[v]) << kViewNames[v];
  EXPECT_EQ(host.live(standin::Kind::StringData), records) << "no second host conversion";
  // A UTF-8 string serves its UTF-8 view from its own bytes.
  EXPECT_EQ(t.GetUTF8(), REALGetStringContents(s.get(), nullptr));
}

TEST_F(TextTest, AsciiOnlyTextSharesTheHostBytes) {
  HostStringRef s(Make(host, "plain", kREALTextEncodingLatin1));
  rbText t(s.get());
  // Construction alone does not look at the bytes of a Latin1 string; the first view read settles
  // the state, as the next lines show.
  EXPECT_EQ(t.getASCIIOnlyState(), kASCIICheckPending);
  const char *own = static_cast<const char *>(REALGetStringContents(s.get(), nullptr));
  EXPECT_EQ(t.GetLatin1(), own);
  EXPECT_EQ(t.getASCIIOnlyState(), kASCIIOnly);
  EXPECT_EQ(t.GetWindows(), own);
  EXPECT_EQ(t.GetMacRoman(), own);
  EXPECT_EQ(t.GetASCII(), own);
  EXPECT_EQ(t.GetUTF8(), own);
  // Counted before the wide views are read, so it speaks only for the five byte views, which can
  // all point at the same bytes because ASCII text looks alike in each of those encodings.
  EXPECT_EQ(host.live(standin::Kind::StringData), 0u) << "no host conversion for ASCII-only text";
  EXPECT_EQ(text_test::View16(t), u"plain");
  EXPECT_EQ(text_test::View32(t), U"plain");
}

TEST_F(TextTest, NonAsciiSingleByteTextIsConvertedPerView) {
  // Byte 0x80 is the euro sign U+20AC in the Windows charset, which becomes E2 82 AC in UTF-8. The
  // two views differ in content and so cannot share a pointer.
  HostStringRef s(Make(host, "\x80", kREALTextEncodingWindows));
  rbText t(s.get());
  EXPECT_STREQ(t.GetUTF8(), "\xE2\x82\xAC");
  EXPECT_EQ(t.getASCIIOnlyState(), kASCIINot);
  EXPECT_NE(static_cast<const void *>(t.GetWindows()), static_cast<const void *>(t.GetUTF8()));
}

TEST_F(TextTest, Utf16TextIsNeverTestedForAscii) {
  HostStringRef s(Make(host, Bytes(std::u16string(u"ab")), kREALTextEncodingUTF16));
  rbText t(s.get());
  // The letters are ASCII, yet the state says not: it tells whether the byte views may share the
  // host's bytes, and UTF-16 bytes cannot serve as any of them. The ASCII view is therefore
  // converted, and reading it leaves the state alone.
  EXPECT_EQ(t.getASCIIOnlyState(), kASCIINot);
  EXPECT_STREQ(t.GetASCII(), "ab");
  EXPECT_EQ(t.getASCIIOnlyState(), kASCIINot);
}

// Unlike a string without an encoding, a nil string reports ASCII, and its state is settled from
// the start. The plain getters give a terminated empty text while the Nil ones give null.
TEST_F(TextTest, NilStringIsAnEmptyAsciiText) {
  rbText t(nullptr);
  EXPECT_EQ(t.getEncoding(), kREALTextEncodingASCII);
  EXPECT_EQ(t.getASCIIOnlyState(), kASCIIOnly);
  EXPECT_STREQ(t.GetUTF8(), "");
  EXPECT_EQ(t.GetUTF8Nil(), nullptr);
  EXPECT_EQ(t.LengthUTF8(), 0);
  EXPECT_EQ(t.GetUTF16()[0], 0);
  EXPECT_EQ(t.GetUTF32Nil(), nullptr);
  EXPECT_EQ(GetPassword(t), nullptr);
}

TEST_F(TextTest, NilAccessorsAnswerNullOnlyWhenEmpty) {
  HostStringRef empty(Make(host, "", kREALTextEncodingWindows));
  HostStringRef word(Make(host, "pw", kREALTextEncodingWindows));
  rbText e(empty.get()), w(word.get());
  // GetPassword follows the Nil accessors: an empty string counts as no password, even though the
  // host string itself exists.
  EXPECT_EQ(GetPassword(e), nullptr);
  EXPECT_STREQ(GetPassword(w), "pw");
  EXPECT_STREQ(e.GetWindows(), "");
  EXPECT_EQ(w.GetUTF16Nil(), w.GetUTF16());
}

TEST_F(TextTest, TextWithoutEncodingKeepsAsciiAndRebuildsTheRestAsLatin1) {
  HostStringRef ascii(Make(host, "abc", kREALTextEncodingUnknown));
  HostStringRef high(Make(host, "caf\xE9", kREALTextEncodingUnknown));
  rbText a(ascii.get());
  EXPECT_EQ(a.getEncoding(), kREALTextEncodingUnknown);
  // Settled at construction, in contrast to the Latin1 string above that stays pending: whether
  // the bytes are ASCII decides at once if the string can be kept or has to be rebuilt.
  EXPECT_EQ(a.getASCIIOnlyState(), kASCIIOnly);
  EXPECT_EQ(a.GetText(), ascii.get());
  rbText h(high.get());
  EXPECT_EQ(h.getEncoding(), kREALTextEncodingLatin1);
  EXPECT_EQ(h.getASCIIOnlyState(), kASCIINot);
  // The text now holds a different host string, so code that compares GetText() with the string
  // passed in cannot expect them to match for such input.
  EXPECT_NE(h.GetText(), high.get());
  EXPECT_STREQ(h.GetUTF8(), "caf\xC3\xA9");
  EXPECT_FALSE(h.hasFailed());
}

TEST_F(TextTest, TextWithoutEncodingWhoseRebuildFails) {
  standin::HostConfig config;
  // Takes away the host entry needed to make the Latin1 string, so the constructor ends up holding
  // no string at all.
  config.removed = {"REALBuildStringWithEncoding"};
  Restart(config, true);
  HostStringRef high(Make(host, "caf\xE9", kREALTextEncodingUnknown));
  std::vector<std::string> lines = zkv_test::LogLines([&] {
    rbText t(high.get());
    EXPECT_TRUE(t.hasFailed());
    EXPECT_EQ(t.GetText(), nullptr);
    // Checked while the rbText is still alive: the one remaining reference is the test's own.
    EXPECT_EQ(host.refCount(high.get()), 1) << "the first string is let go";
    EXPECT_STREQ(t.GetUTF8(), "");
    EXPECT_EQ(t.LengthLatin1(), 0);
    EXPECT_EQ(t.LengthUTF32(), 0);
  });
  // Exactly one line, although views are read after the failure: reading from a failed text logs
  // nothing more.
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: REALBuildUnicodeString failed"));
}

// Counts the host's hand-outs of a string's own bytes.
int gContentReads = 0;
void *CountingGetCString(REALstring s) {
  ++gContentReads;
  // Passes the call on to the real entry, so the code under test gets the usual answer and only
  // the count is added.
  return text_test::RealEntry<void *(*)(REALstring)>("StringGetCString")(s);
}

TEST_F(TextTest, AsciiMarkingReadsTheBytesOnce) {
  RestartWithSpies({{"StringGetCString", reinterpret_cast<void *>(&CountingGetCString)}});
  HostStringRef s(Make(host, "plain", kREALTextEncodingWindows));
  rbText t(s.get());
  // Reset after construction, so only reads made by the getters are counted.
  gContentReads = 0;
  const char *shared = t.GetWindows();
  EXPECT_EQ(t.GetMacRoman(), shared);
  EXPECT_EQ(t.GetASCII(), shared);
  EXPECT_EQ(t.GetUTF8(), shared);
  EXPECT_EQ(t.GetLatin1(), shared);
  EXPECT_EQ(t.LengthLatin1(), 5);
  EXPECT_EQ(gContentReads, 1) << "one read for the test and all five views";
}

// The UTF-8 view of a UTF-8 text borrows the host's bytes at construction;
// the ASCII test and the five shared views use those, not reads of their own.
TEST_F(TextTest, AsciiUtf8TextAsksTheHostForItsBytesThreeTimes) {
  RestartWithSpies({{"StringGetCString", reinterpret_cast<void *>(&CountingGetCString)}});
  HostStringRef s(Make(host, "plain words", kREALTextEncodingUTF8));
  // Reset before construction this time, so the constructor's read is included. The total expected
  // at the end is one, covering both wide views too.
  gContentReads = 0;
  rbText t(s.get());
  const char *shared = t.GetWindows();
  EXPECT_EQ(t.GetLatin1(), shared);
  EXPECT_EQ(t.GetUTF8(), shared);
  EXPECT_EQ(text_test::View16(t), u"plain words");
  EXPECT_EQ(text_test::View32(t), U"plain words");
  EXPECT_EQ(gContentReads, 1) << "the construction's read serves every view";
}

// A view's block has room for a unit per byte of the text it came from
// (UTF-8 or UTF-16); its readers find zero after its own units, as in a
// cleared block, though the decoders write ahead of what they count and
// the blocks now come uncleared. Allocations here are filled with garbage.
TEST_F(TextTest, WideViewsAreZeroAfterTheirUnits) {
  struct Perturbed {
    // With glibc, a nonzero M_PERTURB fills newly allocated blocks with the complement of the
    // value, here 0x5A, so a unit that nobody wrote shows up as nonzero.
    Perturbed() { mallopt(M_PERTURB, 0xA5); }
    // Runs on every way out, including the early return of a failed ASSERT, so later tests get
    // ordinary allocations again.
    ~Perturbed() { mallopt(M_PERTURB, 0); }
  } perturbed;
  // The texts differ in UTF-8 width: one byte per character, three bytes, two bytes mixed with
  // ASCII, and a mix with four-byte characters that take two UTF-16 units each.
  const std::u32string texts[] = {U"plain ASCII that is long enough to take the wide steps, and more of it",
                                  U"\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57",
                                  U"\u0441\u043B\u043E\u0432\u043E \u0438 \u0435\u0449\u0451 "
                                  U"\u0441\u043B\u043E\u0432\u043E, \u0438 \u0434\u0440\u0443\u0433\u043E\u0435",
                                  U"a \U0001F600 b \U0001F601\U0001F602 c \u2019d\u00E9 e"};
  for (const std::u32string &text : texts) {
    const std::string utf8 = Utf8(text);
    SCOPED_TRACE(utf8);
    for (uint32_t encoding : {kREALTextEncodingUTF8, kREALTextEncodingUTF16}) {
      HostStringRef s(encoding == kREALTextEncodingUTF8 ? Make(host, utf8, encoding)
                                                        : Make(host, Bytes(Utf16(text)), encoding));
      // The twelve Han characters take 36 bytes in UTF-8 but 12 UTF-16 units, so from UTF-8 the
      // units 12 to 36 must all be zero. From UTF-16 the room is 12 and only the terminator is
      // left to check. The loops use <= to include that last slot.
      const size_t room = encoding == kREALTextEncodingUTF8 ? utf8.size() : Utf16(text).size();
      rbText t(s.get());
      const uint16_t *units16 = t.GetUTF16();
      for (size_t k = static_cast<size_t>(t.LengthUTF16()); k <= room; ++k)
        ASSERT_EQ(units16[k], 0) << "UTF-16 unit " << k << " of " << room << ", encoding " << encoding;
      const rbUTF32Unit *units32 = t.GetUTF32();
      for (size_t k = static_cast<size_t>(t.LengthUTF32()); k <= room; ++k)
        ASSERT_EQ(static_cast<uint32_t>(units32[k]), 0u) << "UTF-32 unit " << k << " of " << room << ", encoding " << encoding;
    }
  }
}

TEST_F(TextTest, Utf32FallsBackToUtf16WhenTheHostCannot) {
  standin::HostConfig config;
  // Only the direct conversion to UTF-32 is refused. The view is then made from the UTF-16 one,
  // and since that works the text does not count as failed.
  config.failStringData = {kREALTextEncodingUTF32};
  Restart(config, true);
  HostStringRef s(Make(host, "\xE9\xE8", kREALTextEncodingLatin1));
  std::vector<std::string> lines = zkv_test::LogLines([&] {
    rbText t(s.get());
    EXPECT_EQ(text_test::View32(t), U"\u00E9\u00E8");
    EXPECT_FALSE(t.hasFailed());
  });
  EXPECT_THAT(lines, testing::Contains("ZKV Debug: REALGetStringData failed."));
  EXPECT_THAT(lines, testing::Contains("ZKV Debug: Try UTF16 to UTF32 conversion..."));
}

TEST_F(TextTest, FailedHostConversionLeavesThatViewEmpty) {
  standin::HostConfig config;
  config.failStringData = {kREALTextEncodingWindows};
  Restart(config);
  HostStringRef s(Make(host, "\xE9", kREALTextEncodingLatin1));
  rbText t(s.get());
  EXPECT_STREQ(t.GetWindows(), "");
  EXPECT_EQ(t.GetWindowsNil(), nullptr);
  // The failure flag belongs to the whole text, not to one view: it is set although the MacRoman
  // view read next is converted normally.
  EXPECT_TRUE(t.hasFailed());
  EXPECT_STREQ(t.GetMacRoman(), "\x8E");
}

TEST_F(TextTest, CopyGivesTheSameTextInEveryView) {
  const std::pair<std::string, uint32_t> sources[] = {
      {"same", kREALTextEncodingLatin1},  // ASCII only once read
      {"\xC3\xA9t\xC3\xA9", kREALTextEncodingUTF8},
      {"x\xE9", kREALTextEncodingUnknown},
  };
  for (const auto &[bytes, code] : sources) {
    HostStringRef s(Make(host, bytes, code));
    rbText original(s.get());
    original.GetUTF16();  // settles the ASCII-only state first
    rbText copy(original);
    // Compared before any view of the copy is read, so construction alone has to leave the copy in
    // the matching state.
    EXPECT_EQ(copy.getASCIIOnlyState(), original.getASCIIOnlyState());
    EXPECT_STREQ(copy.GetWindows(), original.GetWindows());
    EXPECT_STREQ(copy.GetMacRoman(), original.GetMacRoman());
    EXPECT_STREQ(copy.GetASCII(), original.GetASCII());
    EXPECT_STREQ(copy.GetUTF8(), original.GetUTF8());
    EXPECT_STREQ(copy.GetLatin1(), original.GetLatin1());
    EXPECT_EQ(text_test::View16(copy), text_test::View16(original));
    EXPECT_EQ(text_test::View32(copy), text_test::View32(original));
  }
}

// Copying must cope with there being no host string to hold: the copy ends up the same as a text
// made from nil.
TEST_F(TextTest, CopyOfANilTextIsEmpty) {
  rbText none(nullptr);
  rbText copy(none);
  EXPECT_EQ(copy.GetText(), nullptr);
  EXPECT_EQ(copy.getEncoding(), kREALTextEncodingASCII);
  EXPECT_EQ(copy.getASCIIOnlyState(), kASCIIOnly);
  EXPECT_STREQ(copy.GetUTF8(), "");
  EXPECT_EQ(copy.GetWindowsNil(), nullptr);
  EXPECT_EQ(copy.LengthUTF16(), 0);
  EXPECT_EQ(copy.GetUTF32()[0], 0);
}

TEST_F(TextTest, AssignmentReleasesTheOldTextAndClearsTheChainLink) {
  HostStringRef a(Make(host, "first", kREALTextEncodingUTF8));
  HostStringRef b(Make(host, "\xC3\xA9", kREALTextEncodingUTF8));
  rbText link(nullptr);
  rbText t(a.get()), u(b.get());
  t.SetNext(&link);
  // Makes a wide view of the old text first. If assignment kept it, the comparison below would
  // find "first" where it expects the new letter.
  t.GetUTF32();
  t = u;
  EXPECT_EQ(host.refCount(a.get()), 1) << "the old string was unlocked";
  EXPECT_EQ(t.GetText(), b.get());
  EXPECT_EQ(text_test::View32(t), U"\u00E9");
  EXPECT_EQ(t.GetNext(), nullptr);
  // Self-assignment does nothing: the views and the link stay.
  t.SetNext(&link);
  // The pointer is compared as well as the content, so releasing and rebuilding the view during
  // self-assignment would not go unnoticed.
  const char *utf8 = t.GetUTF8();
  rbText &self = t;
  t = self;
  EXPECT_EQ(t.GetUTF8(), utf8);
  EXPECT_STREQ(t.GetUTF8(), "\xC3\xA9");
  EXPECT_EQ(t.GetNext(), &link);
}

TEST_F(TextTest, ChainsAreFreedWhole) {
  setDebugging(1);
  HostStringRef s(Make(host, "abc", kREALTextEncodingUTF8));
  rbText *head = nullptr;
  for (int i = 0; i < 3; ++i) AddTextChain(head, NewText(s.get()));
  // One reference is the test's own and each of the three chained texts holds another.
  EXPECT_EQ(host.refCount(s.get()), 4);
  int count = 0;
  for (rbText *t = head; t; t = t->GetNext()) ++count;
  EXPECT_EQ(count, 3);
  // The head already has a successor, so this link is refused with a warning. Had it been stored,
  // the other two texts would have been cut off and the count after freeing could not return to 1.
  std::vector<std::string> lines = zkv_test::LogLines([&] { head->SetNext(head); });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: Warning: Next already set!"));
  FreeTextChain(head);
  EXPECT_EQ(host.refCount(s.get()), 1);
}

// The host never hands out reversed UTF-32, so the swap is driven directly.
TEST_F(TextTest, SwapReversesEveryUnitOfTheView) {
  // Byte-swapped forms of U+FEFF, U+0041 and U+1F600; for instance 0x00F60100 reversed is
  // 0x0001F600. The mark is still there afterwards, since this step only swaps and does not remove
  // it.
  const uint32_t reversed[] = {0xFFFE0000u, 0x41000000u, 0x00F60100u, 0};
  rbUTF32Unit units[4];
  memcpy(units, reversed, sizeof units);
  rbText t(nullptr);
  // The view is put in place by hand, with data and length set but not buffer. Afterwards buffer
  // and data must be the same pointer.
  t.data[kViewUTF32] = units;
  t.length[kViewUTF32] = 3;
  t.ConvertUTF32_SwapLittleEndian();
  EXPECT_EQ(text_test::View32(t), (std::u32string{0xFEFF, 0x41, 0x1F600}));
  EXPECT_EQ(t.GetUTF32()[3], 0);
  EXPECT_EQ(t.buffer[kViewUTF32], t.data[kViewUTF32]);
}

TEST_F(TextTest, DamagedCheckWordIsReportedAndEverythingStillReleased) {
  setDebugging(1);
  HostStringRef s(Make(host, "\xC3\xA9", kREALTextEncodingUTF8));
  std::vector<std::string> lines = zkv_test::LogLines([&] {
    rbText t(s.get());
    t.GetUTF32();
    t.GetWindows();
    // Changed last, so the destructor at the end of this lambda is what finds and reports it,
    // while log lines are still being collected. The views and the string reference must be
    // released all the same.
    t.check1 = 7;
  });
  EXPECT_THAT(lines, testing::Contains("ZKV Debug: Check1 in rbText invalid 7"));
  EXPECT_EQ(host.refCount(s.get()), 1);
}

}  // namespace
