// Registration records: what the host checks when a record arrives and at
// instantiation, and what it makes reachable (extension, module, global and
// interface methods, shared Boolean properties).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// A handler for records that are only registered: what matters is that its address is not null.
void noop() {}
REALproc proc() { return reinterpret_cast<REALproc>(&noop); }

// Starts from an all-zero record, so every count is 0 and every list is null, and a test sets just
// the fields it is about. The name is kept as a pointer, so the caller's string must live as long
// as the record does.
REALclassDefinition Class(const char *name, int32_t version = 13) {
  REALclassDefinition d{};
  d.version = version;
  d.name = name;
  return d;
}

REALmoduleDefinition Module(const char *name, int32_t version = 13) {
  REALmoduleDefinition d{};
  d.version = version;
  d.name = name;
  return d;
}

// One faulty registration and the text its violation must contain. Each row may cause only one
// violation, so the rest of its record has to be acceptable to the host.
struct Fault {
  const char *name;
  std::function<void()> registerRecords;  // records are static: the host keeps them
  const char *expected;
  bool announcesItself = false;  // calls RegisterPluginVersion (else the test does first)
};
// Lets GoogleTest show the row by name; a std::function has no useful printed form.
void PrintTo(const Fault &f, std::ostream *os) { *os << f.name; }

// The first two members, the function and the setter, are both null, which leaves the declaration
// with nothing to call. Several rows below share it through different kinds of records.
REALmethodDefinition gNoHandler[] = {{nullptr, nullptr, "Nothing()", 0, 0, nullptr}};
// The property itself is named and typed; its fault is an enumCount of 2 beside a null list, one
// level deeper than the property list.
REALproperty gEnumWithoutList[] = {{"", "Mode", "Integer", 0, nullptr, nullptr, 0, nullptr, 2, nullptr, 0, nullptr}};
// The name is missing but type and getter are present, so the missing name is the only thing to
// report.
REALproperty gUnnamed[] = {{"", nullptr, "Integer", 0, proc(), nullptr, 0}};
REALproperty gEmptyName[] = {{"", "", "Integer", 0, proc(), nullptr, 0}};
// The reverse case: a name and a getter, but no type.
REALproperty gUntyped[] = {{"", "Kind", nullptr, 0, proc(), nullptr, 0}};
REALproperty gEmptyType[] = {{"", "Kind", "", 0, proc(), nullptr, 0}};
// The standard getter reads from an instance's data. The record is put into a shared list below,
// where no instance exists to read from.
REALproperty gStandardGetter[] = {{"", "Level", "Integer", 0, REALstandardGetter, nullptr, 0}};
// The getter is an ordinary function here, so the standard accessor in the setter's place must be
// noticed by itself.
REALproperty gStandardSetter[] = {{"", "Level", "Integer", 0, proc(), REALstandardSetter, 0}};

// A class whose property list is the one given.
template <size_t N>
void registerClassWith(REALproperty (&properties)[N]) {
  // The host keeps the address, so the record is static and each call overwrites it. That works
  // because the host is reset before the next row registers it again.
  static REALclassDefinition d;
  d = Class("FaultZKV");
  d.properties = properties;
  d.propertyCount = N;
  standin::PluginRegisterClass(&d);
}

// Database records live as long as the host may read them.
void registerCursor(int32_t version, REALproc close) {
  // A null close handler stays null through the cast below, which is how the table produces a
  // cursor that cannot be closed.
  static REALdbCursorDefinition d;
  d = REALdbCursorDefinition{};
  d.version = static_cast<uint32_t>(version);
  d.closeCursor = reinterpret_cast<void (*)(dbCursor *)>(close);
  standin::PluginRegisterDBCursor(&d);
}

// The counterpart for engines, with closeDatabase as the handler in question.
void registerEngine(int32_t version, REALproc close) {
  static REALdbEngineDefinition d;
  d = REALdbEngineDefinition{};
  d.version = static_cast<uint32_t>(version);
  d.closeDatabase = reinterpret_cast<void (*)(dbDatabase *)>(close);
  standin::PluginRegisterDBEngine(&d);
}

// Resets the host to a given version without announcing a record version. The caller announces one
// itself, since the fitting number depends on the host version.
void startHostOf(double version) {
  standin::HostConfig config;
  config.hostVersion = version;
  Host::instance().reset(config);
}

