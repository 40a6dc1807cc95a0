// Start-up: version negotiation, ZKVDEBUG, the "Loading" line and the
// space warnings, run in the stand-in host.
#include <cstdlib>

#include "PluginFixture.h"
#include "REALexports.h"
#include "REALhostVersions.h"
#include "rbclassutil_start.h"

namespace {

using standin::HostConfig;
using standin::Registration;
using testing::ElementsAre;
using testing::IsEmpty;
using zkv_test::LogLines;

class StartupTest : public testing::Test {
 protected:
  standin::Host &host = standin::Host::instance();

  void SetUp() override { unsetenv("ZKVDEBUG"); }
  void TearDown() override {
    unsetenv("ZKVDEBUG");
    // Checked after every test, so a start-up that breaks a host rule fails even when the test's
    // own expectations hold.
    EXPECT_THAT(host.violations(), IsEmpty());
  }

  // Starts the library in a host with config; the debugging flag starts off.
  std::vector<std::string> Start(const HostConfig &config) {
    host.reset(config);
    // Must come before the entry point runs: ZKVDEBUG can switch the flag on but never off, so a
    // flag left on by an earlier start would hide what this one decided.
    setDebugging(0);
    return LogLines([] { REALPluginMain(&standin::Host::resolve); });
  }

  // Versions the host received through "RegisterPluginVersion".
  std::vector<int32_t> ReportedVersions() const {
    // A list rather than the last value, so that a second report fails the tests too; it stays
    // empty when the host offers no such entry.
    std::vector<int32_t> versions;
    for (const Registration &r : host.registrations()) {
      if (r.what == Registration::What::PluginVersion) versions.push_back(r.versionReceived);
    }
    return versions;
  }
};

HostConfig WithVersion(double version) {
  HostConfig config;
  config.hostVersion = version;
  return config;
}

TEST_F(StartupTest, RecordVersionFollowsTheHostVersionAtEachThreshold) {
  // Pairs at and just below each threshold: 2013.04 gives 13 while 2013.0399 still gives 12. Below
  // 2012.0 the answer stays 9, down to version 0.0.
  const struct {
    double host;
    int32_t record;
  } cases[] = {
      {2023.05, 13}, {2013.04, 13}, {2013.0399, 12}, {2013.03, 12}, {2013.0299, 11}, {2013.0, 11},
      {2012.9999, 10}, {2012.0, 10}, {2011.9999, 9}, {2010.029, 9}, {0.0, 9},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.host);
    Start(WithVersion(c.host));
    EXPECT_EQ(REALHostVersion(), c.host);
    EXPECT_EQ(REALRecordVersion(), c.record);
    EXPECT_THAT(ReportedVersions(), ElementsAre(c.record));
    EXPECT_STREQ(gpartname, "MacOSX");
  }
}

TEST_F(StartupTest, NullResolverRegistersNothingAndDoesNotStartThePart) {
  // A full start comes first, so that the null start has a version and found entries to forget.
  Start(WithVersion(2023.05));
  gpartname = nullptr;  // as before any start-up: PluginEntry would set it
  // Without this the registrations of the first start would fail the emptiness check at the end.
  host.clearRegistrations();
  REALPluginMain(nullptr);
  EXPECT_EQ(gpartname, nullptr);
  EXPECT_EQ(REALHostVersion(), 0.0);
  EXPECT_EQ(REALRecordVersion(), 9);
  // The addresses of the earlier host are forgotten with it.
  EXPECT_FALSE(REALinRuntime());
  EXPECT_EQ(REALBuildString("x", 1), nullptr);
  EXPECT_THAT(host.registrations(), IsEmpty());
}

TEST_F(StartupTest, HostWithoutVersionEntryIsOlderThanEveryGate) {
  HostConfig config = WithVersion(2023.05);
  // The configured 2023.05 would give 13, so the 9 below can only come from the missing entry.
  config.removed = {"REALGetRBVersion"};
  Start(config);
  EXPECT_EQ(REALHostVersion(), 0.0);
  EXPECT_EQ(REALRecordVersion(), 9);
  EXPECT_THAT(ReportedVersions(), ElementsAre(9));
  EXPECT_STREQ(gpartname, "MacOSX");
}

