// Path copies from path strings and folder items: units, terminator, the
// release of the folder item's path string, and the zero-unit fault.
#include <cerrno>
#include <cstdio>

#include "PathsTestSupport.h"
#include "mymemory.h"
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

}  // namespace
}  // namespace paths_test
