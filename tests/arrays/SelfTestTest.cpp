// The layout self-test: each failure point forced through the stand-in host
// leaves direct access off, writes its one line while debugging and is not
// run again; hosts whose layout matches (below and at 2021.0) pass. The
// outcome is process-wide, so every case needs a process of its own (ctest
// runs each case alone).
#include <string>
#include <thread>
#include <vector>

#include "ArrayReferences.h"
#include "PluginFixture.h"
#include "rbArray.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct SelfTestCase {
  const char *name;
  standin::HostConfig config;
  bool direct;
  const char *failure;  // the line after "TestArray ..."; null when it passes
};
void PrintTo(const SelfTestCase &c, std::ostream *os) { *os << c.name; }

standin::HostConfig Config(double version, void (*change)(standin::HostConfig &) = nullptr) {
  standin::HostConfig config;
  config.hostVersion = version;
  if (change) change(config);
  return config;
}

class SelfTestTable : public zkv_test::PluginTest, public testing::WithParamInterface<SelfTestCase> {
 protected:
  void SetUp() override {
    static int casesInThisProcess = 0;
    if (++casesInThisProcess > 1) GTEST_SKIP() << "the self-test runs once per process: run each case alone (ctest)";
    StartPlugin(GetParam().config, true);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    host.releaseHostReferences();
    PluginTest::TearDown();
  }
};

TEST_P(SelfTestTable, DecidesOnceWithItsLine) {
  const SelfTestCase &c = GetParam();
  REALarrayInteger a = REALCreateArrayInteger(4);
  ASSERT_NE(a, nullptr);
  host.takeArrayCalls();
  void *base = nullptr;
  auto lines = zkv_test::LogLines([&] { base = GetArrayBasePointer(a); });
  char versionLine[64];
  snprintf(versionLine, sizeof versionLine, "ZKV Debug: TestArray %f", c.config.hostVersion);
  if (c.failure) EXPECT_THAT(lines, ElementsAre(versionLine, std::string("ZKV Debug: ") + c.failure));
  else EXPECT_THAT(lines, ElementsAre(versionLine));
  EXPECT_EQ(base != nullptr, c.direct);
  EXPECT_FALSE(host.takeArrayCalls().empty()) << "the self-test asked the host nothing";

  // Decided: the readers ask nothing more and log nothing.
  lines = zkv_test::LogLines([&] {
    GetArrayBasePointer(a);
    GetArrayReferenceCount(AsArray(a));
    GetArrayAllocatedSize(AsArray(a));
    TestArray();
  });
  EXPECT_THAT(lines, IsEmpty());
  EXPECT_THAT(host.takeArrayCalls(), IsEmpty()) << "the self-test ran again";

  // What the readers answer on either outcome, in the layout of the version.
  EXPECT_EQ(GetArrayReferenceCount(AsArray(a)), c.direct ? 1 : 0);
  EXPECT_EQ(GetArrayAllocatedSize(AsArray(a)), c.direct ? 5 : 0);
  if (c.config.removed.empty()) {
    REALSetArrayValue(a, 4, int64_t(-3));
    EXPECT_EQ(REALGetArrayInt(a, 4), -3);
    const auto calls = host.takeArrayCalls();
    EXPECT_EQ(calls.count("PluginIntegerArraySetProc"), c.direct ? 0u : 1u);
  }
  REALUnlockObject(a);
}

