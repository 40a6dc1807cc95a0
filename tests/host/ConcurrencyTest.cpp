// Handlers on several threads at once: the host holds its lock only around its
// own bookkeeping, so two threads can be inside plug-in code at the same
// moment, and each can call back into the host meanwhile. Every wait has a
// timeout: a host that serialises handlers fails these tests instead of
// hanging them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Host;
using standin::Kind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The upper limit of each wait. A wait ends as soon as its condition holds, so a passing run does
// not spend this time.
constexpr auto kPatience = std::chrono::seconds(10);

// A one-way signal between threads.
class Signal {
 public:
  // The flag changes under the mutex, so a waiter either sees it set or is already waiting for the
  // notification. It is never lowered again: a later await returns at once, and a second handshake
  // needs another Signal.
  void raise() {
    std::lock_guard<std::mutex> lock(mutex_);
    raised_ = true;
    changed_.notify_all();
  }
  // True when the signal came within the patience.
  bool await() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers a raise that came before the wait, and wake-ups without a cause. On a
    // timeout the result is the flag's value at that moment.
    return changed_.wait_for(lock, kPatience, [&] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

// Two threads meet: each arrives and waits until the other has arrived.
class Meeting {
 public:
  // The count does not go down, so one Meeting serves one pair. A third arrival would find the
  // count at 2 or more and pass without waiting for anybody.
  bool arriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    return changed_.wait_for(lock, kPatience, [&] { return arrived_ >= 2; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
};

// What the handlers of the test class do; set before the threads start.
enum class Plan { Nothing, Meet, PublishAndWait, ResetHost, MakeAndReleaseAnother };

// The plans and counters are atomic because handlers read and change them on several threads at
// once.
std::atomic<Plan> gConstructorPlan{Plan::Nothing};
std::atomic<Plan> gDestructorPlan{Plan::Nothing};
std::atomic<Plan> gGetterPlan{Plan::Nothing};
std::atomic<int> gConstructed{0};
std::atomic<int> gDestroyed{0};
std::atomic<int> gMet{0};
// A plain pointer is enough here: it is set before the threads that use it start, and starting a
// thread makes earlier writes visible to it.
Meeting *gMeeting = nullptr;
// The handshake of a constructor that hands its object to another thread.
std::atomic<REALobject> gPublished{nullptr};
Signal *gConstructing = nullptr;
Signal *gProceed = nullptr;
std::atomic<bool> gProceeded{false};  // the other thread let it go on in time

// Adds one for each side that saw the other in time, so a full meeting adds 2. If the first side
// gave up before the second came, the second would still find two arrivals and the total would be
// 1, which the tests reject.
void meet() {
  if (gMeeting->arriveAndWait()) ++gMet;
}

// Shared by the constructor, the destructor and the getter. It runs on whichever thread the host
// called the handler on, while the host considers that handler active.
void run(Plan plan, REALobject self) {
  switch (plan) {
    case Plan::Meet: meet(); break;
    case Plan::PublishAndWait:
      // The handle is stored before the signal is raised, so a thread that has awaited the signal
      // finds it in gPublished.
      gPublished = self;
      gConstructing->raise();
      gProceeded = gProceed->await();
      break;
    case Plan::ResetHost: Host::instance().reset(); break;
    case Plan::MakeAndReleaseAnother: {
      // Back into the host from a handler on the same thread: a new instance
      // whose constructor and destructor run inside this handler.
      gConstructorPlan = gDestructorPlan = Plan::Nothing;
      // The plans were set to Nothing first because this object has the same class. Otherwise its
      // constructor would make another instance, and so on without end. The change lasts, so a
      // test that wants the outer destructor to do the same has to set that plan again.
      REALobject inner = standin::PluginNewInstance("ConcurrentZKV");
      standin::REALUnlockObject(inner);
      break;
    }
    case Plan::Nothing: break;
  }
}

void constructor(REALobject self) {
  run(gConstructorPlan, self);
  // Counted after the plan has run, so the number tells how many constructors have finished, not
  // how many have begun. The destructor counts in the same way.
  ++gConstructed;
}
void destructor(REALobject self) {
  run(gDestructorPlan, self);
  ++gDestroyed;
}
// The property entry passes 2 as param, so the answer is 40 + 2 = 42.
int64_t slowAnswer(REALobject self, intptr_t param) {
  run(gGetterPlan, self);
  return 40 + param;
}

REALproperty gProperties[] = {
    {"", "Answer", "Integer", 0, reinterpret_cast<REALproc>(&slowAnswer), nullptr, 2},
};
REALclassDefinition gClass{};

class ConcurrencyTest : public host_test::FreshHostTest {
 protected:
  void SetUp() override {
    FreshHostTest::SetUp();
    gConstructorPlan = gDestructorPlan = gGetterPlan = Plan::Nothing;
    gConstructed = gDestroyed = gMet = 0;
    // The pointers lead to members of the fixture, which GoogleTest creates anew for each test, so
    // no signal is already raised and no arrival already counted.
    gMeeting = &meeting;
    gPublished = nullptr;
    gConstructing = &constructing;
    gProceed = &proceed;
    gProceeded = false;
    gClass = REALclassDefinition{};
    gClass.version = 13;
    gClass.name = "ConcurrentZKV";
    gClass.dataSize = 8;
    gClass.constructor = reinterpret_cast<REALproc>(&constructor);
    gClass.destructor = reinterpret_cast<REALproc>(&destructor);
    gClass.properties = gProperties;
    gClass.propertyCount = std::size(gProperties);
    standin::PluginRegisterClass(&gClass);
  }
  // Every test here has to end with no objects, strings or violations left. A test that provokes a
  // violation on purpose removes it with takeViolations before it gets here. The pending exception
  // is that of the thread running the test.
  void TearDown() override {
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_EQ(host.live(Kind::Object), 0u);
    EXPECT_EQ(host.live(Kind::String), 0u);
    EXPECT_FALSE(host.pendingException().has_value());
  }

  Meeting meeting;
  Signal constructing, proceed;
};

TEST_F(ConcurrencyTest, TwoConstructorsAndThenTwoDestructorsRunAtTheSameMoment) {
  gConstructorPlan = Plan::Meet;
  REALobject made[2] = {nullptr, nullptr};
  // Each thread writes its own array element, and the elements are read after both joins, so made
  // needs no lock.
  std::thread first([&] { made[0] = standin::PluginNewInstance("ConcurrentZKV"); });
  std::thread second([&] { made[1] = standin::PluginNewInstance("ConcurrentZKV"); });
  first.join();
  second.join();
  EXPECT_EQ(gMet, 2) << "the constructors did not run at the same time";
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_NE(made[0], made[1]);
  EXPECT_EQ(host.live(Kind::Object), 2u);
  EXPECT_EQ(host.refCount(made[0]), 1);
  EXPECT_EQ(host.refCount(made[1]), 1);
  EXPECT_THAT(host.violations(), IsEmpty());

  // The first Meeting already counts two arrivals and would let a destructor through alone, so the
  // destructors get a new one.
  Meeting nextMeeting;
  gMeeting = &nextMeeting;
  gDestructorPlan = Plan::Meet;
  // Each object has one reference, so its destructor runs inside this call, on the releasing
  // thread.
  std::thread release0([&] { standin::REALUnlockObject(made[0]); });
  std::thread release1([&] { standin::REALUnlockObject(made[1]); });
  release0.join();
  release1.join();
  // gMet was not reset: 2 from the constructors and 2 from the destructors.
  EXPECT_EQ(gMet, 4) << "the destructors did not run at the same time";
  EXPECT_EQ(gDestroyed, 2);
  // A destroyed handle can still be asked about. It counts as 0 references and adds no violation,
  // which TearDown would report.
  EXPECT_EQ(host.refCount(made[0]), 0);
}

TEST_F(ConcurrencyTest, TwoCustomGettersOfOneObjectRunAtTheSameMoment) {
  REALobject o = standin::PluginNewInstance("ConcurrentZKV");
  ASSERT_NE(o, nullptr);
  gGetterPlan = Plan::Meet;
  int64_t values[2] = {0, 0};
  bool answered[2] = {false, false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 2; ++i)
    readers.emplace_back([&, i] { answered[i] = standin::REALGetPropValueInteger(o, "Answer", &values[i]); });
  for (std::thread &t : readers) t.join();
  EXPECT_EQ(gMet, 2) << "the getters did not run at the same time";
  EXPECT_TRUE(answered[0] && answered[1]);
  EXPECT_EQ(values[0], 42);
  EXPECT_EQ(values[1], 42);
  // Whatever the host did to the object during the two getter calls, its count is back at the
  // maker's single reference.
  EXPECT_EQ(host.refCount(o), 1);
  standin::REALUnlockObject(o);
  EXPECT_EQ(gDestroyed, 1);
}

// Thread B's function builds strings, makes and releases an object and raises,
// all while thread A is inside a constructor; the raise comes back to B's
// frame only.
struct CallerWork {
  // Raised by A's constructor once it is running. B waits for it and raises bDone at the end,
  // which lets that constructor go on.
  Signal *aInside;
  Signal *bDone;
  bool sawA = false;
  std::string built;
};

void workWhileAnotherHandlerRuns(void *data) {
  auto *work = static_cast<CallerWork *>(data);
  // Waiting first makes everything below happen while A is inside its constructor. The result is
  // kept so that the test can tell an overlap from a timeout.
  work->sawA = work->aInside->await();
  REALstring s = standin::REALBuildString("meanwhile", 9);
  standin::REALLockString(s);
  work->built = static_cast<const char *>(standin::StringGetCString(s));
  // Two unlocks, one for the build and one for the extra lock.
  standin::REALUnlockString(s);
  standin::REALUnlockString(s);
  REALobject other = standin::PluginNewInstance("Dictionary");
  standin::REALUnlockObject(other);
  REALobject e = standin::PluginNewInstance("OutOfBoundsException");
  REALstring message = standin::REALBuildStringWithEncoding("from B", 6, kREALTextEncodingUTF8);
  standin::REALSetPropValueString(e, "Message", message);
  standin::REALUnlockString(message);
  // The raise returns normally and the host holds the exception by a reference of its own. That is
  // why e can be unlocked next and the test still finds the raised object with a count of 1.
  standin::RuntimeRaiseException(e);
  standin::REALUnlockObject(e);
  // Raised last, so a timeout of A's wait means that one of the host calls above was held up.
  work->bDone->raise();
}

TEST_F(ConcurrencyTest, AHandlerCallsIntoTheHostWhileAnotherThreadIsInsideAHandler) {
  Signal aInside, bDone;
  gConstructorPlan = Plan::PublishAndWait;  // A: inside the constructor until B is done
  // The constructor reaches its signals through the global pointers, so this test can swap in its
  // own pair before the threads start.
  gConstructing = &aInside;
  gProceed = &bDone;
  REALobject made = nullptr;
  // Starts as true, the failing answer, so the check passes only if thread A really looked and
  // found nothing.
  bool aHadPending = true;
  std::thread a([&] {
    made = standin::PluginNewInstance("ConcurrentZKV");
    // Asked on thread A itself, because a pending exception is visible on the raising thread
    // alone.
    aHadPending = host.pendingException().has_value();
  });
  CallerWork work{&aInside, &bDone};
  REALobject raised = nullptr;
  std::thread b([&] { raised = standin::PluginCallFunctionWithExceptionHandler(&workWhileAnotherHandlerRuns, &work); });
  a.join();
  b.join();
  EXPECT_TRUE(work.sawA);
  EXPECT_TRUE(gProceeded) << "B could not call into the host while A was inside its constructor";
  EXPECT_EQ(work.built, "meanwhile");
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(aHadPending) << "B's raise reached thread A";
  ASSERT_NE(raised, nullptr) << "B's raise did not come back to its own frame";
  EXPECT_EQ(host.className(raised), "OutOfBoundsException");
  EXPECT_EQ(host.refCount(raised), 1);
  // The object A made and the exception B raised. The Dictionary has already been released.
  EXPECT_EQ(host.live(Kind::Object), 2u);
  EXPECT_EQ(host.live(Kind::String), 1u);  // the message
  // The exception's Message slot holds the last reference to the string, so this release has to
  // bring the number of live strings to 0 for TearDown.
  standin::REALUnlockObject(raised);
  standin::REALUnlockObject(made);
}

// Each frame's raise belongs to the thread that raised it, also when both
// frames are open at the same moment.
struct Raiser {
  const char *className;
  bool met = false;
};

// The raise comes before the meeting, so when both sides meet, both exceptions are outstanding and
// both frames still open. A host with one slot shared by all threads would mix them up here.
void raiseThenMeet(void *data) {
  auto *raiser = static_cast<Raiser *>(data);
  REALobject e = standin::PluginNewInstance(raiser->className);
  standin::RuntimeRaiseException(e);
  standin::REALUnlockObject(e);
  raiser->met = gMeeting->arriveAndWait();
}

TEST_F(ConcurrencyTest, OpenFramesOnTwoThreadsEachGetTheirOwnRaise) {
  Raiser raisers[2] = {{"OutOfBoundsException"}, {"UnsupportedOperationException"}};
  REALobject raised[2] = {nullptr, nullptr};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] { raised[i] = standin::PluginCallFunctionWithExceptionHandler(&raiseThenMeet, &raisers[i]); });
  for (std::thread &t : threads) t.join();
  EXPECT_TRUE(raisers[0].met && raisers[1].met);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(raised[i], nullptr) << i;
    EXPECT_EQ(host.className(raised[i]), raisers[i].className);
    standin::REALUnlockObject(raised[i]);
  }
}

// Outside any frame a raise is pending for the raising thread alone.
TEST_F(ConcurrencyTest, ATopLevelRaiseIsPendingOnlyOnItsThread) {
  std::optional<standin::RaisedException> seenByMainMeanwhile, takenByRaiser;
  Signal raised, looked;
  std::thread raiser([&] {
    REALobject e = standin::PluginNewInstance("OutOfMemoryException");
    standin::RuntimeRaiseException(e);
    standin::REALUnlockObject(e);
    raised.raise();
    // Keeps the raising thread alive, with its exception pending, until the main thread has
    // looked. Without this wait the main thread might look after the exception had been taken.
    looked.await();
    // Taken on the raising thread, as the main thread has no access to it.
    takenByRaiser = host.takePendingException();
  });
  ASSERT_TRUE(raised.await());
  seenByMainMeanwhile = host.pendingException();
  looked.raise();
  raiser.join();
  EXPECT_FALSE(seenByMainMeanwhile.has_value());
  ASSERT_TRUE(takenByRaiser.has_value());
  EXPECT_EQ(takenByRaiser->className, "OutOfMemoryException");
}

TEST_F(ConcurrencyTest, ObjectReleasedToZeroOnAnotherThreadWhileItsConstructorRunsIsDestroyedAfterIt) {
  gConstructorPlan = Plan::PublishAndWait;
  // A non-null filler, so that nullptr at the end can only have come from PluginNewInstance.
  REALobject made = reinterpret_cast<REALobject>(&made);
  std::thread a([&] { made = standin::PluginNewInstance("ConcurrentZKV"); });
  ASSERT_TRUE(constructing.await());
  int destroyedDuringConstruction = -1;
  std::thread b([&] {
    // Drops the new object's only reference while its constructor is still waiting in
    // PublishAndWait on thread A.
    standin::REALUnlockObject(gPublished.load());
    // Read right after the release and before A may go on. A 0 shows that the destructor was put
    // off, while the starting value of -1 would show that this thread never got here.
    destroyedDuringConstruction = gDestroyed;
    proceed.raise();
  });
  a.join();
  b.join();
  EXPECT_EQ(destroyedDuringConstruction, 0);
  EXPECT_EQ(gConstructed, 1);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(made, nullptr);  // no dead handle for the caller
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("was released to zero while its constructors ran")));
}

