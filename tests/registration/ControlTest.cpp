// Desktop controls and database plug-ins.
#include <string>
#include <vector>

#include "RegistrationTest.h"

namespace zkv_test {
namespace {

using standin::Registration;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Registers controls and database records through the MyREAL calls and checks three things: the
// lines logged, what the host received, and what was changed in the caller's record. For controls
// a logged fault does not stop the registration, whereas a faulty database cursor or engine is
// refused. Control() supplies a record without faults that each test then spoils. Registrations
// add up within a test, so loops that count them per case clear the host first.
class ControlTest : public RegistrationTest {};

// Sizes are nonzero and all lists are absent, so this record alone gives no line. Its dataSize of
// 40 is the bound for the property offsets tested below.
REALcontrol Control(const char *name) {
  REALcontrol c = {};
  c.version = kCurrentREALControlVersion;
  c.name = name;
  c.dataSize = 40;
  c.flags = 0;
  c.defaultWidth = 100;
  c.defaultHeight = 20;
  return c;
}

// Reads through the record's current events pointer and count, so after a registration it shows
// the list as trimmed and renamed.
std::vector<std::string> Declarations(const REALcontrol &c) {
  std::vector<std::string> declarations;
  for (size_t i = 0; i < c.eventCount; ++i) declarations.emplace_back(c.events[i].declaration);
  return declarations;
}

TEST_F(ControlTest, ZeroSizesAreLoggedInOrderAndTheControlIsRegistered) {
  REALcontrol c = Control("EmptyControl");
  c.dataSize = 0;
  c.defaultWidth = 0;
  c.defaultHeight = 0;
  // A count of 1 with no list behind it: the mismatch is logged after the three size lines.
  c.eventInstanceCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterControl(&c); }),
              ElementsAre("Error: The control EmptyControl has the dataSize being zero!",
                          "Error: The control EmptyControl has the wrong defaultWidth value: 0",
                          "Error: The control EmptyControl has the wrong defaultHeight value: 0",
                          "Error: The control EmptyControl has the wrong eventInstanceCount value: 1"));
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].what, Registration::What::Control);
  // The host is given 13, although the record itself says kCurrentREALControlVersion, which is 15.
  EXPECT_EQ(Registered()[0].versionReceived, 13);
  // A zero size stays zero, while OffsetsTargetsAndDataSize sees 40 become 48.
  EXPECT_EQ(c.dataSize, 0u);
  ExpectHostObjected();
}

// Every list present with count 0 (an event-instance list counts even then).
TEST_F(ControlTest, HeaderAndListLinesInTheirOrder) {
  REALcontrol c = Control(nullptr);
  // One below the expected 15. The fault is logged, yet the host still receives 13, as it does for
  // a correct record.
  c.version = 14;
  c.forSystemUse = 1;
  PresentEmptyLists(c);
  EXPECT_THAT(LogLines([&] { MyREALRegisterControl(&c); }),
              ElementsAre("Error: The control (null) has the wrong kCurrentREALControlVersion: 14 vs. 15",
                          "Error: A control without name.",
                          "Error: The control (null) has the wrong forSystemUse value: 1",
                          "Error: The control (null) has the wrong propertyCount value: 0",
                          "Error: The control (null) has the wrong methodCount value: 0",
                          "Error: The control (null) has the wrong eventCount value: 0",
                          "Error: The control (null) has the wrong eventInstanceCount value: 0",
                          "Error: The control (null) has the wrong constantCount value: 0",
                          "Error: The control (null) has the wrong sharedMethodCount value: 0",
                          "Error: The control (null) has the wrong sharedPropertyCount value: 0",
                          "Error: The control (null) has the wrong attributeCount value: 0",
                          "Error: The control (null) has the wrong delegateCount value: 0",
                          "Error: The control (null) has the wrong enumCount value: 0"));
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].versionReceived, 13);
  ExpectAtMostRegistrationObjections();
}

