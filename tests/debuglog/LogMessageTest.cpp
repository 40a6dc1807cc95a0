// The log sink and the prefixed LogMessage family.
#include <climits>
#include <functional>
#include <string>

#include "PluginFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zkv_test::LogLines;

struct FormatCase {
  const char *name;
  std::function<void()> write;
  const char *line;
};

TEST(LogMessageTest, EachOverloadWritesOnePrefixedLine) {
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
    SCOPED_TRACE(c.name);
    EXPECT_THAT(LogLines(c.write), ElementsAre(c.line));
  }
}

TEST(LogMessageTest, LogMessageXWritesWithoutPrefix) {
  EXPECT_THAT(LogLines([] { LogMessageX("Error: %s has %d", "x", 3); }), ElementsAre("Error: x has 3"));
}

TEST(LogMessageTest, LongLinesAreCutAfter4095CharactersAndStillEndTheLine) {
  const std::string text(5000, 'x');
  const auto lines = LogLines([&] {
    LogMessageX("%s", text.c_str());
    LogMessageX("next");
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(4095, 'x'));
  EXPECT_EQ(lines[1], "next");

  const std::string exact(4095, 'y');
  EXPECT_THAT(LogLines([&] { LogMessageX("%s", exact.c_str()); }), ElementsAre(exact));
}

TEST(LogMessageTest, SetDebuggingStoresAnyNonZeroValueAsTrue) {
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
TEST(LogMessageTest, ClassAndControlDataChecks) {
  REALclassDefinition good{};
  good.dataSize = 8;
  good.forSystemUse = 48;
  REALclassDefinition bad{};
  REALcontrol control{};
  control.dataSize = 8;
  control.forSystemUse = 48;
  REALcontrol badControl{};
  badControl.forSystemUse = -4;
  auto *instance = reinterpret_cast<REALobject>(&good);  // only compared with nil

  setDebugging(0);
  EXPECT_THAT(LogLines([&] {
                REALGetClassDataChecks(nullptr, &bad);
                REALGetClassDataChecks(instance, &bad);
                REALGetControlDataChecks(nullptr, &badControl);
              }),
              IsEmpty());

  setDebugging(1);
  EXPECT_THAT(LogLines([&] { REALGetClassDataChecks(instance, &good); }), IsEmpty());
  EXPECT_THAT(LogLines([&] { REALGetClassDataChecks(nullptr, &good); }),
              ElementsAre("ZKV Debug: REALGetClassData with nil instance (nil)"));
  EXPECT_THAT(LogLines([&] { REALGetClassDataChecks(instance, &bad); }),
              ElementsAre("ZKV Debug: REALGetClassData with dataSize 0", "ZKV Debug: REALGetClassData with forSystemUse 0"));

  EXPECT_THAT(LogLines([&] { REALGetControlDataChecks(instance, &control); }), IsEmpty());
  EXPECT_THAT(LogLines([&] { REALGetControlDataChecks(nullptr, &control); }),
              ElementsAre("ZKV Debug: REALGetControlData with nil instance (nil)"));
  EXPECT_THAT(LogLines([&] { REALGetControlDataChecks(instance, &badControl); }),
              ElementsAre("ZKV Debug: REALGetControlData with dataSize 0",
                          "ZKV Debug: REALGetControlData with forSystemUse -4"));
  control.forSystemUse = 1;  // any positive offset passes
  EXPECT_THAT(LogLines([&] { REALGetControlDataChecks(instance, &control); }), IsEmpty());
  setDebugging(0);
}

}  // namespace
