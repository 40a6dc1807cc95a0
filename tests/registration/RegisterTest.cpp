// Classes, modules, single methods, interfaces and method arrays: what the
// host receives and what is logged on the way.
#include <cstring>
#include <string>
#include <vector>

#include "RegistrationTest.h"

namespace zkv_test {
namespace {

using standin::Registration;
using testing::ElementsAre;
using testing::IsEmpty;

class RegisterTest : public RegistrationTest {};

// A record with the current version and everything not passed in left at zero, so each list is
// null with count 0 and draws no line by itself. The name may be null, which the tests use to
// reach the check for a missing name.
REALclassDefinition Class(const char *name, size_t dataSize = 0) {
  REALclassDefinition c = {};
  c.version = kCurrentREALControlVersion;
  c.name = name;
  c.dataSize = dataSize;
  return c;
}

// Sizes are rounded up to the next multiple of 16: 40 becomes 48, 24 becomes 32 and 1 becomes 16,
// while 0 and 16 stay as they are. The wrapper writes the new size into the caller's record and
// passes that same record on.
TEST_F(RegisterTest, ClassDataSizeIsRoundedAndVersionStamped) {
  struct Case {
    const char *name;
    size_t size;
    size_t registered;
  };
  for (const Case &test : {Case{"FortyZKV", 40, 48}, Case{"TwentyFourZKV", 24, 32}, Case{"SixteenZKV", 16, 16},
                           Case{"ZeroZKV", 0, 0}, Case{"OneZKV", 1, 16}}) {
    host.clearRegistrations();
    REALclassDefinition c = Class(test.name, test.size);
    EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&c); }), IsEmpty());
    ASSERT_EQ(Registered().size(), 1u);
    EXPECT_EQ(Registered()[0].what, Registration::What::Class);
    EXPECT_EQ(Registered()[0].record, &c);
    // The record went in with the current version, 15, and the host sees 13; stamping has to
    // happen before the record is handed over.
    EXPECT_EQ(Registered()[0].versionReceived, 13);
    EXPECT_EQ(c.dataSize, test.registered) << test.name;
  }
}

TEST_F(RegisterTest, ClassFaultsAreLoggedInOrderAndTheClassIsRegistered) {
  REALclassDefinition c = Class("BadZKV");
  c.version = 14;
  c.forSystemUse = 3;
  c.attributeCount = 2;
  c.sharedPropertyCount = 1;
  // 4000 is still within the limit on constants, so the constantCount line comes from the null
  // list and not from the size of the count.
  c.constantCount = 4000;
  c.constants = nullptr;
  // The header lines come first, then the member checks. A null list with a count gives one member
  // line for entry 0 and the check goes no further, which is why 4000 missing constants make a
  // single line there. The two missing attributes are reported just by their count.
  EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&c); }),
              ElementsAre("Error: The class BadZKV has the wrong kCurrentREALControlVersion: 14 vs. 15",
                          "Error: The class BadZKV has the wrong forSystemUse value: 3",
                          "Error: The class BadZKV has the wrong constantCount value: 4000",
                          "Error: The class BadZKV has the wrong sharedPropertyCounttionCount value: 1",
                          "Error: The class BadZKV has the wrong attributeCount value: 2",
                          "Error: Constant BadZKV.0 is NULL.", "Error: property BadZKV.0 is NULL."));
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].versionReceived, 13);
  ExpectHostObjected();
}

// The host keeps a class registered once; an interface shows the effect of
// stamping as well.
TEST_F(RegisterTest, RegisteringARecordTwiceShowsTheStampedVersion) {
  // After the first call the record holds 13. The version check runs before stamping and expects
  // 15, so the second call reports the value left by the first, and the record is passed to the
  // host all the same.
  REALinterfaceDefinition i = {kCurrentREALControlVersion, "TwiceZKV", nullptr, 0, nullptr, 0};
  EXPECT_THAT(LogLines([&] { MyREALRegisterInterface(&i); }), IsEmpty());
  EXPECT_THAT(LogLines([&] { MyREALRegisterInterface(&i); }),
              ElementsAre("Error: The interface TwiceZKV has the wrong kCurrentREALControlVersion: 13 vs. 15"));
  ASSERT_EQ(Registered().size(), 2u);
  EXPECT_EQ(Registered()[1].versionReceived, 13);
  ExpectAtMostRegistrationObjections();
}