TEST_F(ControlTest, ConstantsMayNumber4000) {
  // One entry more than the limit, so the count of 4001 in the second case is backed by real
  // entries.
  static REALconstant constants[4001];
  for (auto &constant : constants) constant = {"kC = 1", nullptr, 0, 0, nullptr};
  struct Case {
    const char *name;
    size_t count;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"AtLimit", 4000, {}},
      {"OverLimit", 4001, {"Error: The control OverLimit has the wrong constantCount value: 4001"}},
  };
  for (const Case &test : cases) {
    REALcontrol c = Control(test.name);
    c.constants = constants;
    c.constantCount = test.count;
    EXPECT_THAT(LogLines([&] { MyREALRegisterControl(&c); }), ElementsAreArray(test.lines)) << test.name;
  }
  // The control over the limit is counted too: its line is a report, not a refusal.
  EXPECT_EQ(Registered().size(), 2u);
}

TEST_F(ControlTest, OffsetsTargetsAndDataSize) {
  // With dataSize 40, offset 36 leaves four bytes and passes, while 37 leaves three and is too
  // big. 37 is also unaligned, which is logged once for each standard accessor, so Outside gives
  // three lines.
  REALproperty properties[] = {StoredProperty("Inside", "Integer", 36, 0x200),
                               StoredProperty("Outside", "Integer", 37, 0x200)};
  REALmethodDefinition methods[] = {Method("Refresh", 0x204)};
  REALcontrol c = Control("Gauge");
  c.properties = properties;
  c.propertyCount = 2;
  c.methods = methods;
  c.methodCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterControl(&c); }),
              ElementsAre("Error: The property Gauge.Outside has unaligned offset 37.",
                          "Error: The property Gauge.Outside has unaligned offset 37.",
                          "Error: Offset for variable too big: Gauge.Outside 37 40",
                          Prefixed("Method in control missing REALTargetDesktop:  Gauge, Refresh")));
  // The caller's record is changed: 40 has become 48. The line about the offset still says 40, so
  // it was written with the old size.
  EXPECT_EQ(c.dataSize, 48u);
}

// Registration renames entries in place and leaves the record pointing into this array, so it is
// shared by the cases and must be refilled before each one.
REALevent gEvents[9];

void FillEvents() {
  // The first five are the ones to be dropped. LostFocus appears with and without a parameter to
  // show that the whole declaration is compared, not just the name.
  const char *declarations[] = {"E1", "E2", "E3", "E4", "E5", "GotFocus", "LostFocus(how As Integer)", "LostFocus",
                                "EnableMenuItems"};
  for (size_t i = 0; i < 9; ++i) gEvents[i] = {declarations[i], 0, 0, nullptr};
}

// With flag 0x1000 and at least five events, the first five are skipped and old names among the
// rest replaced. Adapted goes from 9 events to 4: GotFocus becomes FocusReceived, plain LostFocus
// becomes FocusLost, EnableMenuItems becomes MenuBarSelected, and LostFocus with a parameter
// stays. Short has only 3 and keeps them. Five ends with count 0 but logs nothing, so the count is
// checked before the trimming.
TEST_F(ControlTest, OldEventSetIsTrimmedAndRenamed) {
  struct Case {
    const char *name;
    uint32_t flags;
    size_t eventCount;
    std::vector<std::string> registered;
  };
  const Case cases[] = {
      {"Adapted", 0x1000, 9, {"FocusReceived", "LostFocus(how As Integer)", "FocusLost", "MenuBarSelected"}},
      {"Unflagged", 0x0, 9, {"E1", "E2", "E3", "E4", "E5", "GotFocus", "LostFocus(how As Integer)", "LostFocus",
                             "EnableMenuItems"}},
      {"Short", 0x1000, 3, {"E1", "E2", "E3"}},
      {"Five", 0x1000, 5, {}},
  };
  for (const Case &test : cases) {
    // Without this, Unflagged would find the names that Adapted had already replaced.
    FillEvents();
    REALcontrol c = Control(test.name);
    c.flags = test.flags;
    c.events = gEvents;
    c.eventCount = test.eventCount;
    EXPECT_THAT(LogLines([&] { MyREALRegisterControl(&c); }), IsEmpty());
    EXPECT_THAT(Declarations(c), ElementsAreArray(test.registered)) << test.name;
    if (test.eventCount >= 5 && test.flags) {
      // The list is not copied: the pointer moves five entries on in the same array, even when no
      // events remain.
      EXPECT_EQ(c.events, gEvents + 5) << test.name;
    }
  }
  EXPECT_EQ(Registered().size(), 4u);
}

