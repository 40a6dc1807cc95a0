// Plug-in classes: instance data, constructor and destructor order, standard
// and custom accessors, methods by declaration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Host;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

struct Data {
  int64_t count;
  REALstring name;
  bool flag;
};

std::vector<std::string> calls;
// Both records need static lifetime: the host keeps their addresses and writes the instance data
// offset into forSystemUse.
REALclassDefinition baseClass{};
REALclassDefinition derivedClass{};

// Valid for objects of the derived class, the one that sets dataSize to the size of Data.
Data *dataOf(REALobject o) { return static_cast<Data *>(Host::instance().instanceData(o)); }

void baseConstructor(REALobject) { calls.push_back("base constructor"); }
void baseDestructor(REALobject) { calls.push_back("base destructor"); }
// The 5 is what later tests count on: Count reads 5, Describe answers 5 and Twice gives 11.
void derivedConstructor(REALobject o) {
  calls.push_back("derived constructor");
  dataOf(o)->count = 5;
}
// What the derived destructor does with the String field Name.
enum class NameField { ReleaseAndClear, Leave, ReleaseOnly };
// Read when the object dies, so a test may change it at any time before the last unlock.
NameField nameField = NameField::ReleaseAndClear;

// Leave keeps the reference in the field, and ReleaseOnly leaves a dead handle there. Where a test
// never set Name, the unlock gets nil, which records no violation.
void derivedDestructor(REALobject o) {
  calls.push_back("derived destructor");
  if (nameField == NameField::Leave) return;
  standin::REALUnlockString(dataOf(o)->name);
  if (nameField == NameField::ReleaseAndClear) dataOf(o)->name = nullptr;
}
// param is the last column of the property's row, here 1, so a count of 5 gives 5 * 2 + 1 = 11.
int64_t twice(REALobject self, intptr_t param) { return dataOf(self)->count * 2 + param; }
int64_t describe(REALobject self) { return dataOf(self)->count; }
REALstring gGetterResult = nullptr;
// Hands the handle on without locking it, so the reference the test built passes to whoever called
// the getter.
REALstring label(REALobject, intptr_t) { return gGetterResult; }

// For the standard accessors the last column is a byte offset into Data; for custom getters it is
// the param they receive. A null setter makes the property read-only. Outside starts 4 bytes
// before the end of Data, so its 8-byte Integer would run 4 bytes past it.
REALproperty derivedProperties[] = {
    {"", "Count", "Integer", 0, REALstandardGetter, REALstandardSetter, offsetof(Data, count)},
    {"", "Name", "String", 0, REALstandardGetter, REALstandardSetter, offsetof(Data, name)},
    {"", "Twice", "Integer", 0, reinterpret_cast<REALproc>(&twice), nullptr, 1},
    {"", "Outside", "Integer", 0, REALstandardGetter, REALstandardSetter, sizeof(Data) - 4},
    {"", "Label", "String", 0, reinterpret_cast<REALproc>(&label), nullptr, 0},
};
// The declaration string is also the lookup key and is compared exactly, capitals included.
REALmethodDefinition derivedMethods[] = {
    {reinterpret_cast<REALproc>(&describe), nullptr, "Describe() as Integer", 0},
};

class ClassTest : public host_test::FreshHostTest {
 protected:
  // The base set-up comes first, so that the classes are registered with the fresh host.
  void SetUp() override {
    FreshHostTest::SetUp();
    registerClasses();
  }
  // Separate from SetUp because a test that resets the host in mid-run has to register again. The
  // records are rebuilt from empty, which also wipes the offset the host wrote earlier.
  void registerClasses() {
    calls.clear();
    nameField = NameField::ReleaseAndClear;
    gGetterResult = nullptr;
    baseClass = REALclassDefinition{};
    baseClass.version = 13;
    baseClass.name = "BaseZKVTest";
    baseClass.constructor = reinterpret_cast<REALproc>(&baseConstructor);
    baseClass.destructor = reinterpret_cast<REALproc>(&baseDestructor);
    derivedClass = REALclassDefinition{};
    derivedClass.version = 13;
    derivedClass.name = "DerivedZKVTest";
    derivedClass.superName = "BaseZKVTest";
    derivedClass.dataSize = sizeof(Data);
    derivedClass.constructor = reinterpret_cast<REALproc>(&derivedConstructor);
    derivedClass.destructor = reinterpret_cast<REALproc>(&derivedDestructor);
    derivedClass.properties = derivedProperties;
    derivedClass.propertyCount = std::size(derivedProperties);
    derivedClass.methods = derivedMethods;
    derivedClass.methodCount = std::size(derivedMethods);
    // The base goes first, ahead of the class that names it as its super; tests rely on this order
    // when they look for the derived class at index 1.
    standin::PluginRegisterClass(&baseClass);
    standin::PluginRegisterClass(&derivedClass);
  }
};