TEST_F(RegisterTest, SubclassDataSizeWarningOnlyForOurOwnSuperClasses) {
  REALclassDefinition sub = Class("SubZKV", 8);
  sub.superName = "CopyFileZKV";
  // The line shows 8, the size as the caller gave it, and not 16, the value it would be rounded
  // to.
  EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&sub); }),
              ElementsAre("Warning: The subclass SubZKV of CopyFileZKV has data size: 8"));
  REALclassDefinition other = Class("Sub2ZKV", 8);
  other.superName = "FolderItem";
  EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&other); }), IsEmpty());
}

TEST_F(RegisterTest, IOSOnlyClassWarnsOnHostsBefore202002) {
  for (double version : {kBefore202002, k202002}) {
    StartOn(version);
    REALclassDefinition c = Class("PhoneZKV");
    c.mFlags = REALTargetIOS;
    const auto lines = LogLines([&] { MyREALRegisterClass(&c); });
    if (version < k202002) {
      EXPECT_THAT(lines, ElementsAre("Warning: iOS only class registered for old Xojo: PhoneZKV"));
    } else {
      EXPECT_THAT(lines, IsEmpty());
    }
    // The class is registered on both hosts, warning or not. The count is 1 in the second round
    // too, so StartOn has to begin with an empty list.
    EXPECT_EQ(Registered().size(), 1u);
  }
}

TEST_F(RegisterTest, ClassFlagsOfAllMemberListsAreRewritten) {
  // On this host 0x308 turns into 0x4; from k202002 on it is kept, so a newer host would change
  // the expected values. 0x40000 turns into 0x4 on either.
  StartOn(kBefore202002);
  REALmethodDefinition methods[] = {Method("A", 0x308)};
  REALmethodDefinition shared[] = {Method("B", 0x40000)};
  REALproperty properties[] = {StoredProperty("P", "Integer", 0, 0x40308)};
  REALproperty sharedProperties[] = {StoredProperty("S", "Integer", 0, 0x40000), StoredProperty("T", "Integer", 0, 0x308)};
  for (auto &p : sharedProperties) p.getter = p.setter = Handler();
  REALclassDefinition c = Class("FlagsZKV", 8);
  c.mFlags = 0x308;
  c.methods = methods;
  c.methodCount = 1;
  c.sharedMethods = shared;
  c.sharedMethodCount = 1;
  c.properties = properties;
  c.propertyCount = 1;
  c.sharedProperties = sharedProperties;
  c.sharedPropertyCount = 2;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&c); }), IsEmpty());
  // A class has its own flags rewritten along with those of its members, unlike a module.
  EXPECT_EQ(c.mFlags, 0x4u);
  EXPECT_EQ(methods[0].mFlags, 0x4u);
  EXPECT_EQ(shared[0].mFlags, 0x4u);
  EXPECT_EQ(properties[0].flags, 0x4u);
  EXPECT_EQ(sharedProperties[0].flags, 0x4u);
  EXPECT_EQ(sharedProperties[1].flags, 0x4u);
}

// Every wrapper that needs start-up refuses, leaves the record untouched
// and registers nothing.
TEST_F(RegisterTest, WithoutStartUpNothingIsRegistered) {
  // The wrappers take a null gpartname as the sign that start-up has not run. The old pointer is
  // kept, because the variable is global and later tests need it again.
  const char *partName = gpartname;
  gpartname = nullptr;
  REALclassDefinition c = Class("EarlyZKV", 40);
  REALmoduleDefinition m = {kCurrentREALControlVersion, "EarlyModule"};
  REALinterfaceDefinition i = {kCurrentREALControlVersion, "EarlyInterface"};
  REALclassDefinition e = Class("EarlyExtension");
  REALcontrol k = {};
  k.version = kCurrentREALControlVersion;
  k.name = "EarlyControl";
  k.dataSize = 40;
  const auto lines = LogLines([&] {
    MyREALRegisterClass(&c);
    MyREALRegisterModule(&m);
    MyREALRegisterInterface(&i);
    MyREALRegisterClassExtension(&e);
    MyREALRegisterControl(&k);
  });
  gpartname = partName;
  EXPECT_THAT(lines, ElementsAre("Error: gpartname is nil!? EarlyZKV", "Error: gpartname is nil!? EarlyModule",
                                 "Error: gpartname is nil!? EarlyInterface",
                                 "Error: gpartname is nil!? EarlyExtension", "Error: gpartname is nil!? EarlyControl"));
  EXPECT_THAT(Registered(), IsEmpty());
  // A refused record must look as it did before the call: the version is not stamped, 40 is not
  // rounded to 48, and the module's flags stay 0 instead of becoming 4.
  EXPECT_EQ(c.version, kCurrentREALControlVersion);
  EXPECT_EQ(c.dataSize, 40u);
  EXPECT_EQ(m.version, kCurrentREALControlVersion);
  EXPECT_EQ(m.flags, 0u);
  EXPECT_EQ(i.version, kCurrentREALControlVersion);
  EXPECT_EQ(e.version, kCurrentREALControlVersion);
  EXPECT_EQ(k.version, kCurrentREALControlVersion);
}