// A missing list cannot be trimmed: it is left as it was, and the host is
// told what the record says.
TEST_F(ControlTest, MissingEventListIsNotTrimmed) {
  // Trimming would turn these counts into 0 and 4. 5 is the smallest count that is trimmed when a
  // list exists.
  for (size_t count : {5u, 9u}) {
    host.clearRegistrations();
    REALcontrol c = Control(count == 5 ? "NoEvents5" : "NoEvents9");
    c.flags = 0x1000;
    c.eventCount = count;
    const std::string name = c.name;
    EXPECT_THAT(LogLines([&] { MyREALRegisterControl(&c); }),
                ElementsAre("Error: The control " + name + " has the wrong eventCount value: " + std::to_string(count),
                            "Error: event " + name + ".0 is NULL."));
    EXPECT_EQ(c.events, nullptr);
    EXPECT_EQ(c.eventCount, count);
    EXPECT_EQ(Registered().size(), 1u);
    ExpectHostObjected();
  }
}

// The close function is tested before the version, and the first fault ends the check: a record
// with both faults gives only the nil line. Cursors are accepted at 15 and refused at 14; engines
// are accepted at 1 and 2 and refused at 0 and 3.
TEST_F(ControlTest, DatabaseRecordsWithFaultsAreRefused) {
  struct Case {
    int32_t version;
    bool close;
    bool registered;
    std::vector<std::string> lines;
  };
  const Case cursors[] = {
      {15, true, true, {}},
      {14, true, false, {Prefixed("Error: REALdbCursorDefinition.version is out of range 14")}},
      {15, false, false, {Prefixed("Error: closeCursor is nil")}},
      {14, false, false, {Prefixed("Error: closeCursor is nil")}},
      {-1, true, false, {Prefixed("Error: REALdbCursorDefinition.version is out of range 4294967295")}},
  };
  for (const Case &test : cursors) {
    host.clearRegistrations();
    REALdbCursorDefinition cursor{};
    // The table is signed but the field is not: -1 becomes 4294967295, the number in the expected
    // line, and is refused as too large.
    cursor.version = static_cast<uint32_t>(test.version);
    cursor.closeCursor = test.close ? reinterpret_cast<void (*)(dbCursor *)>(Handler()) : nullptr;
    EXPECT_THAT(LogLines([&] { MyREALRegisterDBCursor(&cursor); }), ElementsAreArray(test.lines));
    EXPECT_EQ(Registered().size(), test.registered ? 1u : 0u) << test.version;
    ExpectAtMostRegistrationObjections();
  }
  const Case engines[] = {
      {1, true, true, {}},
      {2, true, true, {}},
      {0, true, false, {Prefixed("Error: REALdbEngineDefinition.version is out of range 0")}},
      {3, true, false, {Prefixed("Error: REALdbEngineDefinition.version is out of range 3")}},
      {2, false, false, {Prefixed("Error: REALdbEngineDefinition.closeDatabase is nil")}},
      {3, false, false, {Prefixed("Error: REALdbEngineDefinition.closeDatabase is nil")}},
      {-2, true, false, {Prefixed("Error: REALdbEngineDefinition.version is out of range 4294967294")}},
  };
  for (const Case &test : engines) {
    host.clearRegistrations();
    REALdbEngineDefinition engine{};
    engine.version = static_cast<uint32_t>(test.version);
    // Handler() only has to be non-null here; the cast gives it the type of the field.
    engine.closeDatabase = test.close ? reinterpret_cast<void (*)(dbDatabase *)>(Handler()) : nullptr;
    EXPECT_THAT(LogLines([&] { MyREALRegisterDBEngine(&engine); }), ElementsAreArray(test.lines));
    // ASSERT and not EXPECT, because the next check reads entry 0 and must not run on an empty
    // list.
    ASSERT_EQ(Registered().size(), test.registered ? 1u : 0u) << test.version;
    if (test.registered) {
      // An engine's version reaches the host unchanged, 1 as 1 and 2 as 2, unlike a control's,
      // which arrives as 13.
      EXPECT_EQ(Registered()[0].versionReceived, test.version);
    }
    ExpectAtMostRegistrationObjections();
  }
}

}  // namespace
}  // namespace zkv_test
