// The heap figures from mallinfo2 and, as on glibc before 2.33, from mallinfo.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <climits>

#include "HeapFigures.h"

namespace {

// Checks where the heap figures come from and that no value is lost on the way. LoadedMallinfo2
// finds the function at run time, and ReadHeapFigures takes such a function as its argument, so a
// test can pass a made-up one or null to force the mallinfo path. On that path FromMallinfoField
// turns each int back into an unsigned figure.
TEST(HeapFiguresTest, Mallinfo2IsFoundAtRunTime) {
  Mallinfo2Function found = LoadedMallinfo2();
  ASSERT_NE(found, nullptr) << "this glibc has mallinfo2";
  EXPECT_EQ(reinterpret_cast<void *>(found), dlsym(RTLD_DEFAULT, "mallinfo2"));
  EXPECT_EQ(LoadedMallinfo2(), found) << "the second answer is the first";
}

// Each field lands in its own figure.
struct mallinfo2 Numbered() {
  struct mallinfo2 m {};
  m.arena = 1, m.ordblks = 2, m.smblks = 3, m.hblks = 4, m.hblkhd = 5;
  // 10 shifted by 40 needs more than 32 bits, so a figure squeezed through an int would show up
  // here.
  m.usmblks = 6, m.fsmblks = 7, m.uordblks = 8, m.fordblks = 9, m.keepcost = size_t(10) << 40;
  return m;
}

TEST(HeapFiguresTest, TheFiguresAreMallinfo2sFields) {
  const HeapFigures f = ReadHeapFigures(Numbered);
  const size_t got[] = {f.arena, f.ordblks, f.smblks, f.hblks, f.hblkhd, f.usmblks, f.fsmblks, f.uordblks, f.fordblks,
                        f.keepcost};
  const size_t want[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, size_t(10) << 40};
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
}

// Without mallinfo2 the figures are mallinfo's, read between two calls of it.
TEST(HeapFiguresTest, WithoutMallinfo2TheFiguresAreMallinfos) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const struct mallinfo before = mallinfo();
  const HeapFigures f = ReadHeapFigures(nullptr);
  const struct mallinfo after = mallinfo();
#pragma GCC diagnostic pop
  // The heap may grow or shrink between the calls, so the figure is bounded by the smaller and the
  // larger of the two readings, whichever came first.
  auto expectBetween = [](size_t value, int a, int b, const char *name) {
    EXPECT_GE(value, std::min(FromMallinfoField(a), FromMallinfoField(b))) << name;
    EXPECT_LE(value, std::max(FromMallinfoField(a), FromMallinfoField(b))) << name;
  };
  expectBetween(f.arena, before.arena, after.arena, "arena");
  expectBetween(f.uordblks, before.uordblks, after.uordblks, "uordblks");
  expectBetween(f.fordblks, before.fordblks, after.fordblks, "fordblks");
  expectBetween(f.ordblks, before.ordblks, after.ordblks, "ordblks");
  // Bytes in use and free bytes add up to the arena within one reading, so the three figures must
  // come from the same call.
  EXPECT_EQ(f.arena, f.uordblks + f.fordblks);
}

// mallinfo's int holds the figure's low 32 bits: past 2 GiB it went negative.
TEST(HeapFiguresTest, MallinfoFieldsPast2GiBReadPositive) {
  const struct {
    int field;
    // -1024 has the low 32 bits 0xFFFFFC00, that is 4294966272. Converting the int straight to
    // size_t would extend the sign and give 0xFFFFFFFFFFFFFC00 instead.
    size_t figure;
  } cases[] = {{0, 0}, {1, 1}, {INT_MAX, 0x7FFFFFFFu}, {INT_MIN, 0x80000000u}, {-1, 0xFFFFFFFFu}, {-1024, 0xFFFFFC00u}};
  for (const auto &c : cases) EXPECT_EQ(FromMallinfoField(c.field), c.figure) << c.field;
}

}  // namespace