TEST_F(StartupTest, HostWithoutRegisterPluginVersionStillStartsThePart) {
  HostConfig config = WithVersion(2019.02);
  config.removed = {"RegisterPluginVersion"};
  Start(config);
  // Negotiation needs only the host's version: 2019.02 is past 2013.04, hence 13, although it
  // cannot be reported.
  EXPECT_EQ(REALRecordVersion(), 13);
  EXPECT_THAT(ReportedVersions(), IsEmpty());
  EXPECT_STREQ(gpartname, "MacOSX");
}

TEST_F(StartupTest, ZKVDEBUGSwitchesDebuggingOnOnlyForItsThreeWords) {
  // The whole value must match, in any letter case and without trimming: "yes " and " 1" stay off,
  // and "truth" and "11" rule out a prefix match.
  const struct {
    const char *value;  // null: unset
    bool on;
  } cases[] = {
      {"1", true},     {"true", true}, {"TRUE", true}, {"tRuE", true}, {"yes", true}, {"YeS", true},
      {nullptr, false}, {"", false},    {"0", false},   {"no", false},  {"on", false}, {"yes ", false},
      {" 1", false},   {"truth", false}, {"11", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value) {
      setenv("ZKVDEBUG", c.value, 1);
    } else {
      unsetenv("ZKVDEBUG");
    }
    HostConfig config;
    config.inRuntime = true;  // no "Loading" line
    Start(config);
    EXPECT_EQ(getDebugging(), c.on);
  }
}

TEST_F(StartupTest, ZKVDEBUGLeavesAFlagThatIsAlreadyOnAlone) {
  setenv("ZKVDEBUG", "no", 1);
  // Start is not used here because it would clear the flag that this test needs on.
  host.reset(HostConfig());
  setDebugging(1);
  LogLines([] { REALPluginMain(&standin::Host::resolve); });
  EXPECT_TRUE(getDebugging());
}

TEST_F(StartupTest, LoadingLineOnlyWhileDebuggingOutsideRuntime) {
  setenv("ZKVDEBUG", "1", 1);
  HostConfig config = WithVersion(2019.02);
  EXPECT_THAT(Start(config), ElementsAre("Loading MacOSX in Xojo 2019.02 and plugin SDK version 13..."));

  // ZKVDEBUG is still "1", so only the runtime state silences the line here; the last start tests
  // the variable alone.
  config.inRuntime = true;
  EXPECT_THAT(Start(config), IsEmpty());

  unsetenv("ZKVDEBUG");
  config.inRuntime = false;
  EXPECT_THAT(Start(config), IsEmpty());
}

TEST_F(StartupTest, LoadingLineShowsTheOldestRecordVersionForAHostWithoutVersion) {
  setenv("ZKVDEBUG", "yes", 1);
  HostConfig config;
  config.removed = {"REALGetRBVersion"};
  EXPECT_THAT(Start(config), ElementsAre("Loading MacOSX in Xojo 0.00 and plugin SDK version 9..."));
}

TEST_F(StartupTest, OneSpaceWarningPerBlankInThePartName) {
  Start(HostConfig());
  // Two blanks give two identical lines, each quoting the whole name.
  EXPECT_THAT(LogLines([] { MyPluginStart("A part name"); }),
              ElementsAre("ZKV Debug: Warning: plugin name containts space character A part name",
                          "ZKV Debug: Warning: plugin name containts space character A part name"));
  EXPECT_THAT(LogLines([] { MyPluginStart("MacOSX"); }), IsEmpty());
  EXPECT_THAT(LogLines([] { MyPluginStart(" "); }),
              ElementsAre("ZKV Debug: Warning: plugin name containts space character  "));
}

TEST_F(StartupTest, SpaceWarningIsWrittenWithDebuggingOff) {
  Start(HostConfig());
  setDebugging(0);
  EXPECT_EQ(LogLines([] { MyPluginStart("two words"); }).size(), 1u);
  // The warning does not reject the name: it is stored with its blank.
  EXPECT_STREQ(gpartname, "two words");
}

}  // namespace
