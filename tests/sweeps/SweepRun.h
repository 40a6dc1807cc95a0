// One run of a scenario with faults armed: the library started afresh (or by
// the scenario), the run's items and log lines taken, and then the host's
// accounting checked: no violation, nothing left alive or locked, no
// exception left pending.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "HostEntries.h"
#include "PluginFixture.h"
#include "REALexports.h"
#include "Scenarios.h"

namespace sweeps {

struct Outcome {
  std::vector<std::string> items;
  std::vector<std::string> log;
  std::string thrown;  // what a C++ exception leaving the run said, if one did
};

inline Outcome RunScenario(const Scenario &scenario, const std::function<void()> &arm,
                           const std::function<void()> &disarm) {
  standin::Host &host = standin::Host::instance();
  host.reset(scenario.config);  // before arming: a reset disarms the host's faults
  setDebugging(0);
  if (!scenario.startsItself) {
    REALPluginMain(&standin::Host::resolve);
    setDebugging(1);  // the traces of the failure paths run too
  }
  Inputs inputs;
  scenario.prepare(host, inputs);
  Outcome outcome;
  outcome.log = zkv_test::LogLines([&] {
    arm();
    try {
      outcome.items = scenario.run(host, inputs);
    } catch (const std::exception &e) {
      outcome.thrown = std::string("std::exception: ") + e.what();
    } catch (...) {
      outcome.thrown = "an exception of another type";
    }
    disarm();
  });
  setDebugging(0);
  for (REALstring s : inputs.strings) standin::REALUnlockString(s);
  for (REALfolderItem f : inputs.items) standin::REALUnlockObject(reinterpret_cast<REALobject>(f));
  return outcome;
}

// The host's accounting after a run; where names the run in the messages. A
// run in which the host's own release entries refused to release cannot end
// balanced (releasesRefused); its violations still count.
inline void ExpectCleanHost(const Scenario &scenario, const std::string &where, bool releasesRefused = false) {
  standin::Host &host = standin::Host::instance();
  EXPECT_THAT(host.takeViolations(), testing::IsEmpty()) << where;
  // The exception a run left raised holds a reference of the host's own.
  std::optional<standin::RaisedException> pending = host.takePendingException();
  if (pending) EXPECT_TRUE(scenario.mayRaise.count(pending->className)) << where << ": raised " << pending->className;
  if (releasesRefused) return;
  EXPECT_EQ(host.live(standin::Kind::String), 0u) << where << ": strings leaked";
  EXPECT_EQ(host.live(standin::Kind::Object), 0u) << where << ": objects leaked";
  EXPECT_EQ(host.live(standin::Kind::StringData), 0u) << where << ": string data not given back";
  EXPECT_EQ(host.live(standin::Kind::TextData), 0u) << where << ": text data not given back";
}

// The outcome of a run with faults next to that of the run without.
inline void ExpectAcceptable(const Scenario &scenario, const Outcome &got, const Outcome &full,
                             const std::string &where, bool withoutMemory = false) {
  if (!got.thrown.empty()) {
    EXPECT_TRUE(scenario.exceptionsMayLeave) << where << ": " << got.thrown;
    return;  // the run stopped where the exception left; its items are partial
  }
  const auto &judge = withoutMemory && scenario.allocationJudge ? scenario.allocationJudge : scenario.judge;
  const std::string wrong = judge(got.items, full.items);
  EXPECT_EQ(wrong, "") << where;
  for (const std::string &line : got.log) {
    if (std::find(full.log.begin(), full.log.end(), line) != full.log.end()) continue;
    EXPECT_TRUE(scenario.allowedLine(line)) << where << ": logged \"" << line << "\"";
  }
}

inline std::string ScenarioName(const testing::TestParamInfo<Scenario> &info) { return info.param.name; }

// Test names say the scenario; its bytes would say nothing.
inline void PrintTo(const Scenario &scenario, std::ostream *out) { *out << scenario.name; }

}  // namespace sweeps
