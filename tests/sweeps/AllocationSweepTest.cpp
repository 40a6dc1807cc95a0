// The allocation-failure sweep: for each scenario, the nth allocation of the
// library fails, for n = 1, 2, ... until a run makes fewer than n; once only
// that one, once every one from the nth on. Every run ends without a crash,
// a leak (the host's accounting here, LeakSanitizer in the sanitizer tree)
// or a violation, and with the failure behaviour: a warning line, nil, an
// empty view, a registration left out.
#include <gtest/gtest.h>

#include "FailingAllocation.h"
#include "SweepRun.h"

namespace sweeps {
namespace {

constexpr int64_t kMostAllocations = 5000;  // a scenario that allocates more is itself a fault

class AllocationSweep : public testing::TestWithParam<Scenario> {
 protected:
  void TearDown() override { StopFailingAllocations(); }
};

TEST_P(AllocationSweep, EveryAllocationFailingOnceAndFromItsTurnOn) {
  const Scenario &scenario = GetParam();
  int64_t allocations = 0;
  const Outcome full = RunScenario(
      scenario, [] { FailAllocation(kMostAllocations + 1, AllocationFailure::Once); },
      [&] {
        allocations = AllocationCalls();
        StopFailingAllocations();
      });
  ASSERT_EQ(full.thrown, "");
  ExpectCleanHost(scenario, "without failures");
  ASSERT_LE(allocations, kMostAllocations);
  for (int64_t nth = 1; nth <= allocations + 1; ++nth) {
    for (AllocationFailure how : {AllocationFailure::Once, AllocationFailure::FromNth}) {
      const std::string where = std::string(how == AllocationFailure::Once ? "only allocation " : "allocations from ") +
                                std::to_string(nth) + " failing";
      int64_t failed = 0;
      const Outcome got = RunScenario(
          scenario, [&] { FailAllocation(nth, how); },
          [&] {
            failed = FailedAllocations();
            StopFailingAllocations();
          });
      ExpectCleanHost(scenario, where);
      ExpectAcceptable(scenario, got, full, where, true);
      if (nth > allocations) {
        // Past the last allocation the run is the one without failures.
        EXPECT_EQ(failed, 0) << where;
        EXPECT_EQ(got.items, full.items) << where;
      }
      if (testing::Test::HasFailure()) return;  // the first failing run says it all
    }
  }
  RecordProperty("allocations", std::to_string(allocations));
  std::printf("%s: %lld allocation points swept\n", scenario.name.c_str(), static_cast<long long>(allocations));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AllocationSweep, testing::ValuesIn(AllScenarios()), ScenarioName);

}  // namespace
}  // namespace sweeps