// A null record is one line and registers nothing; the line comes before
// the start-up check.
TEST_F(RegisterTest, NullRecordsAreOneLineEach) {
  const std::vector<std::string> expected = {
      "Error: A class registered is nil.",     "Error: A module registered is nil.",
      "Error: A interface registered is nil.", "Error: A class extension registered is nil.",
      "Error: A control registered is nil."};
  const char *partName = gpartname;
  // The cast gives both list elements the type const char *, which the loop needs to deduce one
  // element type. The second round runs with gpartname null and expects the same five lines,
  // without a "gpartname is nil" line.
  for (const char *part : {partName, static_cast<const char *>(nullptr)}) {
    gpartname = part;
    const auto lines = LogLines([] {
      MyREALRegisterClass(nullptr);
      MyREALRegisterModule(nullptr);
      MyREALRegisterInterface(nullptr);
      MyREALRegisterClassExtension(nullptr);
      MyREALRegisterControl(nullptr);
    });
    gpartname = partName;
    EXPECT_THAT(lines, testing::ElementsAreArray(expected)) << (part ? "started" : "not started");
  }
  EXPECT_THAT(Registered(), IsEmpty());
}

TEST_F(RegisterTest, ModuleMembersGetProtectedScopeAndDefaultFlags) {
  // Flags of 0 become 0x40, for methods, properties and enums alike. A value that is already set,
  // such as 0x14, stays as it is, and the module's own 0 becomes 4.
  REALmethodDefinition methods[] = {Method("A"), Method("B", 0x14)};
  REALproperty properties[] = {StoredProperty("P", "Integer", 0)};
  properties[0].getter = properties[0].setter = Handler();
  REALenum enums[] = {{"E", "Integer", 0, nullptr, 0, 0, nullptr}};
  REALmoduleDefinition m = {};
  m.version = kCurrentREALControlVersion;
  m.name = "ToolsZKV";
  m.methods = methods;
  m.methodCount = 2;
  m.properties = properties;
  m.propertyCount = 1;
  m.enums = enums;
  m.enumCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterModule(&m); }), IsEmpty());
  EXPECT_EQ(methods[0].mFlags, 0x40u);
  EXPECT_EQ(methods[1].mFlags, 0x14u);
  EXPECT_EQ(properties[0].flags, 0x40u);
  EXPECT_EQ(enums[0].mFlags, 0x40u);
  EXPECT_EQ(m.flags, 4u);
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].what, Registration::What::Module);
  EXPECT_EQ(Registered()[0].versionReceived, 13);
  // A module accepts its own stamped version; the host refuses the name twice.
  EXPECT_THAT(LogLines([&] { MyREALRegisterModule(&m); }), IsEmpty());
  ExpectHostObjected();
}

TEST_F(RegisterTest, ModuleFaultsAreLoggedInOrder) {
  REALmoduleDefinition m = {};
  m.version = 7;
  m.propertyCount = 1;
  m.structureCount = 2;
  m.delegateCount = 3;
  // 5000 constants without a list draw no header line in a module, in contrast to a class; the
  // missing list shows up in the member check alone.
  m.constantCount = 5000;
  // The member checks run in the order property, constant, delegate, and the line about the nil
  // property array follows them. Missing structures appear in the header lines only.
  EXPECT_THAT(LogLines([&] { MyREALRegisterModule(&m); }),
              ElementsAre("Error: The module (null) has the wrong kCurrentREALControlVersion: 7 vs. 15",
                          "Error: A module without name.",
                          "Error: The module (null) has the wrong propertyCount value: 1",
                          "Error: The module (null) has the wrong structureCount value: 2",
                          "Error: The module (null) has the wrong delegateCount value: 3",
                          "Error: property (null).0 is NULL.", "Error: Constant (null).0 is NULL.",
                          "Error: delegate (null).0 is NULL.",
                          Prefixed("Error: property array is nil while count is not zero!")));
  EXPECT_EQ(Registered().size(), 1u);
  ExpectHostObjected();
}

