// The buffer-size rule of the stream openers, seen through the setvbuf
// calls they make (glibc's __fbufsize cannot show it: without a caller's
// buffer it reports its own size whatever was asked), and path copies,
// streams and path objects when no memory can be had.
#include <cstdio>

#include "FailingCalloc.h"
#include "PathsTestSupport.h"
#include "mymemory.h"
#include "rbPath.h"
#include "rbFileStream.h"
#include "rbcfileutil.h"

namespace {

// Calls to setvbuf are recorded on their way to the C library, and chosen calloc calls are made to
// fail, so stream opening and path copying can be judged by what they ask of the library.
// __wrap_setvbuf appends to the list that the tests read through SetvbufCalls, then forwards to
// the real function. WrapTest clears that list before each test and disarms the calloc failure
// afterwards, because both are state that outlives a test.
struct SetvbufCall {
  FILE *stream;
  char *buffer;
  int mode;
  size_t size;
};

// The static is built on first use, so a call made during static initialization still finds a
// constructed list.
std::vector<SetvbufCall> &SetvbufCalls() {
  static std::vector<SetvbufCall> calls;
  return calls;
}

}  // namespace

// These names follow the linker's --wrap option: calls to setvbuf resolve to __wrap_setvbuf, and
// __real_setvbuf reaches the library's function. C linkage keeps the names unmangled so that the
// linker can match them.
extern "C" int __real_setvbuf(FILE *stream, char *buffer, int mode, size_t size);
extern "C" int __wrap_setvbuf(FILE *stream, char *buffer, int mode, size_t size) {
  SetvbufCalls().push_back({stream, buffer, mode, size});
  return __real_setvbuf(stream, buffer, mode, size);
}

