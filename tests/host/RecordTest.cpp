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

void noop() {}
REALproc proc() { return reinterpret_cast<REALproc>(&noop); }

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

struct Fault {
  const char *name;
  std::function<void()> registerRecords;  // records are static: the host keeps them
  const char *expected;
};
void PrintTo(const Fault &f, std::ostream *os) { *os << f.name; }

REALmethodDefinition gNoHandler[] = {{nullptr, nullptr, "Nothing()", 0, 0, nullptr}};
REALproperty gEnumWithoutList[] = {{"", "Mode", "Integer", 0, nullptr, nullptr, 0, nullptr, 2, nullptr, 0, nullptr}};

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
       static REALclassDefinition d = Class("NoSuchClassZKV");
       standin::PluginRegisterClassExtension(&d);
     },
     "class extension NoSuchClassZKV extends a class the host does not know."},
    {"RecordVersionDiffers",
     [] {
       static REALclassDefinition d = Class("NewerZKV", 15);
       standin::RegisterPluginVersion(13);
       standin::PluginRegisterClass(&d);
     },
     "class NewerZKV has version 15, not 13"},
    {"ModuleVersionDiffers",
     [] {
       static REALmoduleDefinition d = Module("OlderModuleZKV", 12);
       standin::RegisterPluginVersion(13);
       standin::PluginRegisterModule(&d);
     },
     "module OlderModuleZKV has version 12, not 13"},
    {"PluginVersionOutOfRange", [] { standin::RegisterPluginVersion(14); }, "RegisterPluginVersion was given 14"},
    {"PluginVersionTwice",
     [] {
       standin::RegisterPluginVersion(13);
       standin::RegisterPluginVersion(13);
     },
     "RegisterPluginVersion was called twice"},
};

class RecordFaultTest : public testing::TestWithParam<Fault> {};

TEST_P(RecordFaultTest, IsOneRegistrationViolationNamingRecordAndField) {
  Host &host = Host::instance();
  host.reset();
  GetParam().registerRecords();
  EXPECT_THAT(host.takeViolations(), ElementsAre(AllOf(StartsWith("registration: "), HasSubstr(GetParam().expected))));
  EXPECT_THAT(host.violations(), IsEmpty());  // taken
}

INSTANTIATE_TEST_SUITE_P(Records, RecordFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

class RecordTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override { EXPECT_THAT(host.violations(), IsEmpty()); }
};

TEST_F(RecordTest, MatchingVersionsAndUncheckedRecordsAreAccepted) {
  static REALclassDefinition c = Class("VersionedZKV");
  static REALmoduleDefinition m = Module("VersionedModuleZKV");
  static REALmethodDefinition global{proc(), nullptr, "Global()", 0, 0, nullptr};
  static REALdbCursorDefinition cursor{15, nullptr};
  static REALdbEngineDefinition engine{2, nullptr};
  static REALproperty emptyList[1] = {};
  c.properties = emptyList;  // a list with count 0 is fine
  standin::RegisterPluginVersion(13);
  standin::PluginRegisterClass(&c);
  standin::PluginRegisterModule(&m);
  standin::PluginRegisterMethod(&global);
  standin::PluginRegisterDBCursor(&cursor);
  standin::PluginRegisterDBEngine(&engine);
  EXPECT_EQ(host.registrations().size(), 6u);
  // Without "RegisterPluginVersion" there is nothing to compare with.
  host.reset();
  static REALclassDefinition newer = Class("NewerZKV", 15);
  standin::PluginRegisterClass(&newer);
}

