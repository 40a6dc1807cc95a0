// Regression tests for faults of the string builders and the text object on
// the host's error paths, driven by the stand-in host's fault injection.
#include <functional>
#include <list>
#include <new>
#include <optional>
#include <stdexcept>

#include "REALtextEncodings.h"
#include "TextTestSupport.h"
#include "rbUtil.h"

namespace {

using standin::FaultAction;
using standin::FaultRepeat;
using testing::ElementsAre;
using testing::IsEmpty;
using text_test::TextTest;

class LibraryFaults : public TextTest {
 protected:
  void OnHost(double version, bool debugging = false) {
    standin::HostConfig config;
    config.hostVersion = version;
    Restart(config, debugging);
  }
  // A string of the test's own, released at the end of the test.
  REALstring Own(const char *utf8) {
    owned_.emplace_back(host.makeString(utf8, kREALTextEncodingUTF8));
    return owned_.back().get();
  }
  void TearDown() override {
    owned_.clear();
    host.clearFaults();
    TextTest::TearDown();
  }

 private:
  std::list<HostStringRef> owned_;
};

// The guard of REALBuildUnicodeString raises the failure with a message built
// by REALBuildUnicodeString; while the host kept throwing, that recursed until
// the stack overflowed. Now a build inside the raise that fails answers nil.
TEST_F(LibraryFaults, BuildUnicodeStringGuardRecursionEndsAfterOneNestedBuild) {
  host.injectFault("REALBuildStringWithEncoding", FaultAction::ThrowBadAlloc, 1, FaultRepeat::FromNth);
  EXPECT_EQ(REALBuildUnicodeString("abc", 3, kREALTextEncodingUTF8), nullptr);
  EXPECT_EQ(host.injectedFaults(), 2u) << "the build and the one build of the message, no more";
  auto raised = host.takePendingException();
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->className, "OutOfMemoryException");
  EXPECT_EQ(raised->message, "") << "the message could not be built";
}

TEST_F(LibraryFaults, BuildUnicodeStringGuardRecursionStillRaisesTheFullMessageWhenTheHostRecovers) {
  struct Case {
    FaultAction action;
    const char *className;
    const char *message;
  };
  const Case cases[] = {
      {FaultAction::ThrowBadAlloc, "OutOfMemoryException", "Failed to allocate memory: std::bad_alloc"},
      {FaultAction::ThrowRuntimeError, "RuntimeException", "C++ Exception: fault injected at REALBuildStringWithEncoding"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.className);
    host.clearFaults();
    host.injectFault("REALBuildStringWithEncoding", c.action);
    EXPECT_EQ(REALBuildUnicodeString("abc", 3, kREALTextEncodingUTF8), nullptr);
    auto raised = host.takePendingException();
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->className, c.className);
    EXPECT_EQ(raised->message, c.message);
  }
}

// The same guard is left by no exception, also when the raise itself fails
// in the host.
TEST_F(LibraryFaults, BuildUnicodeStringGuardRecursionLetsNoExceptionOutOfAFailedRaise) {
  host.injectFault("REALBuildStringWithEncoding", FaultAction::ThrowBadAlloc, 1, FaultRepeat::FromNth);
  host.injectFault("PluginNewInstance", FaultAction::ThrowBadAlloc, 1, FaultRepeat::FromNth);
  REALstring s = reinterpret_cast<REALstring>(1);
  EXPECT_NO_THROW(s = REALBuildUnicodeString("abc", 3, kREALTextEncodingUTF8));
  EXPECT_EQ(s, nullptr);
  EXPECT_FALSE(host.pendingException());
}