TEST_F(RegisterTest, SingleMethodsAndInterfaces) {
  REALmethodDefinition method = Method(nullptr);
  method.function = nullptr;
  method.attributeCount = 1;
  REALinterfaceDefinition i = {kCurrentREALControlVersion, nullptr, nullptr, 2, nullptr, 0};
  EXPECT_THAT(LogLines([&] {
                MyREALRegisterMethod(nullptr);
                MyREALRegisterMethod(&method);
                MyREALRegisterInterface(&i);
              }),
              ElementsAre("Error: A method registered is nil.", "Error: A method without declaration.",
                          "Error: The method (null) has no function.",
                          "Error: The method (null) has the wrong attributeCount value: 1",
                          "Error: A interface without name.",
                          "Error: The interface (null) has the wrong methodCount value: 2"));
  // The null method gives one line and is not registered, so of the three calls two reach the
  // host: the faulty method and the faulty interface, in the order of the calls.
  ASSERT_EQ(Registered().size(), 2u);
  EXPECT_EQ(Registered()[0].what, Registration::What::Method);
  EXPECT_EQ(Registered()[1].what, Registration::What::Interface);
  EXPECT_EQ(Registered()[1].versionReceived, 13);
  ExpectHostObjected();
}

TEST_F(RegisterTest, DebuggingPropertyReadsAndSetsTheFlag) {
  const REALproperty &p = *DebuggingProperty();
  EXPECT_STREQ(p.name, "Debugging");
  EXPECT_STREQ(p.type, "Boolean");
  EXPECT_EQ(p.flags, 0x26u);
  EXPECT_EQ(p.param, 0);
  EXPECT_EQ(p.editor, nullptr);
  EXPECT_EQ(p.enumCount, 0u);
  ASSERT_EQ(p.attributeCount, 1u);
  EXPECT_STREQ(p.attributes[0].mName, "Hidden");
  EXPECT_STREQ(p.attributes[0].mValue, "");
  // The accessors are stored under a general function pointer type and must be cast back to their
  // real signatures before they are called; a call through another type is undefined.
  auto get = reinterpret_cast<bool (*)()>(p.getter);
  auto set = reinterpret_cast<void (*)(bool)>(p.setter);
  set(true);
  // The value set through the property is read back through getDebugging as well, so both have to
  // work on the same flag. The test ends with the flag off.
  EXPECT_TRUE(getDebugging());
  EXPECT_TRUE(get());
  set(false);
  EXPECT_FALSE(get());
}

// --- Method arrays at every host-version gate ---

struct GateCase {
  double hostVersion;
  int32_t recordVersion;
  bool asModule;
  uint32_t desktopGroupBecomes;  // from 0x308
  uint32_t markerBecomes;        // from 0x40000
};
void PrintTo(const GateCase &c, std::ostream *os) { *os << "host " << c.hostVersion; }

class MethodArrayGateTest : public RegistrationTest, public testing::WithParamInterface<GateCase> {};

