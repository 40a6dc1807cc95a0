// Stream openers on real files: read, write (truncates) and append, through
// path strings and folder items, and their failures.
#include <stdio_ext.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "PathsTestSupport.h"
#include "rbFileStream.h"

namespace paths_test {
namespace {

using zkv_test::LogLines;

// Reads from the stream's current position until fread returns 0, appending just the n bytes each
// pass delivered, so a short last chunk adds no stale buffer contents. "old contents" arrives as
// one pass of 12 bytes, then 0 ends the loop. The stream stays open, so the caller closes it.
std::string ReadAll(FILE *f) {
  std::string out;
  char buffer[64];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
  return out;
}

// Runs once per Name: utf8 goes into the file names, label into the test name.
class StreamTest : public PathsTest, public testing::WithParamInterface<Name> {};

// The steps depend on each other: the reads need the original text, the write replaces it, and the
// appends build on what the write left.
TEST_P(StreamTest, ReadWriteAppendThroughStringAndFolderItem) {
  const std::string file = dir.Write(GetParam().utf8, "old contents");
  HostStringRef path(Utf8String(file));
  HostObjectRef item(host.makeFolderItem(file));
  auto *folderItem = static_cast<REALfolderItem>(item.get());

  // Zero, a positive size and a negative one must all open the file and give the same text.
  for (int64_t bufferSize : {int64_t(0), int64_t(4096), int64_t(-1)}) {
    SCOPED_TRACE(bufferSize);
    FILE *f = OpenCFILEread(path.get(), bufferSize);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "old contents");
    std::fclose(f);
    f = OpenCFILEread(folderItem, bufferSize);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "old contents");
    std::fclose(f);
  }

  FILE *w = OpenCFILEwrite(folderItem, 4096);
  ASSERT_NE(w, nullptr);
  std::fputs("new", w);
  // Closing flushes the buffered text to the file; ReadFile before this could still find it empty.
  std::fclose(w);
  EXPECT_EQ(ReadFile(file), "new") << "writing truncates";

  // Each append opens the file afresh and adds at its end: "new", then " and more" through the
  // path, then "!" through the item.
  FILE *a = OpenCFILEappend(path.get(), 0);
  ASSERT_NE(a, nullptr);
  std::fputs(" and more", a);
  std::fclose(a);
  a = OpenCFILEappend(folderItem, -1);
  ASSERT_NE(a, nullptr);
  std::fputs("!", a);
  std::fclose(a);
  EXPECT_EQ(ReadFile(file), "new and more!");

  // The prefix makes a name not used so far, so this open has to create the file. Nothing is
  // written, which leaves it empty.
  const std::string created = dir.File(std::string("new ") + GetParam().utf8);
  HostStringRef createdPath(Utf8String(created));
  w = OpenCFILEwrite(createdPath.get(), 0);
  ASSERT_NE(w, nullptr);
  std::fclose(w);
  EXPECT_EQ(ReadFile(created), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, StreamTest, testing::ValuesIn(Names()),
                         [](const testing::TestParamInfo<Name> &info) { return std::string(info.param.label); });

// glibc does not use setvbuf's size when it is given no buffer: every
// stream, whatever size was asked for, has a buffer of the file's preferred
// block size, as one left at the default buffering has after its first read.
TEST_F(PathsTest, GlibcGivesEveryStreamTheFilesBlockSizeWhateverSizeWasAsked) {
  // 3 << 20 is 3145728 bytes, more than the largest buffer size asked for below.
  const std::string file = dir.Write("three-mebibytes.bin", std::string(3 << 20, 'z'));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  const size_t blockSize = st.st_blksize > 0 ? static_cast<size_t>(st.st_blksize) : size_t(BUFSIZ);
  HostStringRef path(Utf8String(file));
  HostObjectRef item(host.makeFolderItem(file));
  for (int64_t size : {int64_t(-1), int64_t(0), int64_t(100), int64_t(4096), int64_t(65536), int64_t(1048576)}) {
    SCOPED_TRACE(size);
    // The append stream adds one 'z' per size, so the file still holds nothing but that letter for
    // the next read.
    for (FILE *f : {OpenCFILEread(path.get(), size), OpenCFILEappend(static_cast<REALfolderItem>(item.get()), size)}) {
      ASSERT_NE(f, nullptr);
      char byte = 0;
      // glibc allocates the buffer at the first transfer, so one byte must go in or out before the
      // size is queried. A stream that yields no byte is written to instead.
      if (std::fread(&byte, 1, 1, f) == 1) EXPECT_EQ(byte, 'z');
      else std::fputc('z', f);
      EXPECT_EQ(__fbufsize(f), blockSize);
      std::fclose(f);
    }
  }
}

TEST_F(PathsTest, MissingFileGivesNullWithErrnoAndTheNullResultLine) {
  HostStringRef path(Utf8String(dir.File("missing.txt")));
  setDebugging(1);
  // A non-null start value shows that the null checked below came from the opener.
  FILE *f = reinterpret_cast<FILE *>(1);
  int error = 0;
  auto lines = LogLines([&] {
    // errno is cleared first and copied straight after the open, because later calls may change
    // it.
    errno = 0;
    f = OpenCFILEread(path.get(), 0);
    error = errno;
  });
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(error, ENOENT);
  char expected[64];
  // The null pointer is formatted by the C library too, as its %p text differs between libraries.
  std::snprintf(expected, sizeof expected, "result %p", static_cast<void *>(nullptr));
  EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith(expected)));
}

TEST_F(PathsTest, OpenedStreamIsTracedWithItsAddress) {
  HostStringRef path(Utf8String(dir.Write("here.txt", "x")));
  setDebugging(1);
  FILE *f = nullptr;
  auto lines = LogLines([&] { f = OpenCFILEread(path.get(), -1); });
  ASSERT_NE(f, nullptr);
  char expected[64];
  // The address is turned into text while the stream is open; after fclose the pointer's value may
  // no longer be used.
  std::snprintf(expected, sizeof expected, "result %p", static_cast<void *>(f));
  std::fclose(f);
  EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith(expected)));
}

TEST_F(PathsTest, NilArgumentsGiveNullWithTheirTrace) {
  setDebugging(1);
  auto lines = LogLines([] {
    // The cast on nullptr picks the overload, which a bare nullptr would leave ambiguous.
    EXPECT_EQ(OpenCFILEread(REALfolderItem(nullptr), 0), nullptr);
    EXPECT_EQ(OpenCFILEwrite(REALfolderItem(nullptr), 0), nullptr);
    EXPECT_EQ(OpenCFILEappend(REALfolderItem(nullptr), 0), nullptr);
    EXPECT_EQ(OpenCFILEread(REALstring(nullptr), 0), nullptr);
    EXPECT_EQ(OpenCFILEwrite(REALstring(nullptr), 0), nullptr);
    EXPECT_EQ(OpenCFILEappend(REALstring(nullptr), 0), nullptr);
  });
  const auto item = testing::EndsWith("folderitem is nil");
  const auto path = testing::EndsWith("Path is nil");
  // Six calls must leave exactly six lines in call order, three for items and then three for
  // paths.
  EXPECT_THAT(lines, testing::ElementsAre(item, item, item, path, path, path));
}

}  // namespace
}  // namespace paths_test