namespace paths_test {
namespace {

using zkv_test::FailCallocCall;
using zkv_test::CallocFailurePending;

class WrapTest : public PathsTest {
 protected:
  void SetUp() override {
    PathsTest::SetUp();
    // Cleared after the base set-up, so a call made there does not count as the test's own.
    SetvbufCalls().clear();
  }
  void TearDown() override {
    // Disarmed before the base tear-down, so that a failure still pending cannot hit an allocation
    // made there.
    FailCallocCall(0);
    PathsTest::TearDown();
  }
};

enum class Opener { Read, Write, Append };
struct BufferCase {
  const char *label;
  Opener opener;
  bool viaFolderItem;
  // 0 asks for 1 MiB, a positive size is used as given, and a negative one leaves the stream's
  // buffering alone.
  int64_t bufferSize;
  int64_t expectedSize;  // -1: no setvbuf call
};

class BufferRuleTest : public WrapTest, public testing::WithParamInterface<BufferCase> {};

TEST_P(BufferRuleTest, FullBufferingOfTheSizeWithTheLibrarysOwnBuffer) {
  const BufferCase &c = GetParam();
  // The file exists beforehand because the Read cases need it. path and item name the same file,
  // so viaFolderItem changes only the overload under test.
  const std::string file = dir.Write(Names()[2].utf8, "contents");
  HostStringRef path(Utf8String(file));
  HostObjectRef item(host.makeFolderItem(file));
  auto *folderItem = static_cast<REALfolderItem>(item.get());
  FILE *f = nullptr;
  switch (c.opener) {
    case Opener::Read: f = c.viaFolderItem ? OpenCFILEread(folderItem, c.bufferSize) : OpenCFILEread(path.get(), c.bufferSize); break;
    case Opener::Write: f = c.viaFolderItem ? OpenCFILEwrite(folderItem, c.bufferSize) : OpenCFILEwrite(path.get(), c.bufferSize); break;
    case Opener::Append: f = c.viaFolderItem ? OpenCFILEappend(folderItem, c.bufferSize) : OpenCFILEappend(path.get(), c.bufferSize); break;
  }
  ASSERT_NE(f, nullptr);
  // Copied before fclose, so the checks see only what opening the stream did.
  const std::vector<SetvbufCall> calls = SetvbufCalls();
  std::fclose(f);
  if (c.expectedSize < 0) {
    EXPECT_TRUE(calls.empty()) << "a negative size keeps the default buffering";
    return;
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].stream, f);
  EXPECT_EQ(calls[0].buffer, nullptr) << "the stream's buffer must be the system library's: fclose frees it";
  EXPECT_EQ(calls[0].mode, _IOFBF);
  EXPECT_EQ(calls[0].size, static_cast<size_t>(c.expectedSize));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BufferRuleTest,
    testing::Values(BufferCase{"ReadZeroIsOneMiB", Opener::Read, false, 0, 1048576},
                    BufferCase{"ReadItemZeroIsOneMiB", Opener::Read, true, 0, 1048576},
                    BufferCase{"Read4096", Opener::Read, false, 4096, 4096},
                    BufferCase{"ReadItemMinusOneIsDefault", Opener::Read, true, -1, -1},
                    BufferCase{"WriteItem4096", Opener::Write, true, 4096, 4096},
                    BufferCase{"WriteMinusOneIsDefault", Opener::Write, false, -1, -1},
                    BufferCase{"AppendZeroIsOneMiB", Opener::Append, false, 0, 1048576},
                    BufferCase{"AppendItem100", Opener::Append, true, 100, 100}),
    [](const testing::TestParamInfo<BufferCase> &info) { return std::string(info.param.label); });

TEST_F(WrapTest, FailedOpenSetsNoBuffer) {
  HostStringRef path(Utf8String(dir.File("missing.txt")));
  // Size 0 would ask for 1 MiB on an open stream, so an empty list shows that the failed open
  // stopped before setvbuf.
  EXPECT_EQ(OpenCFILEread(path.get(), 0), nullptr);
  EXPECT_TRUE(SetvbufCalls().empty());
}

// Every calloc of a copy failing in turn: the answer is null or the whole
// path, never a shorter one, and the folder item's path string is released
// once either way (TearDown: no leak, no double release).
TEST_F(WrapTest, CopiesUnderAllocationFailureAreNullOrWholeAndReleaseThePathString) {
  const std::string file = dir.File(Names()[3].utf8);
  HostObjectRef item(host.makeFolderItem(file));
  auto *folderItem = static_cast<REALfolderItem>(item.get());
  const std::u32string expected32 = Widen<char32_t>(dir.path() + "/") + Names()[3].utf32;
  int nulls = 0;
  // Round n arms the failure of the nth calloc. If both copies together made three calls, rounds 1
  // to 3 would each lose one, and round 4 would complete with its failure still pending and end
  // the loop.
  for (int n = 1;; ++n) {
    FailCallocCall(n);
    char *utf8 = UnixFilePathUTF8(folderItem);
    wchar_t *utf32 = utf8 ? UnixFilePathUTF32(folderItem) : nullptr;
    // Must be read before the next line disarms the failure, or a pending failure would look like
    // one that was reached.
    const bool reached = !CallocFailurePending();
    FailCallocCall(0);
    fmFreeMemoryLater release8(utf8), release32(utf32);
    if (utf8) EXPECT_EQ(std::string(utf8), file) << "failure at calloc " << n;
    if (utf32) EXPECT_EQ(std::u32string(utf32, utf32 + expected32.size()), expected32) << "failure at calloc " << n;
    // Adds at most one per round: for a null UTF-8 copy, or for a null UTF-32 copy after a whole
    // UTF-8 one. A total of zero would mean that the injected failures never touched the copies.
    nulls += !utf8 + (utf8 && !utf32);
    EXPECT_EQ(host.live(standin::Kind::String), 0u) << "failure at calloc " << n;
    if (!reached) break;
    // Bounds the loop in case every round keeps reaching its failing calloc.
    ASSERT_LT(n, 50);
  }
  EXPECT_GE(nulls, 1);
}

TEST_F(WrapTest, StreamWithoutMemoryForItsPathIsNullAndCreatesNothing) {
  const std::string file = dir.File("never.txt");
  HostStringRef path(Utf8String(file));
  FailCallocCall(1);
  EXPECT_EQ(OpenCFILEwrite(path.get(), 0), nullptr);
  // Nothing pending means the first calloc was really made and failed, so the null above has the
  // intended cause.
  EXPECT_FALSE(CallocFailurePending());
  // Opening for writing would have created the file, so its absence shows that no open took place.
  EXPECT_EQ(access(file.c_str(), F_OK), -1);
  EXPECT_TRUE(SetvbufCalls().empty());
}

TEST_F(WrapTest, NewPathWithoutMemoryIsNullAndTraced) {
  HostStringRef path(Utf8String("/tmp/a"));
  HostObjectRef item(host.makeFolderItem("/tmp/a"));
  setDebugging(1);
  // Starting from a non-null value, the null checks below pass only if NewPath's result was
  // assigned. The value is never dereferenced.
  rbPath *a = reinterpret_cast<rbPath *>(1), *b = a;
  auto lines = zkv_test::LogLines([&] {
    FailCallocCall(1);
    a = NewPath(path.get());
    // The first NewPath used up the armed failure, so it is armed again for the folder item
    // overload.
    FailCallocCall(1);
    b = NewPath(static_cast<REALfolderItem>(item.get()));
  });
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("Failed to allocate Path object.")).Times(2));
  // The one reference left is the test's own, so the failed creation kept none.
  EXPECT_EQ(host.refCount(path.get()), 1);
  EXPECT_EQ(host.refCount(item.get()), 1);
}

}  // namespace
}  // namespace paths_test
