// The log sink and the prefixed LogMessage family.
#include <climits>
#include <clocale>
#include <functional>
#include <string>

#include "PluginFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using zkv_test::LogLines;

// Checks the text that reaches the debug log. Each test wraps its calls in a lambda, LogLines runs
// it and returns the lines written, and the test compares them with the expected ones. The
// debugging flag is shared by the tests, so those that set it leave it at 0. LogMessage and
// LogMessageX write whatever the flag says, while the class data and control data checks write
// only when it is on.
struct FormatCase {
  const char *name;
  std::function<void()> write;
  const char *line;
};

TEST(LogMessageTest, EachOverloadWritesOnePrefixedLine) {
  // The first value follows the label after a space, later ones after a comma and a space. The
  // casts on nullptr pick the overload, since a bare nullptr would fit several pointer types. The
  // LONG_MIN and ULONG_MAX rows expect a 64-bit long, and "(nil)" is how glibc prints a null
  // pointer with %p.
  const FormatCase cases[] = {
      {"label", [] { LogMessage("arena"); }, "ZKV Debug: arena"},
      {"null label", [] { LogMessage(static_cast<const char *>(nullptr)); }, "ZKV Debug: (null)"},
      {"int", [] { LogMessage("arena", 7); }, "ZKV Debug: arena 7"},
      {"ten ints", [] { LogMessage("v", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); }, "ZKV Debug: v 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"},
      {"unsigned", [] { LogMessage("u", 4294967295u, 0u); }, "ZKV Debug: u 4294967295, 0"},
      {"long", [] { LogMessage("l", -5L, LONG_MIN); }, "ZKV Debug: l -5, -9223372036854775808"},
      {"unsigned long", [] { LogMessage("ul", ULONG_MAX); }, "ZKV Debug: ul 18446744073709551615"},
      {"long long", [] { LogMessage("ll", -1LL, 2LL, 3LL); }, "ZKV Debug: ll -1, 2, 3"},
      {"unsigned long long", [] { LogMessage("ull", ULLONG_MAX); }, "ZKV Debug: ull 18446744073709551615"},
      {"double", [] { LogMessage("result", 0.0); }, "ZKV Debug: result 0.000000"},
      {"doubles", [] { LogMessage("d", 1.5, -2.25); }, "ZKV Debug: d 1.500000, -2.250000"},
      {"null pointer", [] { LogMessage("p", static_cast<void *>(nullptr)); }, "ZKV Debug: p (nil)"},
      {"pointer", [] { LogMessage("p", reinterpret_cast<void *>(0x1234)); }, "ZKV Debug: p 0x1234"},
      {"two texts", [] { LogMessage("Warning: x", "MacOSX"); }, "ZKV Debug: Warning: x MacOSX"},
      {"three texts", [] { LogMessage("t", "a", "b"); }, "ZKV Debug: t a, b"},
      {"null text", [] { LogMessage("t", static_cast<const char *>(nullptr)); }, "ZKV Debug: t (null)"},
      {"ten texts", [] { LogMessage("t", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"); },
       "ZKV Debug: t 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"},
      {"label and wide text", [] { LogMessage("w", L"wide"); }, "ZKV Debug: w wide"},
      {"wide text", [] { LogMessage(L"wide"); }, "ZKV Debug: wide"},
      {"null wide text", [] { LogMessage(static_cast<const wchar_t *>(nullptr)); }, "ZKV Debug: (null)"},
  };
  setDebugging(0);  // LogMessage never looks at the flag
  for (const FormatCase &c : cases) {
    // All cases share one expectation, so the trace is what names the failing one.
    SCOPED_TRACE(c.name);
    EXPECT_THAT(LogLines(c.write), ElementsAre(c.line));
  }
}

TEST(LogMessageTest, LogMessageXWritesWithoutPrefix) {
  EXPECT_THAT(LogLines([] { LogMessageX("Error: %s has %d", "x", 3); }), ElementsAre("Error: x has 3"));
}

TEST(LogMessageTest, LongLinesAreCutAfter4095CharactersAndStillEndTheLine) {
  // Of 5000 characters the last 905 are dropped. If the line end were dropped with them, "next"
  // would run on in the same line and LogLines would return one line instead of two.
  const std::string text(5000, 'x');
  const auto lines = LogLines([&] {
    LogMessageX("%s", text.c_str());
    LogMessageX("next");
  });
  // Stops the test here on a wrong count, because the next lines index both entries.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(4095, 'x'));
  EXPECT_EQ(lines[1], "next");

  // The boundary itself: 4095 characters still come through whole.
  const std::string exact(4095, 'y');
  EXPECT_THAT(LogLines([&] { LogMessageX("%s", exact.c_str()); }), ElementsAre(exact));
}

TEST(LogMessageTest, SetDebuggingStoresAnyNonZeroValueAsTrue) {
  // The result is the new state, not the previous one: with the flag already true, setDebugging(0)
  // returns false. Both pairs of accessors work on the same flag, so a value set through
  // DebuggingSetter is seen by getDebugging.
  EXPECT_TRUE(setDebugging(2));
  EXPECT_TRUE(getDebugging());
  EXPECT_TRUE(DebuggingGetter());
  EXPECT_FALSE(setDebugging(0));
  EXPECT_FALSE(getDebugging());
  DebuggingSetter(true);
  EXPECT_TRUE(getDebugging());
  EXPECT_TRUE(setDebugging(-1));
  setDebugging(0);
}

// Fetch checks of instance data; they write only while debugging.
TEST(LogMessageTest, ClassDataChecks) {
  int object = 0;
  auto *instance = reinterpret_cast<REALobject>(&object);  // only compared with nil
  // The expected lines are those written while debugging, in order. A nil instance ends the
  // checks: that case also has both sizes 0 but gives one line. With a real instance the two sizes
  // are checked independently, so both can be reported.
  const struct {
    REALobject instance;
    size_t dataSize;
    size_t forSystemUse;
    std::vector<std::string> lines;
  } cases[] = {
      {instance, 8, 48, {}},
      {nullptr, 0, 0, {"ZKV Debug: REALGetClassData with nil instance (nil)"}},
      {instance, 0, 48, {"ZKV Debug: REALGetClassData with dataSize 0"}},
      {instance, 8, 0, {"ZKV Debug: REALGetClassData with forSystemUse 0"}},
      {instance, 8, 56, {"ZKV Debug: REALGetClassData with forSystemUse 56"}},
      {instance, 0, 0,
       {"ZKV Debug: REALGetClassData with dataSize 0", "ZKV Debug: REALGetClassData with forSystemUse 0"}},
  };
  for (const auto &c : cases) {
    REALclassDefinition definition{};
    definition.dataSize = c.dataSize;
    definition.forSystemUse = c.forSystemUse;
    // Each case runs twice, first with the flag off, where even a faulty definition must stay
    // silent, then with it on.
    setDebugging(0);
    EXPECT_THAT(LogLines([&] { REALGetClassDataChecks(c.instance, &definition); }), IsEmpty());
    setDebugging(1);
    EXPECT_THAT(LogLines([&] { REALGetClassDataChecks(c.instance, &definition); }), ElementsAreArray(c.lines));
  }
  setDebugging(0);
}

// Unlike the class data check, this one takes a signed offset, so -4 is reported as -4 and not as
// a huge unsigned number.
TEST(LogMessageTest, ControlDataChecks) {
  int object = 0;
  auto *instance = reinterpret_cast<REALobject>(&object);
  const struct {
    REALobject instance;
    size_t dataSize;
    intptr_t forSystemUse;
    std::vector<std::string> lines;
  } cases[] = {
      {instance, 8, 48, {}},
      {instance, 8, 1, {}},  // any positive offset passes
      {nullptr, 8, 48, {"ZKV Debug: REALGetControlData with nil instance (nil)"}},
      {instance, 0, 48, {"ZKV Debug: REALGetControlData with dataSize 0"}},
      {instance, 8, 0, {"ZKV Debug: REALGetControlData with forSystemUse 0"}},
      {instance, 0, -4,
       {"ZKV Debug: REALGetControlData with dataSize 0", "ZKV Debug: REALGetControlData with forSystemUse -4"}},
  };
  for (const auto &c : cases) {
    REALcontrol control{};
    control.dataSize = c.dataSize;
    control.forSystemUse = c.forSystemUse;
    setDebugging(0);
    EXPECT_THAT(LogLines([&] { REALGetControlDataChecks(c.instance, &control); }), IsEmpty());
    setDebugging(1);
    EXPECT_THAT(LogLines([&] { REALGetControlDataChecks(c.instance, &control); }), ElementsAreArray(c.lines));
  }
  setDebugging(0);
}

TEST(LogMessageTest, WideTextFollowsTheLocale) {
  // Wide text is converted to bytes by the C locale in force, and the "C" locale could not express
  // these characters. The test stops if the system lacks C.UTF-8.
  ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_THAT(LogLines([] { LogMessage("w", L"caf\u00e9 \U0001F600"); }), ElementsAre("ZKV Debug: w caf\u00e9 \U0001F600"));
  // The locale belongs to the whole process, so it goes back to the "C" a program starts with
  // before other tests run.
  setlocale(LC_ALL, "C");
}

}  // namespace