// Every record and every list a row builds is static, because the host goes on reading them after
// the lambda has returned. The lambdas capture nothing, and each expects a host that was reset
// just before.
const Fault kFaults[] = {
    {"CountWithoutList",
     [] {
       static REALclassDefinition d = Class("FaultZKV");
       d.propertyCount = 3;
       standin::PluginRegisterClass(&d);
     },
     "class FaultZKV has propertyCount 3 and no list."},
    {"NestedCountWithoutList",
     [] {
       // The property list is complete, so the fault lies inside its one entry. The message must
       // lead there through both the class and the property.
       static REALclassDefinition d = Class("FaultZKV");
       d.properties = gEnumWithoutList;
       d.propertyCount = 1;
       standin::PluginRegisterClass(&d);
     },
     "class FaultZKV property Mode has enumCount 2 and no list."},
    {"ModuleListWithoutList",
     [] {
       static REALmoduleDefinition d = Module("FaultModuleZKV");
       d.methodCount = 1;
       standin::PluginRegisterModule(&d);
     },
     "module FaultModuleZKV has methodCount 1 and no list."},
    {"InterfaceListWithoutList",
     [] {
       // The null is the method list and the 2 its count; the second list is also null but has
       // count 0, which is no fault.
       static REALinterfaceDefinition d{13, "FaultInterfaceZKV", nullptr, 2, nullptr, 0};
       standin::PluginRegisterInterface(&d);
     },
     "interface FaultInterfaceZKV has methodCount 2 and no list."},
    {"ControlListWithoutList",
     [] {
       static REALcontrol d{};
       d.version = 13;
       d.name = "FaultControlZKV";
       d.eventInstanceCount = 1;
       standin::PluginRegisterControl(&d);
     },
     "control FaultControlZKV has eventInstanceCount 1 and no list."},
    {"SharedMethodWithoutHandler",
     [] {
       // The same handlerless method as in the extension and global rows, reached here through the
       // shared list: that list has to be checked as well as the instance methods.
       static REALclassDefinition d = Class("FaultZKV");
       d.sharedMethods = gNoHandler;
       d.sharedMethodCount = 1;
       standin::PluginRegisterClass(&d);
     },
     "class FaultZKV method \"Nothing()\" has no function and no setterFunction."},
    {"ExtensionMethodWithoutHandler",
     [] {
       static REALclassDefinition d = Class("Window");
       d.methods = gNoHandler;
       d.methodCount = 1;
       standin::PluginRegisterClassExtension(&d);
     },
     "class extension Window method \"Nothing()\" has no function"},
    {"GlobalMethodWithoutHandler", [] { standin::PluginRegisterMethod(&gNoHandler[0]); },
     "method \"Nothing()\" has no function and no setterFunction."},
    {"ClassTwice",
     [] {
       // The names differ only in case and still collide. The message carries the spelling of the
       // second record, the one that is turned down.
       static REALclassDefinition first = Class("TwiceZKV"), second = Class("twicezkv");
       standin::PluginRegisterClass(&first);
       standin::PluginRegisterClass(&second);
     },
     "class twicezkv was registered twice; the host keeps the first."},
    {"ModuleTwice",
     [] {
       static REALmoduleDefinition first = Module("TwiceModuleZKV"), second = Module("TwiceModuleZKV");
       standin::PluginRegisterModule(&first);
       standin::PluginRegisterModule(&second);
     },
     "module TwiceModuleZKV was registered twice"},
    {"ExtensionOfUnknownClass",
     [] {
       // An extension needs a class to extend, and this name belongs neither to the framework nor
       // to a registered class.
       static REALclassDefinition d = Class("NoSuchClassZKV");
       standin::PluginRegisterClassExtension(&d);
     },
     "class extension NoSuchClassZKV extends a class the host does not know."},
    {"PluginVersionNoHostKnows", [] { standin::RegisterPluginVersion(16); },
     "RegisterPluginVersion was given 16, a record version no host knows.", true},
    {"PluginVersionZero", [] { standin::RegisterPluginVersion(0); },
     "RegisterPluginVersion was given 0, a record version no host knows.", true},
    {"PluginVersionTwice",
     [] {
       // Both calls pass a known version, so the repetition alone is at fault. The row sets
       // announcesItself; otherwise the test's own announcement would add another repetition.
       standin::RegisterPluginVersion(13);
       standin::RegisterPluginVersion(13);
     },
     "RegisterPluginVersion was called twice", true},
    {"GlobalMethodWithoutDeclaration",
     [] {
       // The function is given and only the declaration is null. Without a declaration there is no
       // text by which the method could be looked up.
       static REALmethodDefinition d{proc(), nullptr, nullptr, 0, 0, nullptr};
       standin::PluginRegisterMethod(&d);
     },
     "a global method was registered without a declaration."},
    {"GlobalMethodTwice",
     [] {
       static REALmethodDefinition first{proc(), nullptr, "Twice() as Integer", 0, 0, nullptr};
       // A copy at another address: the duplicate is recognised by its declaration, not by its
       // pointer.
       static REALmethodDefinition second = first;
       standin::PluginRegisterMethod(&first);
       standin::PluginRegisterMethod(&second);
     },
     "global method \"Twice() as Integer\" was registered twice; the host keeps the first."},
    {"ModuleWithoutName",
     [] {
       static REALmoduleDefinition d = Module(nullptr);
       standin::PluginRegisterModule(&d);
     },
     "a module was registered without a name."},
    {"ModuleWithEmptyName",
     [] {
       static REALmoduleDefinition d = Module("");
       standin::PluginRegisterModule(&d);
     },
     "a module was registered without a name."},
    {"ExtensionRecordTwice",
     [] {
       // The very same record passed twice. Two different extension records for one class are
       // allowed, as a later test shows, so here it is the address that makes the duplicate.
       static REALclassDefinition d = Class("Dictionary");
       standin::PluginRegisterClassExtension(&d);
       standin::PluginRegisterClassExtension(&d);
     },
     "class extension Dictionary was registered twice with the same record; the host keeps the first."},
    {"PropertyWithoutName", [] { registerClassWith(gUnnamed); }, "class FaultZKV has a property without a name."},
    {"PropertyWithEmptyName", [] { registerClassWith(gEmptyName); }, "class FaultZKV has a property without a name."},
    {"PropertyWithoutType", [] { registerClassWith(gUntyped); }, "class FaultZKV property Kind has no type."},
    {"PropertyWithEmptyType", [] { registerClassWith(gEmptyType); }, "class FaultZKV property Kind has no type."},
    {"SharedPropertyWithStandardGetter",
     [] {
       static REALclassDefinition d = Class("FaultZKV");
       d.sharedProperties = gStandardGetter;
       d.sharedPropertyCount = 1;
       standin::PluginRegisterClass(&d);
     },
     "class FaultZKV shared property Level has the standard accessor; there is no instance to read."},
    {"ModulePropertyWithStandardSetter",
     [] {
       // A module has no instances, so its ordinary property list is treated as shared and the
       // message says "shared property".
       static REALmoduleDefinition d = Module("FaultModuleZKV");
       d.properties = gStandardSetter;
       d.propertyCount = 1;
       standin::PluginRegisterModule(&d);
     },
     "module FaultModuleZKV shared property Level has the standard accessor; there is no instance to read."},
    {"CursorWithoutClose",
     [] { registerCursor(15, nullptr); },
     "a database cursor was registered without a closeCursor handler."},
    {"EngineWithoutClose",
     [] { registerEngine(2, nullptr); },
     "a database engine was registered without a closeDatabase handler."},
    {"RecordOfVersion0",
     [] {
       // Stamp 0 lies just below the known range of 1 to 15, as 16 in the next row lies just above
       // it.
       static REALclassDefinition d = Class("OldZKV");
       d.version = 0;
       standin::PluginRegisterClass(&d);
     },
     "class OldZKV has version 0, which no host knows."},
    {"ModuleOfVersion16",
     [] {
       static REALmoduleDefinition d = Module("NewModuleZKV", 16);
       standin::PluginRegisterModule(&d);
     },
     "module NewModuleZKV has version 16, which no host knows."},
    {"InterfaceMethodWithoutDeclaration",
     [] {
       // Both handlers are null as well, yet only the declaration is reported: an interface
       // describes methods and does not have to implement them.
       static REALmethodDefinition methods[] = {{nullptr, nullptr, nullptr, 0, 0, nullptr}};
       static REALinterfaceDefinition d{13, "BlankZKV", methods, 1, nullptr, 0};
       standin::PluginRegisterInterface(&d);
     },
     "interface BlankZKV has a method without a declaration."},
    {"ModuleWithFlagsWhereItsClassesBelong",
     [] {
       // A version-13 record whose writer put a flags value of 4 at 128.
       static REALmoduleDefinition d = Module("MisplacedZKV");
       d.classes = reinterpret_cast<REALclassDefinition **>(uintptr_t{4});
       // 0x23 is the 35 in the expected message. The host must turn the address 0x4 down before
       // following it, since reading a list there would crash.
       d.classesCount = 0x23;
       standin::PluginRegisterModule(&d);
     },
     "module MisplacedZKV has classesCount 35 and the list address 0x4, which is no list"},
    {"NestedClassOfAModuleIsChecked",
     [] {
       // The fault sits in a class listed by the module and not registered by itself. The message
       // has to name the module first and then the class.
       static REALclassDefinition nested = Class("NestedZKV");
       nested.propertyCount = 2;
       static REALclassDefinition *classes[] = {&nested};
       static REALmoduleDefinition d = Module("OuterZKV");
       d.classes = classes;
       d.classesCount = 1;
       standin::PluginRegisterModule(&d);
     },
     "module OuterZKV class NestedZKV has propertyCount 2 and no list."},
};

