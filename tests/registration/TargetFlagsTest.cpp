// Target and console-safety checks on classes, modules and controls.
#include <cstring>
#include <string>
#include <vector>

#include "RegistrationTest.h"

namespace zkv_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Feeds hand-built class, module and control records to CheckTargetFlags and compares the log
// lines it writes, order included. ClassWith and the helpers of the shared header fill the
// records, LogLines captures what a single call writes, and Member composes the expected text of a
// flag complaint. The records go straight to the check and are not registered with the host, so a
// test sees the output of the check itself.
std::string Member(const std::string &text, const std::string &owner, const std::string &member) {
  return Prefixed(text + " " + owner + ", " + member);
}

class TargetFlagsTest : public RegistrationTest {};

// The record keeps the caller's pointer, so the methods array must outlive it. A class without
// methods takes null and a count of 0.
REALclassDefinition ClassWith(uint32_t flags, REALmethodDefinition *methods, size_t methodCount) {
  REALclassDefinition c = {};
  c.name = "C";
  c.mFlags = flags;
  c.methods = methods;
  c.methodCount = methodCount;
  return c;
}

TEST_F(TargetFlagsTest, ConsoleSafeMembersOfAConsoleUnsafeClass) {
  // A method is reported when it has bit 0x4 but lacks 0x200, the bit its class carries: 0x4 and
  // 0x14 (0x10 + 0x4) are reported, 0x204 (0x200 + 0x4) is not.
  REALmethodDefinition methods[] = {Method("A", 0x4), Method("B", 0x14), Method("C", 0x204)};
  REALmethodDefinition shared[] = {Method("S", 0x4)};
  REALproperty properties[] = {StoredProperty("P", "Integer", 0, 0x4)};
  // Both entries have the same flags and differ in the case of one letter. The expected lines hold
  // just the lower-case one, so the exemption of "Debugging" in a class is case-sensitive.
  REALproperty sharedProperties[] = {StoredProperty("Debugging", "Boolean", 0, 0x26),
                                     StoredProperty("debugging", "Boolean", 0, 0x26)};
  // StoredProperty installs the standard accessors, with which param is an offset into the
  // instance data; handlers make these computed properties instead.
  for (auto &p : sharedProperties) p.getter = p.setter = Handler();
  REALclassDefinition c = ClassWith(0x200, methods, 3);
  // Leaves room for P at offset 0, so that no offset error mixes with the flag complaints.
  c.dataSize = 8;
  c.sharedMethods = shared;
  c.sharedMethodCount = 1;
  c.properties = properties;
  c.propertyCount = 1;
  c.sharedProperties = sharedProperties;
  c.sharedPropertyCount = 2;
  // The order is part of the expectation: methods, shared methods, properties, shared properties.
  // The texts end in a blank and Member adds another, so the first line reads "ZKV Debug:
  // Console-safe method in console-unsafe class:  C, A" with two blanks.
  EXPECT_THAT(LogLines([&] { CheckTargetFlags(&c); }),
              ElementsAre(Member("Console-safe method in console-unsafe class: ", "C", "A"),
                          Member("Console-safe method in console-unsafe class: ", "C", "B"),
                          Member("Console-safe shared method in console-unsafe class: ", "C", "S"),
                          Member("Console-safe property in console-unsafe class: ", "C", "P"),
                          Member("Console-safe shared property in console-unsafe class: ", "C", "debugging")));
}

TEST_F(TargetFlagsTest, ClassesWithFlagsFourOrZeroAreConsoleSafe) {
  REALmethodDefinition methods[] = {Method("A", 0x4)};
  // Offset 40 in 40 bytes of data is wrong on purpose: its error line proves that the property was
  // examined, so the absence of a console complaint means something.
  REALproperty properties[] = {StoredProperty("P", "Integer", 40, 0x4)};
  for (uint32_t flags : {0x0u, 0x4u}) {
    REALclassDefinition c = ClassWith(flags, methods, 1);
    c.dataSize = 40;
    c.properties = properties;
    c.propertyCount = 1;
    EXPECT_THAT(LogLines([&] { CheckTargetFlags(&c); }),
                ElementsAre("Error: Offset for variable too big: C.P 40 40"));
  }
}