const SelfTestCase kSelfTestCases[] = {
    {"PassesBelow2021", Config(2020.99), true, nullptr},
    {"PassesAt2021", Config(2021.0), true, nullptr},
    {"PassesOnANewHost", Config(2023.05), true, nullptr},
    {"WrongUBound", Config(2023.05, [](standin::HostConfig &c) { c.arrayExtraElements = 1; }), false,
     "ubound failed 1235"},
    {"FreshElementNotZero", Config(2023.05, [](standin::HostConfig &c) { c.arrayFreshByte = 1; }), false,
     "Index 1 failed 72340172838076673"},
    {"WrongReferenceCount", Config(2023.05, [](standin::HostConfig &c) { c.arrayHostReference = true; }), false,
     "refCount wrong 2"},
    {"WrongDimensionCount", Config(2023.05, [](standin::HostConfig &c) { c.arrayDimensionCount = 2; }), false,
     "DimensionCount wrong 2"},
    {"NullDataPointer", Config(2023.05, [](standin::HostConfig &c) { c.arrayDataHidden = true; }), false,
     "data is nil"},
    // The wide layout read narrow: the upper bound field holds the top half
    // of the 64-bit allocated size.
    {"OtherLayoutBelow2021", Config(2020.99, [](standin::HostConfig &c) { c.otherArrayLayout = true; }), false,
     "ubound wrong 0"},
    // The narrow layout read wide: the dimension count takes in the 32-bit
    // allocated size behind it.
    {"OtherLayoutAt2021", Config(2021.0, [](standin::HostConfig &c) { c.otherArrayLayout = true; }), false,
     "DimensionCount wrong 5304284610561"},
    {"HostSetterMissing", Config(2023.05, [](standin::HostConfig &c) { c.removed = {"PluginIntegerArraySetProc"}; }),
     false, "Index 0 failed 0"},
};

INSTANTIATE_TEST_SUITE_P(Hosts, SelfTestTable, testing::ValuesIn(kSelfTestCases),
                         [](const testing::TestParamInfo<SelfTestCase> &info) { return std::string(info.param.name); });

class SelfTestAlone : public zkv_test::PluginTest {
 protected:
  void SetUp() override {
    static int casesInThisProcess = 0;
    if (++casesInThisProcess > 1) GTEST_SKIP() << "the self-test runs once per process: run each case alone (ctest)";
  }
  void TearDown() override {
    if (!IsSkipped()) PluginTest::TearDown();
  }
};

// A host that cannot create the test array: the first line of failure, and
// no array left behind.
TEST_F(SelfTestAlone, WithoutAnArrayTheTestFailsQuietly) {
  standin::HostConfig config;
  config.removed = {"RuntimeArrayCreateSingleDimBoundedArray"};
  StartPlugin(config, true);
  standin::HostConfig fresh;
  auto lines = zkv_test::LogLines([&] { EXPECT_EQ(GetArrayReferenceCount(nullptr), 0); });
  EXPECT_THAT(lines, ElementsAre("ZKV Debug: TestArray 2023.050000", "ZKV Debug: Failed to allocate array"));
  // Even a host that can create arrays now finds direct access off.
  StartPlugin(fresh);
  REALarrayInteger a = REALCreateArrayInteger(0);
  EXPECT_EQ(GetArrayBasePointer(a), nullptr);
  REALUnlockObject(a);
}

// With the debugging flag off a failed test writes nothing at all.
TEST_F(SelfTestAlone, AFailedTestIsSilentWithTheFlagOff) {
  standin::HostConfig config;
  config.otherArrayLayout = true;
  StartPlugin(config);
  REALarrayInteger a = REALCreateArrayInteger(0);
  auto lines = zkv_test::LogLines([&] { EXPECT_EQ(GetArrayBasePointer(a), nullptr); });
  EXPECT_THAT(lines, IsEmpty());
  EXPECT_FALSE(host.pendingException().has_value());
  REALUnlockObject(a);
}

// TestArray(array) on an array the caller gives, after the self-test passed
// or before any reader ran it: the checks go through the host's services,
// and direct access ends on exactly when they all pass. A failed check is
// final: no later reader runs the self-test again.
struct GivenArrayCase {
  const char *name;
  bool selfTestFirst;
  REALarrayInteger (*make)();
  const char *failure;  // the line the check writes; null when it passes
};
void PrintTo(const GivenArrayCase &c, std::ostream *os) { *os << c.name; }

