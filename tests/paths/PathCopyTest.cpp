// Path copies from path strings and folder items: units, terminator, the
// release of the folder item's path string, and the zero-unit fault.
#include <cerrno>
#include <cstdio>

#include "PathsTestSupport.h"
#include "REALtextEncodings.h"
#include "mymemory.h"
#include "rbFileStream.h"
#include "rbPath.h"
#include "rbcfileutil.h"

namespace paths_test {
namespace {

using zkv_test::LogLines;

// The copy holds the expected units and then at least eight zero bytes.
template <typename Unit, typename Char>
void ExpectCopy(Unit *copy, const std::basic_string<Char> &expected) {
  ASSERT_NE(copy, nullptr);
  fmFreeMemoryLater release(copy);
  std::basic_string<Char> got;
  for (size_t i = 0; i < expected.size(); ++i) got += static_cast<Char>(copy[i]);
  EXPECT_EQ(got, expected);
  const unsigned char *tail = reinterpret_cast<const unsigned char *>(copy + expected.size());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tail[i], 0) << "terminator byte " << i;
}

class PathCopyTest : public PathsTest, public testing::WithParamInterface<Name> {};

TEST_P(PathCopyTest, EveryFormFromStringAndFolderItemNamesTheFile) {
  const Name &name = GetParam();
  const std::string file = dir.Write(name.utf8, "x");
  const std::string prefix = dir.path() + "/";
  const std::string utf8 = prefix + name.utf8;
  const std::u16string utf16 = Widen<char16_t>(prefix) + name.utf16;
  const std::u32string utf32 = Widen<char32_t>(prefix) + name.utf32;

  HostStringRef path(Utf8String(file));
  HostObjectRef item(host.makeFolderItem(file));
  auto *folderItem = static_cast<REALfolderItem>(item.get());

  ExpectCopy(UnixFilePathUTF8(path.get()), utf8);
  ExpectCopy(UnixFilePathUTF8(folderItem), utf8);
  ExpectCopy(UnixFilePathUTF16(path.get()), utf16);
  ExpectCopy(UnixFilePathUTF16(folderItem), utf16);
  ExpectCopy(UnixFilePathUTF32(path.get()), utf32);
  ExpectCopy(UnixFilePathUTF32(folderItem), utf32);
  ExpectCopy(UnixFilePathWChar(path.get()), utf32);
  ExpectCopy(UnixFilePathWChar(folderItem), utf32);

  // The UTF-8 copy is what the C library needs to find the file.
  char *native = UnixFilePathUTF8(folderItem);
  fmFreeMemoryLater release(native);
  FILE *f = std::fopen(native, "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PathCopyTest, testing::ValuesIn(Names()),
                         [](const testing::TestParamInfo<Name> &info) { return std::string(info.param.label); });

TEST_F(PathsTest, PathCopiesOfNilAreNullAndSilent) {
  setDebugging(1);
  auto lines = LogLines([] {
    EXPECT_EQ(UnixFilePathUTF8(REALstring(nullptr)), nullptr);
    EXPECT_EQ(UnixFilePathUTF8(REALfolderItem(nullptr)), nullptr);
    EXPECT_EQ(UnixFilePathUTF16(REALstring(nullptr)), nullptr);
    EXPECT_EQ(UnixFilePathUTF16(REALfolderItem(nullptr)), nullptr);
    EXPECT_EQ(UnixFilePathUTF32(REALstring(nullptr)), nullptr);
    EXPECT_EQ(UnixFilePathWChar(REALfolderItem(nullptr)), nullptr);
  });
  EXPECT_THAT(lines, testing::IsEmpty());
}

TEST_F(PathsTest, EmptyPathStringGivesAnEmptyCopy) {
  HostStringRef empty(Utf8String(""));
  ExpectCopy(UnixFilePathUTF8(empty.get()), std::string());
  ExpectCopy(UnixFilePathUTF16(empty.get()), std::u16string());
}

// A conversion the host cannot make leaves an empty view: that is no path,
// not the empty path.
TEST_F(PathsTest, PathThatCannotBeConvertedGivesNullNotAnEmptyPath) {
  standin::HostConfig config;
  config.failStringData = {kREALTextEncodingUTF8,    kREALTextEncodingUTF16,   kREALTextEncodingUTF32,
                           kREALTextEncodingUTF16LE, kREALTextEncodingUTF16BE, kREALTextEncodingUTF32LE,
                           kREALTextEncodingUTF32BE};
  Restart(config);
  HostStringRef path(host.makeString("/tmp/caf\xE9", kREALTextEncodingWindows));
  EXPECT_EQ(UnixFilePathUTF8(path.get()), nullptr);
  EXPECT_EQ(UnixFilePathUTF16(path.get()), nullptr);
  EXPECT_EQ(UnixFilePathUTF32(path.get()), nullptr);
  EXPECT_EQ(OpenCFILEwrite(path.get(), -1), nullptr);
}

// "secret\0.txt" passes a check for ".txt", but every C call given its copy
// stops at the zero and opens "secret".
TEST_F(PathsTest, PathWithZeroByteNamesNoFile) {
  const std::string secret = dir.Write("secret", "the secret");
  const std::string disguised = secret + std::string("\0.txt", 5);
  HostStringRef path(Utf8String(disguised));
  HostObjectRef item(host.makeFolderItem(disguised));
  auto *folderItem = static_cast<REALfolderItem>(item.get());

  setDebugging(1);
  auto lines = LogLines([&] {
    EXPECT_EQ(UnixFilePathUTF8(path.get()), nullptr);
    EXPECT_EQ(UnixFilePathUTF16(path.get()), nullptr);
    EXPECT_EQ(UnixFilePathUTF32(folderItem), nullptr);
    EXPECT_EQ(OpenCFILEread(path.get(), -1), nullptr);
    EXPECT_EQ(OpenCFILEread(folderItem, -1), nullptr);
    EXPECT_EQ(OpenCFILEwrite(path.get(), -1), nullptr);
  });
  EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("Path holds a zero character")));
  EXPECT_EQ(ReadFile(secret), "the secret") << "the write stream must not have truncated the other file";
}