TEST_F(ClassTest, RegistrationIsRecordedAndTheOffsetWritten) {
  // The offset is counted from the start of the object: instance data begins 48 bytes in, after
  // the header.
  EXPECT_EQ(derivedClass.forSystemUse, 48u);
  ASSERT_EQ(host.registrations().size(), 2u);
  EXPECT_EQ(host.registrations()[1].name, "DerivedZKVTest");
  EXPECT_EQ(host.registrations()[1].versionReceived, 13);
  EXPECT_EQ(host.registrations()[1].record, &derivedClass);
}

TEST_F(ClassTest, ConstructorsRunSuperFirstAndDestructorsSubclassFirst) {
  REALobject o = standin::PluginNewInstance("DerivedZKVTest");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(static_cast<void *>(reinterpret_cast<char *>(o) + derivedClass.forSystemUse), host.instanceData(o));
  EXPECT_EQ(*reinterpret_cast<int64_t *>(reinterpret_cast<char *>(o) + 24), 1);  // refCount in the header
  EXPECT_EQ(dataOf(o)->name, nullptr);  // zero-filled
  // Drops the last reference, so both destructors run inside this call and the log is complete
  // when it is compared.
  standin::REALUnlockObject(o);
  EXPECT_THAT(calls, ElementsAre("base constructor", "derived constructor", "derived destructor", "base destructor"));
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ClassTest, StandardAccessorsReadAndWriteInstanceData) {
  REALobject o = standin::PluginNewInstance("DerivedZKVTest");
  int64_t value = 0;
  ASSERT_TRUE(standin::REALGetPropValueInteger(o, "Count", &value));
  EXPECT_EQ(value, 5);
  ASSERT_TRUE(standin::REALSetPropValueInteger(o, "count", 21));  // names are not case-sensitive
  EXPECT_EQ(dataOf(o)->count, 21);
  REALstring first = standin::REALBuildString("one", 3);
  REALstring second = standin::REALBuildString("two", 3);
  ASSERT_TRUE(standin::REALSetPropValueString(o, "Name", first));
  // One reference is the test's and one the field's.
  EXPECT_EQ(host.refCount(first), 2);  // the host locked the new value
  ASSERT_TRUE(standin::REALSetPropValueString(o, "Name", second));
  EXPECT_EQ(host.refCount(first), 1);  // and unlocked the old one
  REALstring got = nullptr;
  ASSERT_TRUE(standin::REALGetPropValueString(o, "Name", &got));
  EXPECT_EQ(got, second);
  EXPECT_EQ(host.refCount(second), 3);  // a new reference for the caller
  // second is unlocked twice, once through got, and the field still holds its last reference. The
  // derived destructor drops that one, so the object must go before the live count is read.
  for (REALstring s : {first, second, got}) standin::REALUnlockString(s);
  standin::REALUnlockObject(o);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ClassTest, CustomAccessorsAndMethodsAreCalled) {
  REALobject o = standin::PluginNewInstance("DerivedZKVTest");
  int64_t value = 0;
  ASSERT_TRUE(standin::REALGetPropValueInteger(o, "Twice", &value));
  EXPECT_EQ(value, 11);  // 5 * 2 + param
  // A refused write and an unknown name both answer false without recording a violation, as the
  // last check confirms.
  EXPECT_FALSE(standin::REALSetPropValueInteger(o, "Twice", 1));  // no setter: read-only
  EXPECT_FALSE(standin::REALGetPropValueInteger(o, "Missing", &value));
  // The pointer comes back untyped, so the cast must repeat the signature of describe, with the
  // object as first argument.
  auto method = reinterpret_cast<int64_t (*)(REALobject)>(standin::REALLoadObjectMethod(o, "Describe() as Integer"));
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method(o), 5);
  EXPECT_EQ(standin::REALLoadObjectMethod(o, "Describe() As Integer"), nullptr);  // exact declaration
  EXPECT_EQ(host.findMethod("DerivedZKVTest", "Describe() as Integer"), reinterpret_cast<REALproc>(&describe));
  standin::REALUnlockObject(o);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ClassTest, AccessorOutsideInstanceDataIsAViolationNotARead) {
  REALobject o = standin::PluginNewInstance("DerivedZKVTest");
  int64_t value = 99;
  EXPECT_FALSE(standin::REALGetPropValueInteger(o, "Outside", &value));
  // The refusal happens before anything is written, so the caller's 99 stays as it was.
  EXPECT_EQ(value, 99);
  EXPECT_THAT(host.violations(), ElementsAre(HasSubstr("outside")));
  standin::REALUnlockObject(o);
}