struct Holder {
  int64_t value;
};
int64_t windowMethod(REALobject self, int64_t x) { return x + (self ? 1 : 0); }
void windowSetter(REALobject, int64_t) {}
int64_t moduleMethod(int64_t x) { return x * 3; }
int64_t globalMethod() { return 42; }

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
  static REALinterfaceDefinition interface{13, "ShapeZKV", moduleMethods, 1, nullptr, 0};
  standin::RegisterPluginVersion(13);
  standin::PluginRegisterClassExtension(&extension);
  standin::PluginRegisterModule(&module);
  standin::PluginRegisterMethod(&global);
  standin::PluginRegisterInterface(&interface);
  EXPECT_EQ(extension.forSystemUse, 48u);

  EXPECT_EQ(host.findMethod("DesktopWindow", "Bump(x as Integer) as Integer"),
            reinterpret_cast<REALproc>(&windowMethod));
  EXPECT_EQ(host.findMethod("MathZKV", "Triple(x as Integer) as Integer"), reinterpret_cast<REALproc>(&moduleMethod));
  EXPECT_EQ(host.findMethod("Window", "Bump(x as Integer) as Integer"), nullptr);  // another class
  EXPECT_EQ(host.findGlobalMethod("Answer() as Integer"), reinterpret_cast<REALproc>(&globalMethod));
  EXPECT_EQ(standin::REALLoadFrameworkMethod("Answer() as Integer"), reinterpret_cast<void *>(&globalMethod));

  REALobject window = standin::PluginNewInstance("DesktopWindow");
  ASSERT_NE(window, nullptr);
  auto bump = reinterpret_cast<int64_t (*)(REALobject, int64_t)>(
      standin::REALLoadObjectMethod(window, "Bump(x as Integer) as Integer"));
  ASSERT_NE(bump, nullptr);
  EXPECT_EQ(bump(window, 4), 5);
  EXPECT_EQ(standin::REALLoadObjectMethod(window, "Triple(x as Integer) as Integer"), nullptr);
  standin::REALUnlockObject(window);
  REALobject plain = standin::PluginNewInstance("Window");
  EXPECT_EQ(standin::REALLoadObjectMethod(plain, "Bump(x as Integer) as Integer"), nullptr);
  standin::REALUnlockObject(plain);
}

TEST_F(RecordTest, UnknownOrCyclicSuperClassesMakeNoInstance) {
  static REALclassDefinition orphan = Class("OrphanZKV");
  orphan.superName = "MissingParentZKV";
  static REALclassDefinition a = Class("CycleAZKV"), b = Class("CycleBZKV"), self = Class("SelfZKV");
  a.superName = "CycleBZKV";
  b.superName = "cycleazkv";
  self.superName = "SelfZKV";
  for (REALclassDefinition *d : {&orphan, &a, &b, &self}) standin::PluginRegisterClass(d);
  for (const char *name : {"OrphanZKV", "CycleAZKV", "SelfZKV"}) EXPECT_EQ(standin::PluginNewInstance(name), nullptr);
  EXPECT_THAT(host.takeViolations(),
              ElementsAre(HasSubstr("super class MissingParentZKV, which the host does not know"),
                          HasSubstr("form a cycle"), HasSubstr("form a cycle")));
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
}

TEST_F(RecordTest, AbsurdInstanceDataMakesNoInstance) {
  static REALclassDefinition huge = Class("HugeZKV");
  huge.dataSize = SIZE_MAX - 8;  // the header size added to it would wrap
  standin::PluginRegisterClass(&huge);
  EXPECT_EQ(standin::PluginNewInstance("HugeZKV"), nullptr);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("bytes of instance data")));
}

bool gFlag = false;
bool getFlag() { return gFlag; }
void setFlag(bool value) { gFlag = value; }
int64_t getNumber() { return 3; }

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
  ASSERT_TRUE(host.setSharedBoolean("flagszkv", "debugging", true));
  EXPECT_TRUE(gFlag);
  bool out = false;
  ASSERT_TRUE(host.getSharedBoolean("FlagClassZKV", "ReadOnly", &out));
  EXPECT_TRUE(out);
  EXPECT_FALSE(host.setSharedBoolean("FlagClassZKV", "ReadOnly", false));  // no setter
  EXPECT_FALSE(host.getSharedBoolean("FlagsZKV", "Number", &out));        // not Boolean
  EXPECT_FALSE(host.getSharedBoolean("FlagsZKV", "Missing", &out));
  EXPECT_FALSE(host.getSharedBoolean("NoOwnerZKV", "Debugging", &out));
  EXPECT_TRUE(gFlag);
}

}  // namespace