TEST_P(MethodArrayGateTest, FlagsAndPathFollowTheHostVersion) {
  const GateCase &gate = GetParam();
  StartOn(gate.hostVersion);
  REALattribute hidden[] = {{"Hidden", ""}};
  // Each method carries one of the two flag groups. The second also has a setter and an attribute,
  // to show that a plain method keeps them in one entry instead of being split as an extension
  // method is.
  REALmethodDefinition methods[] = {Method("OneZKV as Integer", 0x308), Method("TwoZKV(x as Integer)", 0x40000)};
  methods[1].setterFunction = Handler();
  methods[1].attributes = hidden;
  methods[1].attributeCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterMethodArray(methods, 2); }), IsEmpty());
  // The caller's array is rewritten on both paths, and it does not show the 0x10 that the module's
  // copies get.
  EXPECT_EQ(methods[0].mFlags, gate.desktopGroupBecomes);
  EXPECT_EQ(methods[1].mFlags, gate.markerBecomes);
  if (!gate.asModule) {
    ASSERT_EQ(Registered().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Registered()[i].what, Registration::What::Method);
      EXPECT_EQ(Registered()[i].record, &methods[i]);
    }
    return;
  }
  ASSERT_EQ(Registered().size(), 1u);
  const Registration &r = Registered()[0];
  EXPECT_EQ(r.what, Registration::What::Module);
  EXPECT_EQ(r.name, "MacOSXGlobalsZKV");
  EXPECT_EQ(r.versionReceived, gate.recordVersion);
  const auto &m = *static_cast<const REALmoduleDefinition *>(r.record);
  EXPECT_STREQ(m.name, "MacOSXGlobalsZKV");
  EXPECT_EQ(m.flags, 4u);
  EXPECT_EQ(m.properties, DebuggingProperty());
  EXPECT_EQ(m.propertyCount, 1u);
  ASSERT_EQ(m.methodCount, 2u);
  // Declarations are compared as pointers, so the module's copy shares the caller's strings and
  // attribute lists, which have to stay alive with it. Of the members compared here the flags
  // alone differ: 0x4 becomes 0x14 and 0x308 becomes 0x318.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(m.methods[i].function, methods[i].function);
    EXPECT_EQ(m.methods[i].declaration, methods[i].declaration);
    EXPECT_EQ(m.methods[i].mFlags, methods[i].mFlags | 0x10);
    EXPECT_EQ(m.methods[i].setterFunction, methods[i].setterFunction);
    EXPECT_EQ(m.methods[i].attributeCount, methods[i].attributeCount);
    EXPECT_EQ(m.methods[i].attributes, methods[i].attributes);
  }
}

// Rows come in pairs around each version where something changes: 0x40000 turns into 0x4 instead
// of 0 from k2010029, the module path starts at k2013, 0x308 is kept from k202002, and k3000 goes
// back to direct registration.
INSTANTIATE_TEST_SUITE_P(
    Gates, MethodArrayGateTest,
    testing::Values(GateCase{kBefore2010029, 9, false, 0x4, 0x0}, GateCase{k2010029, 9, false, 0x4, 0x4},
                    GateCase{kBefore2013, 10, false, 0x4, 0x4}, GateCase{k2013, 11, true, 0x4, 0x4},
                    GateCase{kBefore202002, 13, true, 0x4, 0x4}, GateCase{k202002, 13, true, 0x308, 0x4},
                    GateCase{kBefore3000, 13, true, 0x308, 0x4}, GateCase{k3000, 13, false, 0x308, 0x4}),
    [](const testing::TestParamInfo<GateCase> &info) { return HostVersionName(info.param.hostVersion); });

// A count of 0 is just a warning even though the list exists, while a count without a list is an
// error; neither reaches the host.
TEST_F(RegisterTest, EmptyOrMissingMethodArraysRegisterNothing) {
  REALmethodDefinition method = Method("M");
  EXPECT_THAT(LogLines([&] {
                MyREALRegisterMethodArray(&method, 0);
                MyREALRegisterMethodArray(nullptr, 3);
              }),
              ElementsAre("Warning: A method array registered with count = 0.",
                          Prefixed("Error: method array is nil while count is not zero!")));
  EXPECT_THAT(Registered(), IsEmpty());
}

// --- Every list line of the wrappers, in the documented order ---

// A list of n constants with declarations, enough to pass a 4000 limit.
REALconstant *Constants(size_t n) {
  // Static, so the pointer stays valid after the return, but each call hands out and refills the
  // same array. A list from an earlier call is the same memory, and n must not exceed 4001, one
  // more than the limit.
  static REALconstant constants[4001];
  for (size_t i = 0; i < n; ++i) constants[i] = {"kC = 1", nullptr, 0, 0, nullptr};
  return constants;
}

REALevent *Events(size_t n) {
  // Same scheme, with room for one entry over the limit of 1000 events; n must not exceed 1001.
  static REALevent events[1001];
  for (size_t i = 0; i < n; ++i) events[i] = {"Fired", 0, 0, nullptr};
  return events;
}