class RecordFaultTest : public testing::TestWithParam<Fault> {};

// Rows that test the announcement get a bare reset. For the others the helper announces version 13
// first, so the row's own records are all that can cause a violation. ElementsAre with one matcher
// demands exactly one message, so a second complaint about the same record fails the row too.
TEST_P(RecordFaultTest, IsOneRegistrationViolationNamingRecordAndField) {
  Host &host = Host::instance();
  if (GetParam().announcesItself) {
    host.reset();
  } else {
    host_test::ResetAndAnnounce(host);
  }
  GetParam().registerRecords();
  EXPECT_THAT(host.takeViolations(), ElementsAre(AllOf(StartsWith("registration: "), HasSubstr(GetParam().expected))));
  EXPECT_THAT(host.violations(), IsEmpty());  // taken
}

INSTANTIATE_TEST_SUITE_P(Records, RecordFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

// For tests whose records are acceptable. A violation still recorded at the end fails the test, so
// one that is provoked must be taken in the test body.
class RecordTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override { EXPECT_THAT(host.violations(), IsEmpty()); }
};

TEST_F(RecordTest, MatchingVersionsAndUncheckedRecordsAreAccepted) {
  static REALclassDefinition c = Class("VersionedZKV");
  static REALmoduleDefinition m = Module("VersionedModuleZKV");
  static REALmethodDefinition global{proc(), nullptr, "Global()", 0, 0, nullptr};
  static REALdbCursorDefinition cursor{.version = 15, .closeCursor = reinterpret_cast<void (*)(dbCursor *)>(proc())};
  static REALdbEngineDefinition engines[] = {
      {.version = 1, .closeDatabase = reinterpret_cast<void (*)(dbDatabase *)>(proc())},
      {.version = 2, .closeDatabase = reinterpret_cast<void (*)(dbDatabase *)>(proc())}};
  // Static like the records, since c points to it; its single entry is blank and must not be
  // looked at while the count is 0.
  static REALproperty emptyList[1] = {};
  c.properties = emptyList;  // a list with count 0 is fine
  standin::PluginRegisterClass(&c);
  standin::PluginRegisterModule(&m);
  standin::PluginRegisterMethod(&global);
  standin::PluginRegisterDBCursor(&cursor);
  for (REALdbEngineDefinition &engine : engines) standin::PluginRegisterDBEngine(&engine);
  // One class, one module, one method, one cursor and two engines. The announcement is not among
  // them, because the fixture clears the list after making it.
  EXPECT_EQ(host.registrations().size(), 6u);
  // A host without "RegisterPluginVersion" has nothing to compare with.
  standin::HostConfig config;
  // With this entry removed no version can be announced, and a version-15 record must then be
  // accepted as it stands.
  config.removed = {"RegisterPluginVersion"};
  host.reset(config);
  static REALclassDefinition newer = Class("NewerZKV", 15);
  standin::PluginRegisterClass(&newer);
}

