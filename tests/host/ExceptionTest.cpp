// Exceptions: raised into the running handler frame, or pending at top level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Host;

// Builds an exception object with a message and the number 7, raises it, and drops the local
// references, because a raise returns to its caller. The callbacks below run under
// PluginCallFunctionWithExceptionHandler, which hands the raised object back to the test; the test
// then holds a reference it must unlock. Without such a frame the exception stays pending in the
// host until taken. TearDown demands an empty violation list, so a test that provokes violations
// has to empty the list before it ends.
void raise(const char *className, const char *message) {
  REALobject e = standin::PluginNewInstance(className);
  REALstring m = standin::REALBuildStringWithEncoding(message, int32_t(strlen(message)), kREALTextEncodingUTF8);
  standin::REALSetPropValueString(e, "Message", m);
  standin::REALSetPropValueInteger(e, "ErrorNumber", 7);
  standin::RuntimeRaiseException(e);
  standin::REALUnlockObject(e);
  standin::REALUnlockString(m);
}

void raiseOutOfBounds(void *) { raise("OutOfBoundsException", "too big"); }
void raiseNothing(void *data) { *static_cast<int *>(data) = 1; }
// Opens a second handler frame inside the one the test opened and passes that frame's exception
// out through data, as a callback has no return value.
void raiseInNestedFrame(void *data) {
  REALobject inner = standin::PluginCallFunctionWithExceptionHandler(&raiseOutOfBounds, nullptr);
  *static_cast<REALobject *>(data) = inner;
}

class ExceptionTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override { EXPECT_THAT(host.violations(), testing::IsEmpty()); }
};

TEST_F(ExceptionTest, HandlerFrameReturnsTheRaisedException) {
  REALobject e = standin::PluginCallFunctionWithExceptionHandler(&raiseOutOfBounds, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(host.className(e), "OutOfBoundsException");
  EXPECT_EQ(host.refCount(e), 1);  // the caller's reference only
  REALstring m = nullptr;
  ASSERT_TRUE(standin::REALGetPropValueString(e, "Message", &m));
  EXPECT_EQ(host.bytes(m), "too big");
  int64_t number = 0;
  EXPECT_TRUE(standin::REALGetPropValueInteger(e, "ErrorNumber", &number));
  EXPECT_EQ(number, 7);
  EXPECT_TRUE(standin::RuntimeObjectIsa(e, standin::pluginObjectType("RuntimeException")));
  EXPECT_FALSE(host.pendingException().has_value());
  standin::REALUnlockString(m);
  standin::REALUnlockObject(e);
  // With both references dropped no object or string may remain, so this also shows that raise and
  // the property reads left none behind.
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
}

TEST_F(ExceptionTest, NoRaiseGivesNil) {
  int ran = 0;
  EXPECT_EQ(standin::PluginCallFunctionWithExceptionHandler(&raiseNothing, &ran), nullptr);
  EXPECT_EQ(ran, 1);
}

TEST_F(ExceptionTest, NestedFramesKeepTheirOwnException) {
  REALobject inner = nullptr;
  // The outer call gives nil because the inner frame has already taken the exception; the object
  // arrives through inner, with a reference to unlock.
  EXPECT_EQ(standin::PluginCallFunctionWithExceptionHandler(&raiseInNestedFrame, &inner), nullptr);
  ASSERT_NE(inner, nullptr);
  standin::REALUnlockObject(inner);
}

TEST_F(ExceptionTest, TopLevelRaiseIsPendingUntilTaken) {
  raise("UnsupportedOperationException", "not here");
  auto pending = host.pendingException();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->className, "UnsupportedOperationException");
  EXPECT_EQ(pending->message, "not here");
  EXPECT_EQ(pending->errorNumber, 7);
  // The returned value is a copy of the details, not an object to unlock: the object count is 0
  // two lines later with no unlock here.
  EXPECT_TRUE(host.takePendingException().has_value());
  EXPECT_FALSE(host.pendingException().has_value());
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
}

TEST_F(ExceptionTest, RaisingANonExceptionIsAViolation) {
  REALobject o = standin::PluginNewInstance("Dictionary");
  standin::RuntimeRaiseException(o);
  standin::RuntimeRaiseException(nullptr);
  // Matched in order: the Dictionary was raised first, nil second. Reading violations() leaves the
  // list in place, hence the reset at the end.
  EXPECT_THAT(host.violations(), testing::ElementsAre(testing::HasSubstr("not an exception"),
                                                      testing::HasSubstr("nil exception")));
  standin::REALUnlockObject(o);
  host.reset();
}

void raiseTwice(void *) {
  raise("OutOfBoundsException", "first");
  raise("RuntimeException", "second");
}

// A raise never unwinds: a second one in the frame is the caller's fault,
// the first stays pending and the second is not kept alive.
TEST_F(ExceptionTest, SecondRaiseInTheSameFrameIsAViolation) {
  REALobject e = standin::PluginCallFunctionWithExceptionHandler(&raiseTwice, nullptr);
  EXPECT_THAT(host.takeViolations(), testing::ElementsAre(testing::HasSubstr("pending in the same frame")));
  EXPECT_EQ(host.className(e), "OutOfBoundsException");
  // The one live object is the first exception, held by e. If the refused second raise had kept a
  // reference, this would be 2.
  EXPECT_EQ(host.live(standin::Kind::Object), 1u);
  standin::REALUnlockObject(e);
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
}

}  // namespace