TEST_F(TargetFlagsTest, OffsetsMustLeaveRoomInTheInstanceData) {
  struct Case {
    intptr_t offset;
    bool custom;
    std::vector<std::string> lines;
  };
  // An Integer needs four bytes here: 36 + 4 = 40 just fits into a dataSize of 40, while 37 + 4 =
  // 41 does not. With custom accessors param is no offset, so 400 passes. A negative offset must
  // be reported too, and printed with its sign.
  const Case cases[] = {
      {36, false, {}},
      {37, false, {"Error: Offset for variable too big: C.P 37 40"}},
      {40, false, {"Error: Offset for variable too big: C.P 40 40"}},
      {400, true, {}},
      {-4, false, {"Error: Offset for variable too big: C.P -4 40"}},
  };
  for (const Case &test : cases) {
    REALproperty property = StoredProperty("P", "Integer", test.offset);
    if (test.custom) property.getter = property.setter = Handler();
    REALclassDefinition c = ClassWith(0, nullptr, 0);
    c.dataSize = 40;
    c.properties = &property;
    c.propertyCount = 1;
    EXPECT_THAT(LogLines([&] { CheckTargetFlags(&c); }), testing::ElementsAreArray(test.lines)) << test.offset;
  }
  // A count of 3 with a null list must be skipped without reading an entry and without a log line.
  REALclassDefinition nullList = ClassWith(0, nullptr, 0);
  nullList.propertyCount = 3;
  EXPECT_THAT(LogLines([&] { CheckTargetFlags(&nullList); }), IsEmpty());
}

TEST_F(TargetFlagsTest, ConsoleSafeMembersOfAConsoleUnsafeModule) {
  REALmethodDefinition methods[] = {Method("A", 0x4), Method("B", 0x200)};
  REALproperty properties[] = {StoredProperty("Debugging", "Boolean", 0, 0x26)};
  properties[0].getter = properties[0].setter = Handler();
  REALmoduleDefinition m = {};
  m.name = "M";
  m.methods = methods;
  m.methodCount = 2;
  m.properties = properties;
  m.propertyCount = 1;
  m.flags = 0x4;
  EXPECT_THAT(LogLines([&] { CheckTargetFlags(&m); }), IsEmpty());
  // Adding 0x200 makes the module console-unsafe although 0x4 is still set. Method B lacks 0x4 and
  // stays unreported, while "Debugging" is reported here, unlike in a class.
  m.flags = 0x204;
  EXPECT_THAT(LogLines([&] { CheckTargetFlags(&m); }),
              ElementsAre(Member("Console-safe method in console-unsafe module: ", "M", "A"),
                          Member("Console-safe property in console-unsafe module: ", "M", "Debugging")));
}

TEST_F(TargetFlagsTest, ControlMembersMustTargetTheirPlatformAlone) {
  // The desktop check accepts B, the one with bit 0x10, and the iOS check accepts C, with 0x400.
  // The shared "Debugging" property has neither bit, yet the desktop check passes over it and the
  // iOS check reports it.
  REALmethodDefinition methods[] = {Method("A", 0x204), Method("B", 0x210), Method("C", 0x400)};
  REALproperty shared[] = {StoredProperty("Debugging", "Boolean", 0, 0x26)};
  shared[0].getter = shared[0].setter = Handler();
  REALcontrol desktop = {};
  desktop.name = "K";
  desktop.methods = methods;
  desktop.methodCount = 3;
  desktop.sharedProperties = shared;
  desktop.sharedPropertyCount = 1;
  EXPECT_THAT(LogLines([&] { CheckTargetFlags(&desktop); }),
              ElementsAre(Member("Method in control missing REALTargetDesktop: ", "K", "A"),
                          Member("Method in control missing REALTargetDesktop: ", "K", "C")));
  REALmobileControl mobile = {};
  // The copy takes over the name, counts and list pointers, so both controls are judged on the
  // very same arrays. It relies on the two record types keeping the same layout.
  std::memcpy(static_cast<void *>(&mobile), &desktop, sizeof mobile);  // one layout, another behaviour record
  mobile.behaviour = nullptr;
  EXPECT_THAT(LogLines([&] { CheckTargetFlags(&mobile); }),
              ElementsAre(Member("Method in control missing REALTargetIOS: ", "K", "A"),
                          Member("Method in control missing REALTargetIOS: ", "K", "B"),
                          Member("Shared property in control missing REALTargetIOS: ", "K", "Debugging")));
}

}  // namespace
}  // namespace zkv_test
