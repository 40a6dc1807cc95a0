// Fault injection: an armed entry fails or throws on the calls it was armed
// for, and on no other call or entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::FaultAction;
using standin::FaultRepeat;
using standin::Kind;
using testing::HasSubstr;
using testing::IsEmpty;

// Arms named host entries to fail or throw, calls them, and compares which calls went wrong with
// the host's own count of injected faults. BuildFailures is the usual probe: it makes n calls and
// records nil answers in call order, so a result can be compared with a list such as false, true.
// TearDown disarms the faults before its checks, then demands that an injected fault left neither
// a violation nor a live string.
class FaultInjectionTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override {
    host.clearFaults();
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_EQ(host.live(Kind::String), 0u) << "strings leaked";
  }
  // Builds n strings; true where the build answered nil.
  std::vector<bool> BuildFailures(int n) {
    std::vector<bool> failed;
    for (int i = 0; i < n; ++i) {
      REALstring s = standin::REALBuildString("abc", 3);
      failed.push_back(s == nullptr);
      // A nil answer made no string, so there is nothing to unlock; a real one is released at once
      // to keep the live count at 0.
      if (s) standin::REALUnlockString(s);
    }
    return failed;
  }
};

struct WhichCalls {
  const char *name;
  int nth;
  FaultRepeat repeat;
  std::vector<bool> failed;  // per call from arming
};

TEST_F(FaultInjectionTest, FailHitsOnlyTheCallsArmedFor) {
  const WhichCalls cases[] = {
      {"first call once", 1, FaultRepeat::Once, {true, false, false, false}},
      {"third call once", 3, FaultRepeat::Once, {false, false, true, false}},
      {"from the second on", 2, FaultRepeat::FromNth, {false, true, true, true}},
      {"every call", 1, FaultRepeat::FromNth, {true, true, true, true}},
  };
  for (const WhichCalls &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case from zero: a FromNth fault of the case before would still be armed, and its
    // hits would add to injectedFaults().
    host.clearFaults();
    host.injectFault("REALBuildString", FaultAction::Fail, c.nth, c.repeat);
    const std::vector<bool> failed = BuildFailures(4);
    EXPECT_EQ(failed, c.failed);
    // The expected count is the number of true entries: 1 for the third call once, 3 for a fault
    // from the second call on.
    EXPECT_EQ(host.injectedFaults(), size_t(std::count(c.failed.begin(), c.failed.end(), true)));
  }
}

TEST_F(FaultInjectionTest, OtherEntriesAndCallsBeforeArmingAreNotCounted) {
  BuildFailures(3);  // calls before arming do not count towards nth
  host.injectFault("REALBuildString", FaultAction::Fail, 2);
  REALstring other = standin::REALBuildStringWithEncoding("x", 1, 0x0600);
  ASSERT_NE(other, nullptr);
  standin::REALUnlockString(other);
  // The call to REALBuildStringWithEncoding did not use up a count, so the first build here is
  // call 1 and passes, and the second is call 2 and fails.
  EXPECT_EQ(BuildFailures(2), (std::vector<bool>{false, true}));
  EXPECT_EQ(host.injectedFaults(), 1u);
}

TEST_F(FaultInjectionTest, AVoidEntryThatFailsDoesNothing) {
  REALstring s = standin::REALBuildStringWithEncoding("abc", 3, 0x0201);
  host.injectFault("REALSetStringEncoding", FaultAction::Fail);
  standin::REALSetStringEncoding(s, 0x0600);
  EXPECT_EQ(host.encoding(s), 0x0201u);
  standin::REALSetStringEncoding(s, 0x0600);  // armed once: the next call works
  EXPECT_EQ(host.encoding(s), 0x0600u);
  EXPECT_EQ(host.injectedFaults(), 1u);
  standin::REALUnlockString(s);
}

TEST_F(FaultInjectionTest, ThrowLeavesTheEntryWithTheChosenException) {
  host.injectFault("REALBuildString", FaultAction::ThrowBadAlloc);
  EXPECT_THROW(standin::REALBuildString("abc", 3), std::bad_alloc);
  host.injectFault("REALGetStringEncoding", FaultAction::ThrowRuntimeError);
  try {
    // Nil is harmless here because the armed throw comes before the argument matters; otherwise
    // TearDown could find a violation.
    standin::REALGetStringEncoding(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error &e) {
    EXPECT_THAT(e.what(), HasSubstr("REALGetStringEncoding"));
  }
  EXPECT_EQ(host.injectedFaults(), 2u);
  // A throw is the host's own failure, not a fault of the caller, and it
  // made nothing: no violation, no string.
  EXPECT_EQ(host.live(Kind::String), 0u);
  // The throw was armed for one call, which EXPECT_THROW used up, so the next build succeeds.
  EXPECT_EQ(BuildFailures(1), std::vector<bool>{false});
}

TEST_F(FaultInjectionTest, ResetAndClearDisarmAndZeroTheCount) {
  host.injectFault("REALBuildString", FaultAction::Fail, 1, FaultRepeat::FromNth);
  BuildFailures(2);
  EXPECT_EQ(host.injectedFaults(), 2u);
  // The fault armed from the first call on would hit every later build, so the success below can
  // come only from the reset.
  host.reset();
  EXPECT_EQ(host.injectedFaults(), 0u);
  EXPECT_EQ(BuildFailures(1), std::vector<bool>{false});
  host.injectFault("REALBuildString", FaultAction::Fail, 1, FaultRepeat::FromNth);
  host.clearFaults();
  EXPECT_EQ(BuildFailures(1), std::vector<bool>{false});
  EXPECT_EQ(host.injectedFaults(), 0u);
}

TEST_F(FaultInjectionTest, ResolvedEntriesAreArmedByTheirResolverName) {
  using Build = REALstring (*)(const char *, int32_t);
  // The resolver gives an untyped address, so the cast must match the entry's real signature. A
  // call through this pointer has to meet the same armed fault as a direct call.
  auto build = reinterpret_cast<Build>(standin::Host::resolve("REALBuildString"));
  ASSERT_NE(build, nullptr);
  host.injectFault("REALBuildString", FaultAction::Fail);
  EXPECT_EQ(build("abc", 3), nullptr);
  EXPECT_EQ(host.injectedFaults(), 1u);
}

TEST_F(FaultInjectionTest, CallsOnManyThreadsAreCountedOnce) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 200;
  host.injectFault("REALBuildString", FaultAction::Fail, 300);  // one call among all threads
  // Each entry gets 4 * 200 = 800 calls. This one fails from call 101 to call 800, which is 700
  // nil answers whichever threads make them.
  host.injectFault("REALBuildStringWithEncoding", FaultAction::Fail, 101, FaultRepeat::FromNth);
  std::atomic<int> nil{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&nil] {
      for (int i = 0; i < kCalls; ++i) {
        // Both builds run before the loop body, as the braced list is filled first, so a nil from
        // one entry does not keep the other from being called.
        for (REALstring s : {standin::REALBuildString("a", 1), standin::REALBuildStringWithEncoding("b", 1, 0x0600)}) {
          if (s) {
            standin::REALUnlockString(s);
          } else {
            ++nil;
          }
        }
      }
    });
  }
  // The threads hold nil by reference, so they must end before it is read and before it goes out
  // of scope.
  for (std::thread &t : threads) t.join();
  // 1 + (800 - 100) = 701: one nil from the fault on call 300 and 700 from the other entry.
  const int expected = 1 + (kThreads * kCalls - 100);
  EXPECT_EQ(nil.load(), expected);
  EXPECT_EQ(host.injectedFaults(), size_t(expected));
}

}  // namespace