// The record version each host version calls for, as the library derives it.
// A host reads only the fields of the version a record carries: faults in
// the later fields of an older record are not its concern.
TEST_F(RecordTest, FieldsOfALaterVersionAreNotReadFromAnOlderRecord) {
  // The same two faulty counts are registered on an old and a new host. At 2012.0 the records
  // carry stamp 10, which is below 11 and 13, so neither count is read. At 2023.05 they carry 13,
  // so both are read and both are reported.
  for (double version : {2012.0, 2023.05}) {
    startHostOf(version);
    const int recordVersion = version >= 2013.04 ? 13 : 10;
    standin::RegisterPluginVersion(recordVersion);
    // The record is assigned afresh in every round, because a static initialiser would run only in
    // the first one and leave the old stamp in place.
    static REALclassDefinition c;
    c = Class("TailZKV");
    c.version = static_cast<uint32_t>(recordVersion);
    c.delegateCount = 5;  // from 11
    standin::PluginRegisterClass(&c);
    static REALmoduleDefinition m;
    m = Module("TailModuleZKV");
    m.version = c.version;
    m.controlCount = 2;  // from 13
    standin::PluginRegisterModule(&m);
    // The violations are taken in each round, before the next reset and before TearDown, which
    // would otherwise fail on the expected ones.
    const std::vector<std::string> violations = host.takeViolations();
    if (version < 2013.0) {
      EXPECT_THAT(violations, IsEmpty()) << "a version-10 record has neither field";
    } else {
      EXPECT_THAT(violations, testing::UnorderedElementsAre(HasSubstr("class TailZKV has delegateCount 5 and no list."),
                                                            HasSubstr("module TailModuleZKV has controlCount 2")));
    }
  }
}