// Below 2012.0 a string is built, then tagged; the built string leaked when
// the tagging threw.
TEST_F(LibraryFaults, StringLeakedBelow2012WhenSetStringEncodingThrows) {
  OnHost(2011.0);
  const uint16_t units[] = {'h', 'i'};
  struct Case {
    const char *name;
    std::function<REALstring()> build;
    bool guarded;  // REALBuildUnicodeString turns the throw into a raise
  };
  const Case cases[] = {
      {"REALBuildUnicodeString", [] { return REALBuildUnicodeString("caf\xE9", 4, kREALTextEncodingLatin1); }, true},
      {"REALBuildUnicodeString UTF-16", [&] { return REALBuildUnicodeString(units, 4, kREALTextEncodingUTF16); },
       true},
      {"REALBuildUnicodeStringUTF16", [&] { return REALBuildUnicodeStringUTF16(units, 4); }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clearFaults();
    host.injectFault("REALSetStringEncoding", FaultAction::ThrowBadAlloc);
    if (c.guarded) {
      EXPECT_EQ(c.build(), nullptr);
      auto raised = host.takePendingException();
      ASSERT_TRUE(raised);
      EXPECT_EQ(raised->className, "OutOfMemoryException");
    } else {
      EXPECT_THROW(c.build(), std::bad_alloc);
    }
    EXPECT_EQ(host.injectedFaults(), 1u);
    ExpectBalanced();
  }
}

// A constructor that throws runs no destructor: the lock SetText had taken
// on the string stayed when REALGetStringEncoding threw.
TEST_F(LibraryFaults, NewTextStringLockReleasedWhenGetStringEncodingThrows) {
  REALstring s = Own("text");
  host.injectFault("REALGetStringEncoding", FaultAction::ThrowBadAlloc);
  std::vector<std::string> lines;
  setDebugging(1);
  rbText *t = reinterpret_cast<rbText *>(1);
  lines = zkv_test::LogLines([&] { t = NewText(s); });
  setDebugging(0);
  EXPECT_EQ(t, nullptr);
  EXPECT_THAT(lines, ElementsAre("ZKV Debug: Failed to allocate text object."));
  EXPECT_EQ(host.injectedFaults(), 1u);
  EXPECT_EQ(host.refCount(s), 1) << "only the test's own reference";
}

TEST_F(LibraryFaults, NewTextStringLockReleasedWhenAnyConstructionThrows) {
  REALstring a = Own("first");
  REALstring b = Own("second");
  struct Case {
    const char *name;
    std::function<void()> run;
    int nth;  // the call of REALGetStringEncoding that throws
  };
  rbText held(b);
  const Case cases[] = {
      {"construction", [&] { rbText t(a); }, 1},
      {"copy", [&] { rbText t(held); }, 1},
      {"assignment",
       [&] {
         rbText t(a);
         t = held;
       },
       2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clearFaults();
    host.injectFault("REALGetStringEncoding", FaultAction::ThrowRuntimeError, c.nth);
    EXPECT_THROW(c.run(), std::runtime_error);
    EXPECT_EQ(host.injectedFaults(), 1u);
    EXPECT_EQ(host.refCount(a), 1);
    EXPECT_EQ(host.refCount(b), 2) << "the test's reference and the lock of held";
  }
}

TEST_F(LibraryFaults, NewTextStringLockHeldByTheTextWhenUnlockingTheOldStringThrows) {
  REALstring a = Own("first");
  REALstring b = Own("second");
  {
    rbText t(a);
    host.injectFault("REALUnlockString", FaultAction::ThrowBadAlloc);
    EXPECT_THROW(t.SetText(b), std::bad_alloc);
    EXPECT_EQ(t.GetText(), b) << "held from the moment it was locked";
  }
  EXPECT_EQ(host.refCount(b), 1);
  // The host failed to take a's lock back; give it back for the accounting.
  ASSERT_EQ(host.refCount(a), 2);
  REALUnlockString(a);
}

// Assignment kept `next`: a text taken off the front of one chain, assigned
// and pushed onto another still led into the first chain, so freeing both
// chains freed its old successor twice (use after free under
// AddressSanitizer) and the second chain's old head was lost (leaked).
TEST_F(LibraryFaults, TextAssignmentClearsNextSoAReusedTextMovesToAnotherChain) {
  REALstring a1 = Own("a1"), a2 = Own("a2"), b = Own("b"), c = Own("c");
  rbText *chainA = nullptr;
  rbText *chainB = nullptr;
  AddTextChain(chainA, NewText(a1));
  AddTextChain(chainA, NewText(a2));
  AddTextChain(chainB, NewText(c));
  ASSERT_NE(chainA, nullptr);
  ASSERT_NE(chainB, nullptr);

  rbText *reused = chainA;
  chainA = reused->GetNext();
  setDebugging(1);
  const std::vector<std::string> lines = zkv_test::LogLines([&] {
    *reused = rbText(b);
    AddTextChain(chainB, reused);
  });
  setDebugging(0);
  EXPECT_THAT(lines, IsEmpty()) << "no \"Next already set\" warning";
  EXPECT_EQ(reused->GetText(), b);
  ASSERT_NE(reused->GetNext(), nullptr);
  EXPECT_EQ(reused->GetNext()->GetText(), c);
  EXPECT_EQ(reused->GetNext()->GetNext(), nullptr);
  EXPECT_EQ(host.refCount(a2), 1) << "the old string was unlocked";

  FreeTextChain(chainA);
  FreeTextChain(chainB);
  for (REALstring s : {a1, a2, b, c}) EXPECT_EQ(host.refCount(s), 1);
}

// Below 2013.0 a negative length was read as a huge count of code points:
// the work buffer could not be had and "Out of memory" was logged.
TEST_F(LibraryFaults, Utf32NegativeLengthBelow2013LogsNoOutOfMemory) {
  const uint32_t points[] = {'h', 'i'};
  for (double version : {2011.0, 2012.5}) {
    SCOPED_TRACE(version);
    OnHost(version, true);
    std::optional<std::string> empty, negative;
    uint32_t emptyEncoding = 0, negativeEncoding = 0;
    const std::vector<std::string> lines = zkv_test::LogLines([&] {
      HostStringRef zero(REALBuildUnicodeStringUTF32(points, 0));
      HostStringRef below(REALBuildUnicodeStringUTF32(points, -4));
      HostStringRef lowest(REALBuildUnicodeStringUTF32(points, INT64_MIN));
      if (zero) {
        empty = host.bytes(zero.get());
        emptyEncoding = host.encoding(zero.get());
      }
      if (below) {
        negative = host.bytes(below.get());
        negativeEncoding = host.encoding(below.get());
      }
      EXPECT_EQ(bool(lowest), bool(below));
    });
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(negative, empty) << "no code points, as for a length of 0";
    EXPECT_EQ(negativeEncoding, emptyEncoding);
  }
}

}  // namespace
