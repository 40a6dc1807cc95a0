// Reference accounting: faults of the library become violations, not crashes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using standin::Host;
using standin::Kind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class AccountingTest : public host_test::FreshHostTest {};

TEST_F(AccountingTest, CountsLocksAndReleasesOfStringsAndObjects) {
  REALstring s = standin::REALBuildString("abc", 3);
  REALobject o = host.newInstance("Dictionary");
  standin::REALLockString(s);
  standin::REALLockObject(o);
  // One reference from the creation and one from the lock.
  EXPECT_EQ(host.refCount(s), 2);
  EXPECT_EQ(host.refCount(o), 2);
  EXPECT_EQ(host.live(Kind::String), 1u);
  EXPECT_EQ(host.live(Kind::Object), 1u);
  // Two rounds, one for the lock and one for the creation; the second brings both handles to 0.
  for (int i = 0; i < 2; ++i) {
    standin::REALUnlockString(s);
    standin::REALUnlockObject(o);
  }
  EXPECT_EQ(host.live(Kind::String), 0u);
  EXPECT_EQ(host.live(Kind::Object), 0u);
  // Asking for the count of a released string is allowed: it answers 0 and adds no violation, as
  // the next line shows.
  EXPECT_EQ(host.refCount(s), 0);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(AccountingTest, DoubleReleaseIsAViolation) {
  REALstring s = standin::REALBuildString("abc", 3);
  REALobject o = host.newInstance("Dictionary");
  // The first release is the rightful one and takes the count from 1 to 0; the second is the
  // fault.
  standin::REALUnlockString(s);
  standin::REALUnlockString(s);
  standin::REALUnlockObject(o);
  standin::REALUnlockObject(o);
  EXPECT_THAT(host.violations(), ElementsAre(HasSubstr("already released"), HasSubstr("already released")));
  // A late use of the dead string is recognised too.
  standin::REALLockString(s);
  // The list was only read above, not taken, so the late lock makes it three.
  EXPECT_EQ(host.violations().size(), 3u);
}

TEST_F(AccountingTest, HandlesTheHostNeverMadeAreViolations) {
  // Memory of the test itself: a valid address, but not one the host handed out.
  char foreign[64] = {};
  standin::REALUnlockString(reinterpret_cast<REALstring>(foreign));
  standin::REALLockObject(reinterpret_cast<REALobject>(foreign));
  // A string is not an object.
  REALstring s = standin::REALBuildString("x", 1);
  standin::REALUnlockObject(reinterpret_cast<REALobject>(s));
  EXPECT_THAT(host.violations(), ElementsAre(HasSubstr("never made"), HasSubstr("never made"), HasSubstr("never made")));
  // The refused object release did not touch the string, so its one reference is still there and
  // the next line has to give it back.
  EXPECT_EQ(host.refCount(s), 1);
  standin::REALUnlockString(s);
}

TEST_F(AccountingTest, StringDataRecordsAreGivenBackOnce) {
  REALstring s = standin::REALBuildStringWithEncoding("abc", 3, kREALTextEncodingUTF8);
  REALstringData data{};
  // The string is UTF-8 and the data is asked for in UTF-16. The rest of the test needs a filled
  // record, hence the ASSERT.
  ASSERT_TRUE(standin::PluginGetStringData(s, kREALTextEncodingUTF16, &data));
  EXPECT_EQ(host.live(Kind::StringData), 1u);
  standin::PluginDisposeStringData(&data);
  EXPECT_EQ(host.live(Kind::StringData), 0u);
  standin::PluginDisposeStringData(&data);
  // The last field, which the host fills in a real record, points to the record itself here, so
  // the host cannot know it.
  REALstringData forged{"abc", 3, kREALTextEncodingUTF8, &forged};
  standin::PluginDisposeStringData(&forged);
  EXPECT_THAT(host.violations(), ElementsAre(HasSubstr("already given back"), HasSubstr("never filled")));
  standin::REALUnlockString(s);
}

TEST_F(AccountingTest, NilIsEmptyWhereTheContractAllowsIt) {
  standin::REALLockString(nullptr);
  standin::REALUnlockObject(nullptr);
  EXPECT_EQ(standin::REALGetStringEncoding(nullptr), kREALTextEncodingUnknown);
  EXPECT_EQ(standin::REALConvertString(nullptr, kREALTextEncodingUTF8), nullptr);
  EXPECT_THAT(host.violations(), IsEmpty());
  // Here nil is a fault, unlike in the calls above, whose silence is checked first so that this
  // message stands alone.
  standin::StringGetCString(nullptr);
  EXPECT_THAT(host.violations(), ElementsAre(HasSubstr("nil string")));
}

TEST_F(AccountingTest, ResolverAnswersEntriesAndHonoursRemovedOnes) {
  EXPECT_EQ(Host::resolve("REALLockString"), reinterpret_cast<void *>(&standin::REALLockString));
  EXPECT_EQ(Host::resolve("RuntimeRaiseException"), reinterpret_cast<void *>(&standin::RuntimeRaiseException));
  EXPECT_NE(Host::resolve("PluginBooleanArrayInsertProc"), nullptr);
  EXPECT_EQ(Host::resolve("NoSuchEntry"), nullptr);
  // A removed entry imitates a host that lacks it: the name that resolved above gives null after
  // the reset.
  standin::HostConfig config;
  config.removed = {"REALLockString"};
  host.reset(config);
  EXPECT_EQ(Host::resolve("REALLockString"), nullptr);
}

TEST_F(AccountingTest, TakeViolationsHandsOverAndClears) {
  standin::REALUnlockString(reinterpret_cast<REALstring>(&host));
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("never made")));
  EXPECT_THAT(host.takeViolations(), IsEmpty());
  EXPECT_THAT(host.violations(), IsEmpty());
}

#if defined(__SANITIZE_ADDRESS__)
// A late read of a dead handle's memory is reported where it happens; the
// host itself still tells dead from alive and frees everything at reset.
TEST_F(AccountingTest, QuarantinedMemoryIsPoisonedAndResetStillFreesIt) {
  // The addresses of the bytes are noted while the handles are alive. After the releases the test
  // only asks whether they are poisoned, since reading through them would make AddressSanitizer
  // stop the program.
  REALstring s = standin::REALBuildString("abc", 3);
  const char *bytes = static_cast<const char *>(standin::StringGetCString(s));
  REALobject o = standin::PluginNewInstance("Dictionary");
  REALtext t = host.makeText("x");
  REALtextData *data = standin::PluginGetTextData(t, "utf-8", true);
  const char *textBytes = static_cast<const char *>(data->data);
  // The text data is given back before the text itself is released.
  standin::PluginDisposeTextData(data);
  standin::REALUnlockString(s);
  standin::REALUnlockObject(o);
  host.releaseText(t);
  EXPECT_TRUE(__asan_address_is_poisoned(bytes));
  EXPECT_TRUE(__asan_address_is_poisoned(o));
  EXPECT_TRUE(__asan_address_is_poisoned(textBytes));
  standin::REALUnlockString(s);  // found dead in the registry, not by reading it
  standin::REALUnlockObject(o);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("already released"), HasSubstr("already released")));
  EXPECT_EQ(host.refCount(o), 0);
  // The reset has to free blocks that are still poisoned; a mistake there would end the program
  // here.
  host.reset();
}
#endif

}  // namespace
