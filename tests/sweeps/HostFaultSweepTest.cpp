// The host-fault sweep: for each scenario and each host entry it calls, that
// entry fails (its neutral answer) and then throws (std::bad_alloc, then
// std::runtime_error), first on its first call only and then on every call.
// Every run ends without a crash, a leak or a violation, with the failure
// behaviour; nothing but the support library's own objects lets an
// exception through.
#include <gtest/gtest.h>

#include <set>

#include "REALexports.h"
#include "SweepRun.h"

namespace sweeps {
namespace {

// Host entries a scenario may call: every name the library resolves during
// start-up and the run, and the framework methods reached by declaration.
std::set<std::string> &Resolved() {
  static std::set<std::string> names;
  return names;
}
void *RecordingResolve(const char *name) {
  if (name) Resolved().insert(name);
  return standin::Host::resolve(name);
}
const char *const kFrameworkLabels[] = {"MemoryBlock.Constructor", "FolderItem.Constructor", "FolderItem.TrueItem",
                                        "LenB"};

std::set<std::string> Candidates(const Scenario &scenario) {
  standin::Host &host = standin::Host::instance();
  Resolved().clear();
  host.reset(scenario.config);
  setDebugging(0);
  zkv_test::LogLines([] { REALPluginMain(&RecordingResolve); });
  if (!scenario.startsItself) {
    Inputs inputs;
    scenario.prepare(host, inputs);
    zkv_test::LogLines([&] { scenario.run(host, inputs); });
  }
  std::set<std::string> names = Resolved();
  names.insert(std::begin(kFrameworkLabels), std::end(kFrameworkLabels));
  host.reset();
  return names;
}

// The host's release entries: when they refuse, the host keeps what they
// were to release, whatever the library does.
bool IsRelease(const std::string &entry) {
  return entry == "REALUnlockString" || entry == "REALUnlockObject" || entry == "PluginDisposeStringData" ||
         entry == "PluginDisposeTextData";
}

// Entries whose neutral answer is a valid one that changes what follows:
// without "REALGetStringEncoding" the glue answers 0, MacRoman, and every
// text is read as MacRoman; without "REALGetRBVersion" the host version is
// 0.0 and the record version 9, which the host then refuses; a
// "RegisterPluginVersion" that does nothing leaves the host without the
// version it then asks every record for. Such runs must
// end without a crash or a leak; their items and the host's complaints are
// not judged.
bool MisleadsWhenFailing(const std::string &entry) {
  return entry == "REALGetStringEncoding" || entry == "REALGetRBVersion" || entry == "RegisterPluginVersion";
}

// Failures the library cannot see and that leave it with wrong memory, so
// their failing form is not swept (their throwing forms are):
// "StringGetCString" answering "" while "LenB" still counts the string's
// bytes (the library reads the count's bytes from the empty text), and a
// lock entry that does nothing (the library's release of that lock frees
// the handle under it while it still reads it).
bool AnswersInconsistently(const std::string &entry, standin::FaultAction action) {
  return action == standin::FaultAction::Fail &&
         (entry == "StringGetCString" || entry == "REALLockString" || entry == "REALLockObject");
}

class HostFaultSweep : public testing::TestWithParam<Scenario> {
 protected:
  void TearDown() override { standin::Host::instance().clearFaults(); }
};

TEST_P(HostFaultSweep, EveryEntryFailingAndThrowingOnceAndOnEveryCall) {
  const Scenario &scenario = GetParam();
  standin::Host &host = standin::Host::instance();
  const Outcome full = RunScenario(scenario, [] {}, [] {});
  ASSERT_EQ(full.thrown, "");
  ExpectCleanHost(scenario, "without faults");
  int swept = 0;
  for (const std::string &entry : Candidates(scenario)) {
    bool called = false;
    for (standin::FaultAction action : {standin::FaultAction::Fail, standin::FaultAction::ThrowBadAlloc,
                                        standin::FaultAction::ThrowRuntimeError}) {
      for (standin::FaultRepeat repeat : {standin::FaultRepeat::Once, standin::FaultRepeat::FromNth}) {
        const std::string where = entry + (action == standin::FaultAction::Fail ? " failing"
                                           : action == standin::FaultAction::ThrowBadAlloc ? " throwing bad_alloc"
                                                                                            : " throwing runtime_error") +
                                  (repeat == standin::FaultRepeat::Once ? " once" : " on every call");
        if (AnswersInconsistently(entry, action)) break;
        size_t injected = 0;
        const Outcome got = RunScenario(
            scenario, [&] { host.injectFault(entry, action, 1, repeat); },
            [&] {
              injected = host.injectedFaults();
              host.clearFaults();
            });
        const bool misleading = action == standin::FaultAction::Fail && MisleadsWhenFailing(entry);
        if (misleading) host.takeViolations();
        ExpectCleanHost(scenario, where, injected > 0 && (IsRelease(entry) || misleading));
        if (injected == 0) break;  // the scenario does not call it
        called = true;
        if (!misleading) ExpectAcceptable(scenario, got, full, where);
        if (testing::Test::HasFailure()) return;
      }
      if (!called && !AnswersInconsistently(entry, action)) break;
    }
    swept += called;
  }
  std::printf("%s: %d host entries swept\n", scenario.name.c_str(), swept);
  EXPECT_GT(swept, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, HostFaultSweep, testing::ValuesIn(AllScenarios()), ScenarioName);

}  // namespace
}  // namespace sweeps