TEST_F(ConcurrencyTest, HandlersReenterTheHostOnTheirOwnThread) {
  gConstructorPlan = Plan::MakeAndReleaseAnother;
  REALobject o = standin::PluginNewInstance("ConcurrentZKV");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(gConstructed, 2);
  EXPECT_EQ(gDestroyed, 1);  // the inner one, before its maker's constructor ended
  EXPECT_EQ(host.live(Kind::Object), 1u);
  // Set again because the constructor's plan cleared both. The release then adds one construction,
  // the inner one, and two destructions, the inner and the outer: 2 + 1 and 1 + 2 both make 3.
  gDestructorPlan = Plan::MakeAndReleaseAnother;
  standin::REALUnlockObject(o);
  EXPECT_EQ(gConstructed, 3);
  EXPECT_EQ(gDestroyed, 3);
}

TEST_F(ConcurrencyTest, ResetFromInsideAHandlerIsRefused) {
  // The reset comes from inside a constructor the host is running. If it waited for running
  // handlers, as a reset from another thread does, it would wait for itself.
  gConstructorPlan = Plan::ResetHost;
  REALobject o = standin::PluginNewInstance("ConcurrentZKV");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(host.refCount(o), 1);  // still known: nothing was reset
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("nothing was reset")));
  standin::REALUnlockObject(o);
}

TEST_F(ConcurrencyTest, ResetWaitsForHandlersRunningOnOtherThreads) {
  gConstructorPlan = Plan::PublishAndWait;
  // The handle is dropped on purpose: the reset that follows the constructor removes the object,
  // and TearDown checks that none is left.
  std::thread a([&] { standin::PluginNewInstance("ConcurrentZKV"); });
  ASSERT_TRUE(constructing.await());
  std::atomic<bool> resetDone{false};
  std::thread r([&] {
    host.reset();
    resetDone = true;
  });
  // Gives the reset time to finish too early. If thread r is slow to start, the check below still
  // passes, so a busy machine cannot make a correct host fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(resetDone) << "reset freed the records of a running constructor";
  proceed.raise();
  a.join();
  r.join();
  EXPECT_TRUE(resetDone);
  EXPECT_EQ(gConstructed, 1);
}

}  // namespace
