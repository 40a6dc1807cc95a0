// Raw memory and handles.
#include <cstring>

#include <gtest/gtest.h>

#include "mymemory.h"
#include "rbGuards.h"

namespace {

// Raw blocks and handles, which are blocks that remember their size, are taken through allocation,
// filling, moving, resizing and release. A size that cannot be served gives null. A successful
// resize replaces the old handle, and one that fails for want of memory leaves it usable, but a
// negative size releases it.
TEST(RawMemoryTest, AllocateClearMemoryGivesZeroedBlocksOrNull) {
  EXPECT_EQ(AllocateClearMemory(0), nullptr);
  EXPECT_EQ(AllocateClearMemory(-1), nullptr);
  EXPECT_EQ(AllocateClearMemory(INT64_MAX), nullptr);
  auto *block = static_cast<unsigned char *>(AllocateClearMemory(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  FreeMemoryNow(block);
  FreeMemoryNow(nullptr);
}

TEST(RawMemoryTest, ClearFillAndOverlappingMove) {
  char bytes[] = "abcdefgh";
  // Source and target overlap: "abcde" lands at index 2. A plain forward byte copy would reread
  // bytes it had just written and give "abababah".
  MoveMemory(bytes + 2, bytes, 5);
  EXPECT_STREQ(bytes, "ababcdeh");
  MoveMemory(bytes, bytes + 3, 4);
  EXPECT_STREQ(bytes, "bcdecdeh");
  FillMemory(bytes, 'z', 3);
  EXPECT_STREQ(bytes, "zzzecdeh");
  ClearMemory(bytes + 4, 4);
  EXPECT_STREQ(bytes, "zzze");
  ClearMemory(nullptr, 0);
}

TEST(RawMemoryTest, HandlesCarryTheirSize) {
  EXPECT_EQ(allocateHandle(-1), nullptr);
  EXPECT_EQ(getHandleSize(nullptr), 0);
  EXPECT_EQ(lockHandle(nullptr), nullptr);

  Handle empty = allocateHandle(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(getHandleSize(empty), 0);
  // The data begins after an 8-byte header, so even an empty handle has a data address.
  EXPECT_EQ(lockHandle(empty), reinterpret_cast<char *>(empty) + 8);
  freeHandle(empty);

  Handle h = allocateHandle(5);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(getHandleSize(h), 5);
  memcpy(lockHandle(h), "hello", 5);
  unlockHandle(h);

  // The block may move, so h must not be used after this call and the data is locked again through
  // the new handle.
  Handle grown = resizeHandle(h, 4096);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(getHandleSize(grown), 4096);
  EXPECT_EQ(memcmp(lockHandle(grown), "hello", 5), 0);

  Handle shrunk = resizeHandle(grown, 2);
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(getHandleSize(shrunk), 2);
  EXPECT_EQ(memcmp(lockHandle(shrunk), "he", 2), 0);

  EXPECT_EQ(resizeHandle(shrunk, -1), nullptr);  // released; the sanitizer tree sees a leak otherwise
}

TEST(RawMemoryTest, FailedResizeLeavesTheHandleValid) {
  Handle h = allocateHandle(3);
  ASSERT_NE(h, nullptr);
  memcpy(lockHandle(h), "abc", 3);
  for (int64_t size : {int64_t{1} << 62, INT64_MAX - 4}) {  // realloc fails; the header would overflow
    // Both rounds use the same h, so the first failure must leave it fit for the second.
    EXPECT_EQ(resizeHandle(h, size), nullptr);
    EXPECT_EQ(getHandleSize(h), 3);
    EXPECT_EQ(memcmp(lockHandle(h), "abc", 3), 0);
  }
  freeHandle(h);
}

TEST(RawMemoryTest, FreeLaterReleasesAtScopeEnd) {
  // The sanitizer tree reports the block as leaked if the guard does not free it.
  fmFreeMemoryLater guard(AllocateClearMemory(32));
  fmFreeMemoryLater none(nullptr);
}

}  // namespace