// Every list present with count 0.
TEST_F(RegisterTest, ClassListLinesInTheirOrder) {
  REALclassDefinition c = Class(nullptr);
  PresentEmptyLists(c);
  EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&c); }),
              ElementsAre("Error: A class without name.",
                          "Error: The class (null) has the wrong propertyCount value: 0",
                          "Error: The class (null) has the wrong methodCount value: 0",
                          "Error: The class (null) has the wrong eventCount value: 0",
                          "Error: The class (null) has the wrong eventInstanceCount value: 0",
                          "Error: The class (null) has the wrong constantCount value: 0",
                          "Error: The class (null) has the wrong sharedPropertyCounttionCount value: 0",
                          "Error: The class (null) has the wrong sharedMethodCount value: 0",
                          "Error: The class (null) has the wrong attributeCount value: 0",
                          "Error: The class (null) has the wrong delegateCount value: 0",
                          "Error: The class (null) has the wrong enumCount value: 0"));
  // A class goes to the host even with these lines, where an extension with the same empty lists
  // registers nothing because it has no method to build from.
  EXPECT_EQ(Registered().size(), 1u);
  ExpectAtMostRegistrationObjections();
}

TEST_F(RegisterTest, ClassListLimits) {
  struct Case {
    const char *name;
    size_t constantCount;
    size_t eventCount;
    std::vector<std::string> lines;
  };
  // The limits are inclusive: 4000 constants and 1000 events draw no line, one more of either
  // does. The event line comes before the constant line, as in the header order. Exceeding a limit
  // does not stop registration, so both classes count below.
  const Case cases[] = {
      {"AtLimitsZKV", 4000, 1000, {}},
      {"OverLimitsZKV",
       4001,
       1001,
       {"Error: The class OverLimitsZKV has the wrong eventCount value: 1001",
        "Error: The class OverLimitsZKV has the wrong constantCount value: 4001"}},
  };
  for (const Case &test : cases) {
    REALclassDefinition c = Class(test.name);
    c.constants = Constants(test.constantCount);
    c.constantCount = test.constantCount;
    c.events = Events(test.eventCount);
    c.eventCount = test.eventCount;
    EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&c); }), testing::ElementsAreArray(test.lines)) << test.name;
  }
  EXPECT_EQ(Registered().size(), 2u);
}

// One fault in every list the member checks read, so the lines show the
// order of the checks.
TEST_F(RegisterTest, ClassMemberChecksInTheirOrder) {
  REALattribute attributes[] = {{nullptr, "v"}};
  REALmethodDefinition methods[] = {Method(nullptr)};
  REALproperty properties[] = {StoredProperty("P", nullptr, 0)};
  REALconstant constants[] = {{nullptr, nullptr, 0, 0, nullptr}};
  REALevent events[] = {{nullptr, 0, 0, nullptr}};
  REALdelegate delegates[] = {{nullptr, 1, 0, nullptr}};
  // The fault sits in the second entry of the shared lists, because their lines use the same
  // prefix as ordinary members; index 1 against index 0 tells them apart.
  REALmethodDefinition shared[] = {Method("S"), Method(nullptr)};
  REALproperty sharedProperties[] = {StoredProperty("Q", "Integer", 0), StoredProperty("R", nullptr, 0)};
  for (auto *p : {&properties[0], &sharedProperties[0], &sharedProperties[1]}) p->getter = p->setter = Handler();
  REALclassDefinition c = Class("OrderZKV", 8);
  c.attributes = attributes;
  c.attributeCount = 1;
  c.methods = methods;
  c.methodCount = 1;
  c.properties = properties;
  c.propertyCount = 1;
  c.constants = constants;
  c.constantCount = 1;
  c.events = events;
  c.eventCount = 1;
  c.delegates = delegates;
  c.delegateCount = 1;
  c.sharedMethods = shared;
  c.sharedMethodCount = 2;
  c.sharedProperties = sharedProperties;
  c.sharedPropertyCount = 2;
  // Delegates are checked before the shared members here, and the attribute line starts with a dot
  // and the class name in place of a member path.
  EXPECT_THAT(LogLines([&] { MyREALRegisterClass(&c); }),
              ElementsAre("Error: .OrderZKV has an attribute without name! Index: 0",
                          "Error: The method OrderZKV.0 has nil declaration.",
                          "Error: The property OrderZKV.0 has nil type.",
                          "Error: The constant OrderZKV.0 has nil declaration.",
                          "Error: The event OrderZKV.0 has nil declaration.",
                          "Error: The delegate OrderZKV.0 has nil declaration.",
                          "Error: The method OrderZKV.1 has nil declaration.",
                          "Error: The property OrderZKV.1 has nil type."));
  EXPECT_EQ(Registered().size(), 1u);
  ExpectAtMostRegistrationObjections();
}