// The negotiation is the plug-in's: the host records what was announced and
// notes what its version would call for, and never objects.
TEST_F(RecordTest, AnnouncedVersionsAreRecordedAndOnlyNoted) {
  // The pairs lie on both sides of each step: 2011.9999 calls for 9 and 2012.0 for 10, then 2013.0
  // for 11, 2013.03 for 12 and 2013.04 for 13.
  const struct {
    double host;
    int32_t record;
  } cases[] = {{2023.05, 13}, {2013.04, 13}, {2013.03, 12}, {2013.0, 11}, {2012.9999, 10}, {2012.0, 10}, {2011.9999, 9}};
  for (const auto &c : cases) {
    startHostOf(c.host);
    standin::RegisterPluginVersion(c.record);
    EXPECT_THAT(host.notes(), IsEmpty()) << c.host;
    EXPECT_EQ(host.announcedRecordVersion(), c.record);
    // A new reset is needed before the second announcement, since announcing twice to one host is
    // a violation.
    startHostOf(c.host);
    // No host in the table calls for 15, so this always differs: the host stores 15 as given and
    // adds one note naming the version it would call for.
    standin::RegisterPluginVersion(15);
    EXPECT_THAT(host.notes(), ElementsAre(HasSubstr("would call for " + std::to_string(c.record) + ".")));
    EXPECT_EQ(host.announcedRecordVersion(), 15);
    EXPECT_THAT(host.violations(), IsEmpty()) << c.host;
  }
  // Every version from 1 to 15 may be announced to a host that calls for 13, with no violation;
  // whether a note is written is not tested here.
  for (int32_t known = 1; known <= 15; ++known) {
    startHostOf(2023.05);
    standin::RegisterPluginVersion(known);
    EXPECT_THAT(host.violations(), IsEmpty()) << known;
  }
  // A host that does not tell its version reads the oldest records.
  standin::HostConfig config;
  config.removed = {"REALGetRBVersion"};
  host.reset(config);
  standin::RegisterPluginVersion(13);
  EXPECT_THAT(host.notes(), ElementsAre(HasSubstr("given 13; a host that does not tell its version would call for 9.")));
  EXPECT_THAT(host.violations(), IsEmpty());
}