REALarrayInteger NoArray() { return nullptr; }
REALarrayInteger TestSizedArray() { return REALCreateArrayInteger(1234); }
REALarrayInteger SmallArray() { return REALCreateArrayInteger(4); }
REALarrayInteger ArrayWithIndex1Set() {
  REALarrayInteger a = REALCreateArrayInteger(1234);
  REALSetArrayValue(a, 1, int64_t(5));
  return a;
}
REALarrayInteger ArrayHeldTwice() {
  REALarrayInteger a = REALCreateArrayInteger(1234);
  REALLockObject(a);
  return a;
}

class GivenArrayTable : public SelfTestAlone, public testing::WithParamInterface<GivenArrayCase> {};

TEST_P(GivenArrayTable, EndsWithDirectAccessOnOnlyWhenEveryCheckPasses) {
  const GivenArrayCase &c = GetParam();
  StartPlugin();
  REALarrayInteger probe = REALCreateArrayInteger(0);
  if (c.selfTestFirst) {
    ASSERT_NE(GetArrayBasePointer(probe), nullptr) << "the self-test failed on this host";
  }
  REALarrayInteger given = c.make();
  const bool heldTwice = c.make == &ArrayHeldTwice;
  host.takeArrayCalls();
  setDebugging(1);
  auto lines = zkv_test::LogLines([&] { TestArray(given); });
  setDebugging(0);
  if (c.failure) EXPECT_THAT(lines, ElementsAre(std::string("ZKV Debug: ") + c.failure));
  else EXPECT_THAT(lines, IsEmpty());
  auto calls = host.takeArrayCalls();
  if (given && !c.failure) {
    EXPECT_EQ(calls["PluginIntegerArraySetProc"], 2) << "the checks wrote in place";
    EXPECT_EQ(calls["PluginIntegerArrayGetProc"], 3) << "the checks read in place";
  }
  EXPECT_EQ(calls["RuntimeArrayCreateSingleDimBoundedArray"], 0) << "the self-test ran inside the checks";

  EXPECT_EQ(GetArrayBasePointer(probe) != nullptr, c.failure == nullptr);
  EXPECT_EQ(GetArrayReferenceCount(AsArray(probe)), c.failure ? 0 : 1);
  EXPECT_EQ(host.takeArrayCalls()["RuntimeArrayCreateSingleDimBoundedArray"], 0) << "a reader ran the self-test after the checks";
  if (heldTwice) REALUnlockObject(given);
  if (given) REALUnlockObject(given);
  REALUnlockObject(probe);
}

const GivenArrayCase kGivenArrayCases[] = {
    {"PassingAfterTheSelfTest", true, &TestSizedArray, nullptr},
    {"NilAfterTheSelfTest", true, &NoArray, "Failed to allocate array"},
    {"WrongUBoundAfterTheSelfTest", true, &SmallArray, "ubound failed 4"},
    {"FreshElementSetAfterTheSelfTest", true, &ArrayWithIndex1Set, "Index 1 failed 5"},
    {"HeldTwiceAfterTheSelfTest", true, &ArrayHeldTwice, "refCount wrong 2"},
    {"PassingBeforeAnyReader", false, &TestSizedArray, nullptr},
    {"WrongUBoundBeforeAnyReader", false, &SmallArray, "ubound failed 4"},
    {"HeldTwiceBeforeAnyReader", false, &ArrayHeldTwice, "refCount wrong 2"},
};

INSTANTIATE_TEST_SUITE_P(Arrays, GivenArrayTable, testing::ValuesIn(kGivenArrayCases),
                         [](const testing::TestParamInfo<GivenArrayCase> &info) { return std::string(info.param.name); });

// Readers on several threads at once: one of them runs the test, the others
// find it started and take the host path meanwhile.
TEST_F(SelfTestAlone, ThreadsTogetherStartTheTestOnce) {
  StartPlugin();
  REALarrayInteger a = REALCreateArrayInteger(0);
  host.takeArrayCalls();
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) readers.emplace_back([a] { GetArrayBasePointer(a); });
  for (auto &t : readers) t.join();
  EXPECT_EQ(host.takeArrayCalls()["RuntimeArrayCreateSingleDimBoundedArray"], 1);
  EXPECT_NE(GetArrayBasePointer(a), nullptr);
  REALUnlockObject(a);
}

}  // namespace