TEST_F(ClassTest, IsAFollowsSuperClasses) {
  REALobject o = standin::PluginNewInstance("DerivedZKVTest");
  // The derived object passes for the base class through superName, though its own class has
  // another name.
  EXPECT_TRUE(standin::RuntimeObjectIsa(o, standin::pluginObjectType("BaseZKVTest")));
  EXPECT_FALSE(standin::RuntimeObjectIsa(o, standin::pluginObjectType("MemoryBlock")));
  // An unknown class name gives nil for the type and for the new instance, and neither call is a
  // violation.
  EXPECT_EQ(standin::pluginObjectType("NoSuchClassZKV"), nullptr);
  EXPECT_EQ(standin::PluginNewInstance("NoSuchClassZKV"), nullptr);
  standin::REALUnlockObject(o);
  EXPECT_THAT(host.violations(), IsEmpty());
}

// What a standard-accessor field holds when the object dies is the
// plug-in's to release (its destructor, as the SDK's finalizers do): the
// host releases nothing after the destructor; a value left is a leak named
// by class and field, and a release without clearing is no double release.
TEST_F(ClassTest, TheHostReleasesNoFieldAfterTheDestructorAndNamesWhatIsLeft) {
  // live is the number of strings still alive once the object is gone.
  struct Case {
    NameField field;
    size_t live;
  };
  for (Case c : {Case{NameField::ReleaseAndClear, 0}, Case{NameField::Leave, 1}, Case{NameField::ReleaseOnly, 0}}) {
    host_test::ResetAndAnnounce(host);
    registerClasses();
    // Must follow registerClasses, which sets nameField back to ReleaseAndClear.
    nameField = c.field;
    REALobject o = standin::PluginNewInstance("DerivedZKVTest");
    REALstring name = standin::REALBuildString("kept", 4);
    ASSERT_TRUE(standin::REALSetPropValueString(o, "Name", name));
    // From here the string's fate depends on the destructor alone: Leave keeps it alive, the other
    // two free it.
    standin::REALUnlockString(name);  // the field holds the only reference
    standin::REALUnlockObject(o);
    EXPECT_EQ(host.live(standin::Kind::String), c.live) << static_cast<int>(c.field);
    EXPECT_THAT(host.violations(), IsEmpty()) << static_cast<int>(c.field);
    if (c.live) {
      EXPECT_THAT(host.leaks(), ElementsAre("Leak: the string \"kept\" (1 reference), left in DerivedZKVTest.Name "
                                            "after its object's destructor."));
    } else {
      EXPECT_THAT(host.leaks(), IsEmpty());
    }
  }
  // nameField outlives the test, so the default is put back.
  nameField = NameField::ReleaseAndClear;
}

// Releasing a value already released is a violation naming the call, never
// a second free.
TEST_F(ClassTest, AReleaseOfAReleasedValueIsAViolationNamingTheCall) {
  REALstring s = standin::REALBuildString("once", 4);
  standin::REALUnlockString(s);
  // This second unlock, like the one for o below, acts on a dead handle. It must be reported under
  // the call's name and free nothing more.
  standin::REALUnlockString(s);
  REALobject o = standin::PluginNewInstance("BaseZKVTest");
  standin::REALUnlockObject(o);
  standin::REALUnlockObject(o);
  EXPECT_THAT(host.takeViolations(), ElementsAre(AllOf(StartsWith("REALUnlockString"), HasSubstr("already released")),
                                                 AllOf(StartsWith("REALUnlockObject"), HasSubstr("already released"))));
  EXPECT_THAT(host.leaks(), IsEmpty());
}

TEST_F(ClassTest, CustomStringGetterMustAnswerALiveHandleOrNil) {
  REALobject o = standin::PluginNewInstance("DerivedZKVTest");
  // Starts as a non-nil address, so the nil seen below must have been written by the call.
  REALstring got = reinterpret_cast<REALstring>(&got);
  ASSERT_TRUE(standin::REALGetPropValueString(o, "Label", &got));  // nil is empty
  EXPECT_EQ(got, nullptr);
  gGetterResult = standin::REALBuildString("live", 4);
  ASSERT_TRUE(standin::REALGetPropValueString(o, "Label", &got));
  EXPECT_EQ(got, gGetterResult);  // the getter's reference passes to the caller
  // Frees the string, since the single reference it was built with has passed to got. That leaves
  // gGetterResult pointing at a dead handle for the next step.
  standin::REALUnlockString(got);
  got = nullptr;
  // gGetterResult is now dead: the host must not hand it on.
  EXPECT_FALSE(standin::REALGetPropValueString(o, "Label", &got));
  // The refused handle is not passed on: got keeps its nil, and the violation says why the call
  // failed.
  EXPECT_EQ(got, nullptr);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("not a live string")));
  standin::REALUnlockObject(o);
}

}  // namespace