// Records stamped 1 to 15 are read by their own stamp, whatever was
// announced, before or after the announcement; database records carry any
// version their plug-in gave them.
TEST_F(RecordTest, EveryKnownStampIsAcceptedWhateverWasAnnounced) {
  // 0 stands for making no announcement at all, so records arrive at a host that was told nothing.
  for (int32_t announced : {0, 9, 13, 15}) {
    host.reset();
    if (announced) standin::RegisterPluginVersion(announced);
    for (uint32_t stamp = 1; stamp <= 15; ++stamp) {
      // The arrays have 16 places so that the stamp itself can be the index; place 0 stays unused.
      // They are static, and are rewritten in the next round only after the host has been reset.
      static REALclassDefinition classes[16];
      static REALmoduleDefinition modules[16];
      static REALcontrol controls[16];
      static REALinterfaceDefinition interfaces[16];
      // The records hold pointers into these strings, so the strings must live as long as the
      // records.
      static std::string names[16], controlNames[16];
      names[stamp] = "Stamped" + std::to_string(stamp);
      // Controls get names of their own. The class, module and interface of one stamp share a
      // name, which does not make them duplicates of one another.
      controlNames[stamp] = "StampedControl" + std::to_string(stamp);
      classes[stamp] = Class(names[stamp].c_str(), static_cast<int32_t>(stamp));
      modules[stamp] = Module(names[stamp].c_str(), static_cast<int32_t>(stamp));
      controls[stamp] = REALcontrol{};
      controls[stamp].version = stamp;
      controls[stamp].name = controlNames[stamp].c_str();
      interfaces[stamp] = REALinterfaceDefinition{stamp, names[stamp].c_str(), nullptr, 0, nullptr, 0};
      standin::PluginRegisterClass(&classes[stamp]);
      standin::PluginRegisterModule(&modules[stamp]);
      standin::PluginRegisterInterface(&interfaces[stamp]);
      standin::PluginRegisterControl(&controls[stamp]);
    }
    // Database records have a version numbering that is not checked: 0 is accepted here, although
    // a class stamped 0 is a violation.
    static REALdbCursorDefinition cursors[] = {
        {.version = 13, .closeCursor = reinterpret_cast<void (*)(dbCursor *)>(proc())},
        {.version = 2, .closeCursor = reinterpret_cast<void (*)(dbCursor *)>(proc())},
        {.version = 0, .closeCursor = reinterpret_cast<void (*)(dbCursor *)>(proc())}};
    static REALdbEngineDefinition engines[] = {
        {.version = 13, .closeDatabase = reinterpret_cast<void (*)(dbDatabase *)>(proc())},
        {.version = 3, .closeDatabase = reinterpret_cast<void (*)(dbDatabase *)>(proc())},
        {.version = 0, .closeDatabase = reinterpret_cast<void (*)(dbDatabase *)>(proc())}};
    for (REALdbCursorDefinition &cursor : cursors) standin::PluginRegisterDBCursor(&cursor);
    for (REALdbEngineDefinition &engine : engines) standin::PluginRegisterDBEngine(&engine);
    EXPECT_THAT(host.violations(), IsEmpty()) << "announced " << announced;
    // Four records for each of the 15 stamps and six database records make 66. The reset here does
    // not clear the list after an announcement, so an announced version counts as one more and
    // makes 67.
    EXPECT_EQ(host.registrations().size(), 4u * 15 + 6 + (announced ? 1 : 0));
    for (const standin::Registration &r : host.registrations())
      if (r.what == standin::Registration::What::Class) {
        // The number at the end of each class name is its stamp, so this shows that the host noted
        // each record's own version and not the announced one.
        EXPECT_EQ("Stamped" + std::to_string(r.versionReceived), r.name);
      }
  }
}

// Several extension records of one class, and overloads of a global method,
// are no duplicates.
TEST_F(RecordTest, SeveralExtensionRecordsAndOverloadsAreAccepted) {
  // Both names mean the same class, as case is ignored, but they are two records at two addresses.
  static REALclassDefinition first = Class("Dictionary"), second = Class("dictionary");
  static REALmethodDefinition one{proc(), nullptr, "Pick(x as Integer)", 0, 0, nullptr};
  // The same method name with another parameter type is a different declaration, hence an overload
  // and no duplicate.
  static REALmethodDefinition other{proc(), nullptr, "Pick(x as String)", 0, 0, nullptr};
  standin::PluginRegisterClassExtension(&first);
  standin::PluginRegisterClassExtension(&second);
  standin::PluginRegisterMethod(&one);
  standin::PluginRegisterMethod(&other);
  EXPECT_EQ(host.registrations().size(), 4u);
}

struct Holder {
  int64_t value;
};
// Adds 1 when it is given an object, so the result tells whether the instance arrived as the first
// argument: 4 becomes 5.
int64_t windowMethod(REALobject self, int64_t x) { return x + (self ? 1 : 0); }
void windowSetter(REALobject, int64_t) {}
int64_t moduleMethod(int64_t x) { return x * 3; }
int64_t globalMethod() { return 42; }

