// Logging host strings and Text values; ticks and cooperative yielding.
#include <cstdio>

#include "REALtextEncodings.h"
#include "TextTestSupport.h"
#include "rbDebugText.h"
#include "rbUtil.h"
#include "rbclassutil_time.h"
#include "rbthread.h"

namespace {

using text_test::TextTest;

// Uses %p itself, so the expected lines carry whatever form the platform gives a handle, nil
// included, instead of a fixed spelling.
std::string Pointer(const void *p) {
  char text[32];
  snprintf(text, sizeof text, "%p", p);
  return text;
}

TEST_F(TextTest, HostStringsAndTextsAreLoggedWithTheirHandles) {
  HostStringRef s(host.makeString("caf\xE9", kREALTextEncodingLatin1));
  REALtext text = host.makeText("\xE2\x82\xAC");
  std::vector<std::string> lines = zkv_test::LogLines([&] {
    LogMessage(s.get());
    LogMessage("label", s.get());
    // The casts pick the overload. A nil string is logged as an empty text after its handle, a nil
    // text as "and no text".
    LogMessage("nil", static_cast<REALstring>(nullptr));
    LogMessage("text", text);
    LogMessage("none", static_cast<REALtext>(nullptr));
  });
  const std::string h = Pointer(s.get());
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: " + h + ": caf\xC3\xA9", "ZKV Debug: label " + h + ": caf\xC3\xA9",
                                          "ZKV Debug: nil " + Pointer(nullptr) + ": ",
                                          "ZKV Debug: text " + Pointer(text) + ": \xE2\x82\xAC",
                                          "ZKV Debug: none " + Pointer(nullptr) + " and no text"));
  // Unlike s, whose HostStringRef gives its reference back, text is a bare handle that the test
  // must release itself.
  host.releaseText(text);
}

TEST(Clock, TicksAndMillisecondsFollowTheClock) {
  const double seconds = LinuxGetTime();
  const double ms = GetTickCount();
  const uint32_t ticks = TickCount();
  EXPECT_GT(seconds, 0.0);
  EXPECT_NEAR(ms / 1000.0, seconds, 1.0);
  const uint64_t expected = uint64_t(seconds * 60.0);
  // The unsigned difference allows up to 60 ticks, one second, after the first reading. A tick
  // count behind it wraps to a huge value and fails, while a 32-bit wrap between the two does no
  // harm.
  EXPECT_LE(uint32_t(ticks - uint32_t(expected)), 60u);
}

TEST_F(TextTest, YieldWaitsForTheInterval) {
  struct Step {
    int64_t interval, last;
    bool yields;
  };
  // Both clocks are read once for the whole table, so the margins must outlast the steps before:
  // 20 of 30 ticks leaves 10, about 167 ms, and 100 of 250 ms leaves 150.
  const int64_t now = TickCount();
  const int64_t nowMs = int64_t(GetTickCount());
  const Step steps[] = {
      {30, now - 20, false},           // not yet 30 ticks
      {30, now - 31, true},            //
      {30, now + 40, true},            // a clock that went backwards counts
      {0, now, true},                  // every call
      {-250, nowMs - 100, false},      // milliseconds
      {-250, nowMs - 300, true},       //
      {INT64_MIN, nowMs, false},       // no overflow on the negation
  };
  for (const Step &s : steps) {
    YieldData y;
    y.Set(s.interval);
    EXPECT_EQ(y.last, 0);
    y.last = s.last;
    const int before = host.yieldCount();
    y.DoYield();
    EXPECT_EQ(host.yieldCount() - before, s.yields ? 1 : 0) << s.interval << " " << s.last;
    if (s.yields) {
      EXPECT_NE(y.last, s.last);
    }
  }
}

// Right at the interval: last is set that far behind the clock, and a case
// counts only when the clock did not move on while DoYield ran.
TEST_F(TextTest, YieldAtExactlyTheInterval) {
  struct Boundary {
    int64_t interval, behind;
    bool yields;
  };
  const Boundary boundaries[] = {
      {30, 29, false}, {30, 30, true}, {-250, 249, false}, {-250, 250, true}};
  for (const Boundary &b : boundaries) {
    // The sign of the interval selects the unit, as in the steps above: positive counts ticks,
    // negative milliseconds.
    const auto clock = [&] { return b.interval > 0 ? int64_t(TickCount()) : int64_t(GetTickCount()); };
    bool settled = false;
    for (int attempt = 0; attempt < 100 && !settled; ++attempt) {
      YieldData y;
      y.Set(b.interval);
      const int before = host.yieldCount();
      const int64_t now = clock();
      y.last = now - b.behind;
      y.DoYield();
      // If the clock moved, DoYield may have seen a later time: 29 ticks behind would have become
      // 30 and yielded rightly. Such an attempt proves nothing and is repeated with a fresh
      // YieldData.
      if (clock() != now) continue;
      settled = true;
      EXPECT_EQ(host.yieldCount() - before, b.yields ? 1 : 0) << b.interval << " " << b.behind;
    }
    EXPECT_TRUE(settled) << "the clock never stood still for one call";
  }
}

}  // namespace
