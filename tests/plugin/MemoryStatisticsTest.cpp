// MemoryStatisticsZKV against the allocator's own statistics, read in the
// same process.
#include <malloc.h>

#include <cstdlib>

#include "PluginLibraryTest.h"

namespace zkv_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks the statistics object against glibc's mallinfo2, called in the test itself just before
// and after the object is made. Objects come either from the MemoryStatistics method or from a new
// instance followed by its Constructor, and both ways must give the same kind of figures. Both
// helpers hand back an object the test has to unlock, or null. The figures belong to the moment of
// the snapshot, so properties read later still add up and match the trace written at that time.
class MemoryStatisticsTest : public PluginLibraryTest {
 protected:
  REALobject Snapshot() {
    // Called without an object, although it is found under the class. If it is missing, the helper
    // records a failure and returns null, so the test's own ASSERT can stop it.
    auto *get = Method<REALobject()>("MemoryStatisticsZKV", "MemoryStatistics as MemoryStatisticsZKV");
    EXPECT_NE(get, nullptr);
    return get ? get() : nullptr;
  }
  // New MemoryStatisticsZKV: the instance, then its Constructor method.
  REALobject New() {
    REALobject o = host.newInstance("MemoryStatisticsZKV");
    auto *constructor = Method<void(REALobject)>("MemoryStatisticsZKV", "Constructor");
    EXPECT_NE(constructor, nullptr);
    if (o && constructor) constructor(o);
    return o;
  }
};

// A value the allocator reported between two reads of its statistics, within
// what the host's own bookkeeping in between may have moved it.
void ExpectNear(int64_t value, size_t before, size_t after, const char *name) {
  // Minimum and maximum are taken because a figure may fall as well as rise between the reads:
  // 200000 and 210000 accept 134464 to 275536. The cast comes before the subtraction because a
  // small unsigned value would wrap, while 1000 correctly gives -64536.
  const int64_t low = static_cast<int64_t>(std::min(before, after)) - 65536;
  const int64_t high = static_cast<int64_t>(std::max(before, after)) + 65536;
  EXPECT_GE(value, low) << name;
  EXPECT_LE(value, high) << name;
}

TEST_F(MemoryStatisticsTest, PropertiesAreTheAllocatorsFiguresAtTheSnapshot) {
  for (bool viaConstructor : {false, true}) {
    SCOPED_TRACE(viaConstructor ? "New" : "MemoryStatistics");
    const struct mallinfo2 before = mallinfo2();
    REALobject stats = viaConstructor ? New() : Snapshot();
    const struct mallinfo2 after = mallinfo2();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(host.className(stats), "MemoryStatisticsZKV");
    // Expected to be exactly 0 and not compared with any allocator figure, unlike the four below.
    EXPECT_EQ(Integer(stats, "ChunksUsed"), 0);
    ExpectNear(Integer(stats, "BytesTotal"), before.arena, after.arena, "BytesTotal");
    ExpectNear(Integer(stats, "BytesUsed"), before.uordblks, after.uordblks, "BytesUsed");
    ExpectNear(Integer(stats, "BytesFree"), before.fordblks, after.fordblks, "BytesFree");
    ExpectNear(Integer(stats, "ChunksFree"), before.ordblks, after.ordblks, "ChunksFree");
    // One snapshot: the heap is what is used plus what is free.
    EXPECT_EQ(Integer(stats, "BytesTotal"), Integer(stats, "BytesUsed") + Integer(stats, "BytesFree"));
    EXPECT_FALSE(standin::REALSetPropValueInteger(stats, "BytesTotal", 1)) << "read-only";
    standin::REALUnlockObject(stats);
  }
}

TEST_F(MemoryStatisticsTest, TheTraceShowsTheTenFiguresOfTheSnapshotInOrder) {
  EXPECT_THAT(LogLines([&] { standin::REALUnlockObject(Snapshot()); }), IsEmpty());
  SetDebugging(true);
  REALobject stats = nullptr;
  std::vector<std::string> lines = LogLines([&] { stats = Snapshot(); });
  ASSERT_NE(stats, nullptr);
  // This is the field order of mallinfo2. The indexes 0, 1, 7 and 8 used below rely on it.
  const char *labels[] = {"arena", "ordblks", "smblks", "hblks", "hblkhd",
                          "usmblks", "fsmblks", "uordblks", "fordblks", "keepcost"};
  ASSERT_EQ(lines.size(), std::size(labels));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_THAT(lines[i], testing::MatchesRegex(std::string("ZKV Debug: ") + labels[i] + " [0-9]+"));
  // Takes the digits after the last space: "ZKV Debug: arena 135168" gives "135168".
  auto traced = [&](size_t i) { return lines[i].substr(lines[i].rfind(' ') + 1); };
  // Compared exactly, without the tolerance of ExpectNear, because trace and property must come
  // from one and the same reading.
  EXPECT_EQ(traced(0), std::to_string(Integer(stats, "BytesTotal")));
  EXPECT_EQ(traced(1), std::to_string(Integer(stats, "ChunksFree")));
  EXPECT_EQ(traced(7), std::to_string(Integer(stats, "BytesUsed")));
  EXPECT_EQ(traced(8), std::to_string(Integer(stats, "BytesFree")));
  standin::REALUnlockObject(stats);
  SetDebugging(false);
  EXPECT_THAT(LogLines([&] { standin::REALUnlockObject(Snapshot()); }), IsEmpty());
}

// mallinfo's int fields wrapped past 2 GiB and showed a negative heap.
TEST_F(MemoryStatisticsTest, MallinfoWrappedPast2GiB_AHeapOf3GiBReadsPositive) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its heap outside the allocator statistics";
#else
  // From the heap, not from a mapping of its own, so that arena and
  // uordblks count it.
  ASSERT_EQ(mallopt(M_MMAP_MAX, 0), 1);
  // 3221225472 bytes, above the 2147483647 an int can hold; wrapped to 32 bits it would read
  // -1073741824. The size_t keeps the shift itself from overflowing.
  constexpr size_t kBig = size_t(3) << 30;
  void *big = std::malloc(kBig);
  if (!big) GTEST_SKIP() << "no 3 GiB of address space for the heap here";
  REALobject stats = Snapshot();
  ASSERT_NE(stats, nullptr);
  // A lower bound only, since the rest of the process has allocations too. The block is freed
  // after the snapshot so that it is still counted.
  EXPECT_GE(Integer(stats, "BytesUsed"), static_cast<int64_t>(kBig));
  EXPECT_GE(Integer(stats, "BytesTotal"), static_cast<int64_t>(kBig));
  standin::REALUnlockObject(stats);
  std::free(big);
#endif
}

TEST_F(MemoryStatisticsTest, NoInstanceFromTheHostGivesNilSilently) {
  standin::HostConfig config;
  config.failNewInstance = {"MemoryStatisticsZKV"};
  StartLibrary(config);
  // Debugging is on because a successful snapshot would then write ten lines; none may appear when
  // there is no object to fill.
  SetDebugging(true);
  EXPECT_THAT(LogLines([&] { EXPECT_EQ(Snapshot(), nullptr); }), IsEmpty());
}

TEST_F(MemoryStatisticsTest, CompactNeedsNoInstance) {
  auto *compact = Method<void()>("MemoryStatisticsZKV", "Compact");
  ASSERT_NE(compact, nullptr);
  // Nothing is returned, so the test shows only that the call works without an object and can be
  // repeated straight away.
  compact();
  compact();
}

}  // namespace
}  // namespace zkv_test