// Registers one record of each kind and looks the methods up in two ways: through the host's own
// query functions and through the entries a plug-in would call. Both must lead to the same
// function addresses.
TEST_F(RecordTest, ExtensionModuleMethodAndInterfaceAreReachable) {
  static REALmethodDefinition extensionMethods[] = {
      {reinterpret_cast<REALproc>(&windowMethod), nullptr, "Bump(x as Integer) as Integer", 0, 0, nullptr},
      {nullptr, reinterpret_cast<REALproc>(&windowSetter), "Level(assigns value as Integer)", 0, 0, nullptr},
  };
  static REALclassDefinition extension = Class("desktopwindow");  // class names ignore case
  extension.methods = extensionMethods;
  extension.methodCount = std::size(extensionMethods);
  static REALmethodDefinition moduleMethods[] = {
      {reinterpret_cast<REALproc>(&moduleMethod), nullptr, "Triple(x as Integer) as Integer", 0, 0, nullptr}};
  static REALmoduleDefinition module = Module("MathZKV");
  module.methods = moduleMethods;
  module.methodCount = 1;
  static REALmethodDefinition global{reinterpret_cast<REALproc>(&globalMethod), nullptr, "Answer() as Integer", 0, 0,
                                     nullptr};
  // The interface reuses the module's method list; a list is only read, so two records may point
  // to it.
  static REALinterfaceDefinition interface{13, "ShapeZKV", moduleMethods, 1, nullptr, 0};
  standin::PluginRegisterClassExtension(&extension);
  standin::PluginRegisterModule(&module);
  standin::PluginRegisterMethod(&global);
  standin::PluginRegisterInterface(&interface);
  // The field was zero when the record was built, so the host writes into the plug-in's record
  // during registration. Such a record therefore cannot be placed in constant memory.
  EXPECT_EQ(extension.forSystemUse, 48u);

  EXPECT_EQ(host.findMethod("DesktopWindow", "Bump(x as Integer) as Integer"),
            reinterpret_cast<REALproc>(&windowMethod));
  EXPECT_EQ(host.findMethod("MathZKV", "Triple(x as Integer) as Integer"), reinterpret_cast<REALproc>(&moduleMethod));
  EXPECT_EQ(host.findMethod("Window", "Bump(x as Integer) as Integer"), nullptr);  // another class
  EXPECT_EQ(host.findGlobalMethod("Answer() as Integer"), reinterpret_cast<REALproc>(&globalMethod));
  EXPECT_EQ(standin::REALLoadGlobalMethod(nullptr, "Answer() as Integer"), reinterpret_cast<void *>(&globalMethod));

  REALobject window = standin::PluginNewInstance("DesktopWindow");
  ASSERT_NE(window, nullptr);
  // The cast repeats the declared signature with the object put in front, because an instance
  // method receives its object as a first argument that the declaration does not mention.
  auto bump = reinterpret_cast<int64_t (*)(REALobject, int64_t)>(
      standin::REALLoadObjectMethod(window, "Bump(x as Integer) as Integer"));
  ASSERT_NE(bump, nullptr);
  EXPECT_EQ(bump(window, 4), 5);
  // A module's method belongs to no object, so looking it up on an instance gives null, with no
  // violation.
  EXPECT_EQ(standin::REALLoadObjectMethod(window, "Triple(x as Integer) as Integer"), nullptr);
  standin::REALUnlockObject(window);
  REALobject plain = standin::PluginNewInstance("Window");
  // The extension was made for DesktopWindow, and an instance of Window must not gain its methods.
  EXPECT_EQ(standin::REALLoadObjectMethod(plain, "Bump(x as Integer) as Integer"), nullptr);
  standin::REALUnlockObject(plain);
}