// A path whose bytes are not valid in its encoding. The UTF-8 copy keeps
// the bytes and so names the file; the wide copies come from a decoder that
// stops at the first bad sequence, and the units before it name another
// file (ab\xFFc.txt would become ab). Such a copy is refused like a zero
// character.
struct BadSequenceCase {
  const char *label;
  std::string name;
  uint32_t encoding;
};
void PrintTo(const BadSequenceCase &c, std::ostream *os) { *os << c.label; }

// The units of a copy that should not exist, for the failure message.
template <typename Unit> std::string Units(const Unit *copy) {
  if (!copy) return "none";
  std::string text;
  int64_t n = 0;
  for (; copy[n]; ++n) text += copy[n] < 0x80 ? std::string(1, static_cast<char>(copy[n])) : "\\u" + std::to_string(copy[n]);
  FreeMemoryNow(const_cast<Unit *>(copy));
  return std::to_string(n) + " units \"" + text + "\"";
}

class BadSequenceTest : public PathsTest, public testing::WithParamInterface<BadSequenceCase> {};

TEST_P(BadSequenceTest, WideCopiesAreRefusedTheUTF8CopyNamesTheFile) {
  const BadSequenceCase &c = GetParam();
  const std::string file = dir.Write(c.name, "x");
  HostStringRef path(host.makeString(file, c.encoding));
  HostObjectRef item(host.makeFolderItem(file));
  auto *folderItem = static_cast<REALfolderItem>(item.get());

  char *utf8 = UnixFilePathUTF8(path.get());
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(std::string(utf8), file) << "the UTF-8 copy has " << std::strlen(utf8) << " bytes";
  FreeMemoryNow(utf8);

  setDebugging(1);
  auto lines = LogLines([&] {
    EXPECT_EQ(Units(UnixFilePathUTF16(path.get())), "none") << "UTF-16 copy of the string";
    EXPECT_EQ(Units(UnixFilePathUTF16(folderItem)), "none") << "UTF-16 copy of the folder item";
    EXPECT_EQ(Units(UnixFilePathUTF32(path.get())), "none") << "UTF-32 copy of the string";
    EXPECT_EQ(Units(UnixFilePathUTF32(folderItem)), "none") << "UTF-32 copy of the folder item";
    EXPECT_EQ(Units(UnixFilePathWChar(path.get())), "none") << "wchar_t copy of the string";
    rbPath object(path.get());
    EXPECT_EQ(object.GetUTF16(), nullptr);
    EXPECT_EQ(object.GetUTF32(), nullptr);
    EXPECT_EQ(object.LengthWChar(), 0);
    EXPECT_STREQ(object.GetUnixPath(), file.c_str());
  });
  setDebugging(0);
  EXPECT_THAT(lines, testing::Contains("ZKV Debug: Path is not valid in its encoding; refused."));
  EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("zero character"))));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BadSequenceTest,
    testing::Values(BadSequenceCase{"InvalidByteInUTF8", "ab\xFF" "c.txt", kREALTextEncodingUTF8},
                    BadSequenceCase{"Latin1ByteTaggedASCII", "caf\xE9", kREALTextEncodingASCII},
                    BadSequenceCase{"TruncatedSequenceAtTheEnd", "ab\xE6\x97", kREALTextEncodingUTF8},
                    BadSequenceCase{"EncodedSurrogate", "x\xED\xA0\x80y.txt", kREALTextEncodingUTF8},
                    BadSequenceCase{"OverlongSlash", "a\xC0\xAF" "b", kREALTextEncodingUTF8}),
    [](const testing::TestParamInfo<BadSequenceCase> &info) { return std::string(info.param.label); });

}  // namespace
}  // namespace paths_test