TEST_F(RegisterTest, ModuleAndInterfaceListLines) {
  REALmoduleDefinition present = {};
  present.version = kCurrentREALControlVersion;
  present.name = "PresentZKV";
  present.properties = SomeList<REALproperty>();
  present.methods = SomeList<REALmethodDefinition>();
  present.structures = SomeList<REALstructure>();
  present.enums = SomeList<REALenum>();
  present.attributes = SomeList<REALattribute>();
  present.delegates = SomeList<REALdelegate>();
  present.constants = SomeList<REALconstant>();  // not a fault of its own here
  EXPECT_THAT(LogLines([&] { MyREALRegisterModule(&present); }),
              ElementsAre("Error: The module PresentZKV has the wrong propertyCount value: 0",
                          "Error: The module PresentZKV has the wrong methodCount value: 0",
                          "Error: The module PresentZKV has the wrong structureCount value: 0",
                          "Error: The module PresentZKV has the wrong enumCount value: 0",
                          "Error: The module PresentZKV has the wrong attributeCount value: 0",
                          "Error: The module PresentZKV has the wrong delegateCount value: 0"));

  REALmoduleDefinition missing = {};
  missing.version = kCurrentREALControlVersion;
  missing.name = "MissingZKV";
  missing.methodCount = 1;
  missing.enumCount = 2;
  missing.attributeCount = 3;
  // How many lines a missing list gives depends on its kind: methods get a header line, a member
  // line and a line about the nil array, enums get the first and the last of these, and attributes
  // the header line alone.
  EXPECT_THAT(LogLines([&] { MyREALRegisterModule(&missing); }),
              ElementsAre("Error: The module MissingZKV has the wrong methodCount value: 1",
                          "Error: The module MissingZKV has the wrong enumCount value: 2",
                          "Error: The module MissingZKV has the wrong attributeCount value: 3",
                          "Error: method MissingZKV.0 is NULL.",
                          Prefixed("Error: method array is nil while count is not zero!"),
                          Prefixed("Error: enum array is nil while count is not zero!")));
  EXPECT_EQ(missing.flags, 4u);

  REALinterfaceDefinition i = {kCurrentREALControlVersion, "FacesZKV", nullptr, 0, nullptr, 2};
  EXPECT_THAT(LogLines([&] { MyREALRegisterInterface(&i); }),
              ElementsAre("Error: The interface FacesZKV has the wrong attributeCount value: 2"));
  EXPECT_EQ(Registered().size(), 3u);
  ExpectHostObjected();
}

// Only a module's methods and properties are rewritten, never its own flags
// or its enums.
TEST_F(RegisterTest, ModuleFlagsRewriteOnlyMethodsAndProperties) {
  StartOn(kBefore202002);
  // 0x40318 is 0x40000, 0x308 and 0x10 together. The first two turn into 0x4 and 0x10 survives,
  // which makes 0x14; because the value is not 0, the default 0x40 is not added.
  REALmethodDefinition methods[] = {Method("A", 0x40318)};
  REALproperty properties[] = {StoredProperty("P", "Integer", 0, 0x40318)};
  properties[0].getter = properties[0].setter = Handler();
  REALenum enums[] = {{"E", "Integer", 0x40318, nullptr, 0, 0, nullptr}};
  REALmoduleDefinition m = {};
  m.version = kCurrentREALControlVersion;
  m.name = "KeptZKV";
  // A module flag value other than 0 is kept whole: the default 4 does not replace it, and its
  // 0x308 and 0x40000 parts are not rewritten.
  m.flags = 0x4030C;
  m.methods = methods;
  m.methodCount = 1;
  m.properties = properties;
  m.propertyCount = 1;
  m.enums = enums;
  m.enumCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterModule(&m); }), IsEmpty());
  EXPECT_EQ(methods[0].mFlags, 0x14u);
  EXPECT_EQ(properties[0].flags, 0x14u);
  EXPECT_EQ(enums[0].mFlags, 0x40318u);
  EXPECT_EQ(m.flags, 0x4030Cu);
  // FixFlags on its own does the same.
  methods[0].mFlags = 0x40318;
  // The method was set back to its old value first, so the 0x14 below is the work of this call and
  // not left over from registration. The property is not set back and so is not checked again.
  FixFlags(&m);
  EXPECT_EQ(methods[0].mFlags, 0x14u);
  EXPECT_EQ(enums[0].mFlags, 0x40318u);
  EXPECT_EQ(m.flags, 0x4030Cu);
}

}  // namespace
}  // namespace zkv_test