// A class whose line of superclasses has no proper end must give null instead of an endless search
// or a half-made object. Two kinds are told apart: a superclass that does not exist is listed as a
// missing class, while a cycle is a violation.
TEST_F(RecordTest, UnknownOrCyclicSuperClassesMakeNoInstance) {
  static REALclassDefinition orphan = Class("OrphanZKV");
  orphan.superName = "MissingParentZKV";
  static REALclassDefinition a = Class("CycleAZKV"), b = Class("CycleBZKV"), self = Class("SelfZKV");
  a.superName = "CycleBZKV";
  // The other spelling matters: names compare without case, so CycleAZKV leads to CycleBZKV and
  // back, and a search comparing exact text would miss the way back.
  b.superName = "cycleazkv";
  self.superName = "SelfZKV";
  for (REALclassDefinition *d : {&orphan, &a, &b, &self}) standin::PluginRegisterClass(d);
  for (const char *name : {"OrphanZKV", "CycleAZKV", "SelfZKV"}) EXPECT_EQ(standin::PluginNewInstance(name), nullptr);
  // One message for CycleAZKV and one for SelfZKV, which is a cycle of length one. OrphanZKV adds
  // none here.
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("form a cycle"), HasSubstr("form a cycle")));
  // A missing superclass is the host's limit: reported, not a violation.
  EXPECT_THAT(host.missingClasses(),
              ElementsAre("PluginNewInstance: class OrphanZKV cannot be made: its superclass MissingParentZKV is a class "
                          "this host does not have."));
  // The failed attempts must leave nothing behind, not even a part of an instance made before the
  // fault was found.
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
}

// With a header of 16 bytes, say, SIZE_MAX - 8 + 16 wraps round to 7, and an allocation of that
// size would succeed with far too little room. The size therefore has to be refused before the sum
// is used, with null and one violation as the answer.
TEST_F(RecordTest, AbsurdInstanceDataMakesNoInstance) {
  static REALclassDefinition huge = Class("HugeZKV");
  huge.dataSize = SIZE_MAX - 8;  // the header size added to it would wrap
  standin::PluginRegisterClass(&huge);
  EXPECT_EQ(standin::PluginNewInstance("HugeZKV"), nullptr);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("bytes of instance data")));
}

// One variable behind both the module's property and the class's, so a value set through one owner
// can be read through the other.
bool gFlag = false;
bool getFlag() { return gFlag; }
void setFlag(bool value) { gFlag = value; }
int64_t getNumber() { return 3; }

// Sets a flag through the module and reads it through the class, then tries the cases that must be
// refused: no setter, a type other than Boolean, an unknown property and an unknown owner. Each of
// those returns false without recording a violation, as TearDown confirms.
TEST_F(RecordTest, SharedBooleansOfClassesAndModulesAreDriven) {
  static REALproperty moduleProperties[] = {
      {nullptr, "Debugging", "Boolean", 0, reinterpret_cast<REALproc>(&getFlag), reinterpret_cast<REALproc>(&setFlag)},
      {nullptr, "Number", "Integer", 0, reinterpret_cast<REALproc>(&getNumber), nullptr},
  };
  static REALproperty shared[] = {
      {nullptr, "ReadOnly", "Boolean", 0, reinterpret_cast<REALproc>(&getFlag), nullptr},
  };
  static REALmoduleDefinition module = Module("FlagsZKV");
  module.properties = moduleProperties;
  module.propertyCount = std::size(moduleProperties);
  static REALclassDefinition c = Class("FlagClassZKV");
  c.sharedProperties = shared;
  c.sharedPropertyCount = 1;
  standin::PluginRegisterModule(&module);
  standin::PluginRegisterClass(&c);
  gFlag = false;
  // Owner and property are both written in lower case here, unlike in their records, and must be
  // found all the same.
  ASSERT_TRUE(host.setSharedBoolean("flagszkv", "debugging", true));
  EXPECT_TRUE(gFlag);
  // Starts as false, so the true expected below can only have come from the getter.
  bool out = false;
  ASSERT_TRUE(host.getSharedBoolean("FlagClassZKV", "ReadOnly", &out));
  EXPECT_TRUE(out);
  EXPECT_FALSE(host.setSharedBoolean("FlagClassZKV", "ReadOnly", false));  // no setter
  EXPECT_FALSE(host.getSharedBoolean("FlagsZKV", "Number", &out));        // not Boolean
  EXPECT_FALSE(host.getSharedBoolean("FlagsZKV", "Missing", &out));
  EXPECT_FALSE(host.getSharedBoolean("NoOwnerZKV", "Debugging", &out));
  // The refused attempt to set ReadOnly to false must not have reached the variable.
  EXPECT_TRUE(gFlag);
}

}  // namespace
