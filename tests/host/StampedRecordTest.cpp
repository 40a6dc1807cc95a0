// Records registered as plug-ins compiled for each record version lay them
// out: allocated to exactly the bytes their stamp has, with an inaccessible
// page after them. The host reads each by its own stamp and nothing past it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "FreshHostTest.h"
#include "GuardedRecord.h"
#include "HostEntries.h"
#include "RecordReader.h"
#include "StandinHost.h"

namespace {

using host_test::GuardedRecord;
using standin::RecordKind;
using standin::recordSize;
using testing::IsEmpty;

// Registers module, class, control and interface records and then asks the host what it read from
// them. Each record is filled in as the whole struct and wrapped in a GuardedRecord of recordSize
// bytes for its kind and stamp, so a read past the stamp's size would touch the guard page. The
// small functions and tables here supply recognisable answers: findMethod has to give back the
// very pointer a table holds. Each test calls forgetRegisteredApi as its last step, while its
// records still exist, and TearDown then requires an empty list of violations.
int64_t triple(int64_t x) { return 3 * x; }
int64_t area(REALobject) { return 12; }
// Tables and expected values go through this same cast, so the lookups compare plain addresses; no
// test calls a function through the cast type.
REALproc proc(auto *f) { return reinterpret_cast<REALproc>(f); }

REALmethodDefinition gModuleMethods[] = {{proc(&triple), nullptr, "Triple(x as Integer) as Integer", 0, 0, nullptr}};
REALmethodDefinition gClassMethods[] = {{proc(&area), nullptr, "Area() as Integer", 0, 0, nullptr}};
// An interface only declares the signature, so its entry has no function pointer.
REALmethodDefinition gInterfaceMethods[] = {{nullptr, nullptr, "Area() as Integer", 0, 0, nullptr}};
REALproperty gShared[] = {{nullptr, "Count", "Integer", 0, proc(&triple), nullptr, 0}};

class StampedRecordTest : public host_test::FreshHostTest {
 protected:
  // Runs after the test body's locals are destroyed, guarded records included, so it looks only at
  // what the host itself has noted.
  void TearDown() override { EXPECT_THAT(host.violations(), IsEmpty()); }
};

// Every record kind at every stamp, each followed by the guard page.
TEST_F(StampedRecordTest, EveryKindAtEveryStampIsReadWithinItsBytes) {
  // Held by pointer so that a growing vector moves only the pointers; the record addresses given
  // to the host stay valid.
  std::vector<std::unique_ptr<GuardedRecord<REALmoduleDefinition>>> modules;
  std::vector<std::unique_ptr<GuardedRecord<REALclassDefinition>>> classes;
  std::vector<std::unique_ptr<GuardedRecord<REALcontrol>>> controls;
  std::vector<std::unique_ptr<GuardedRecord<REALinterfaceDefinition>>> interfaces;
  std::vector<std::string> names;
  // The records keep c_str() pointers into these strings, and a short string may hold its
  // characters inside the string object, so the vector must not reallocate. 15 stamps with 4 names
  // each make 60, which fits in 64; more stamps or kinds need a larger reserve.
  names.reserve(64);
  for (uint32_t stamp = 1; stamp <= 15; ++stamp) {
    const std::string n = std::to_string(stamp);
    names.push_back("StampedModule" + n);
    REALmoduleDefinition m{};
    m.version = stamp;
    m.name = names.back().c_str();
    m.methods = gModuleMethods;
    m.methodCount = 1;
    modules.push_back(std::make_unique<GuardedRecord<REALmoduleDefinition>>(m, recordSize(RecordKind::Module, stamp)));
    standin::PluginRegisterModule(modules.back()->get());

    names.push_back("StampedClass" + n);
    REALclassDefinition c{};
    c.version = stamp;
    c.name = names.back().c_str();
    c.methods = gClassMethods;
    c.methodCount = 1;
    // Filled in at every stamp, whether or not that stamp's size reaches these fields.
    c.sharedProperties = gShared;
    c.sharedPropertyCount = 1;
    classes.push_back(std::make_unique<GuardedRecord<REALclassDefinition>>(c, recordSize(RecordKind::Class, stamp)));
    standin::PluginRegisterClass(classes.back()->get());

    names.push_back("StampedControl" + n);
    REALcontrol k{};
    k.version = stamp;
    k.name = names.back().c_str();
    k.methods = gClassMethods;
    k.methodCount = 1;
    controls.push_back(std::make_unique<GuardedRecord<REALcontrol>>(k, recordSize(RecordKind::Control, stamp)));
    standin::PluginRegisterControl(controls.back()->get());

    names.push_back("StampedInterface" + n);
    REALinterfaceDefinition i{stamp, names.back().c_str(), gInterfaceMethods, 1, nullptr, 0};
    interfaces.push_back(
        std::make_unique<GuardedRecord<REALinterfaceDefinition>>(i, recordSize(RecordKind::Interface, stamp)));
    // The loop below looks up no interface; for this kind the guard page and the violation list
    // are the whole check.
    standin::PluginRegisterInterface(interfaces.back()->get());
  }
  // Starts only when all 60 records are registered, so it also shows that later registrations
  // leave earlier ones reachable.
  for (uint32_t stamp = 1; stamp <= 15; ++stamp) {
    const std::string n = std::to_string(stamp);
    EXPECT_EQ(host.findMethod("StampedModule" + n, "Triple(x as Integer) as Integer"), proc(&triple)) << stamp;
    EXPECT_EQ(host.findMethod("StampedClass" + n, "Area() as Integer"), proc(&area)) << stamp;
    EXPECT_EQ(host.findMethod("StampedControl" + n, "Area() as Integer"), proc(&area)) << stamp;
    REALobject o = standin::PluginNewInstance(("StampedClass" + n).c_str());
    ASSERT_NE(o, nullptr);
    standin::REALUnlockObject(o);
  }
  // The names and records die when the body returns, so the host has to let go of them first.
  host.forgetRegisteredApi();
}

// The same function as in gModuleMethods under another declaration, so a match must come from the
// nested module's own table.
REALmethodDefinition gDeepMethods[] = {{proc(&triple), nullptr, "Deep(x as Integer) as Integer", 0, 0, nullptr}};

// A version-13 module's nested records, in the module's namespace; its
// record ends before flags and the mobile controls.
TEST_F(StampedRecordTest, NestedMembersOfAVersion13ModuleAreReachedByDottedNames) {
  static REALmoduleDefinition deep{};
  deep.version = 13;
  deep.name = "Inner";
  deep.methods = gDeepMethods;
  deep.methodCount = 1;
  static REALclassDefinition shape{};
  shape.version = 13;
  shape.name = "Shape";
  shape.methods = gClassMethods;
  shape.methodCount = 1;
  static REALclassDefinition *nestedClasses[] = {&shape};
  static REALmoduleDefinition *nestedModules[] = {&deep};
  REALmoduleDefinition outer{};
  outer.version = 13;
  outer.name = "Outer";
  outer.classes = nestedClasses;
  outer.classesCount = 1;
  outer.modules = nestedModules;
  outer.moduleCount = 1;
  // Only the outer record is cut to its stamp's size; the nested ones are ordinary full structs
  // with static storage.
  GuardedRecord<REALmoduleDefinition> record(outer, recordSize(RecordKind::Module, 13));
  standin::PluginRegisterModule(record.get());
  EXPECT_EQ(host.findMethod("Outer.Inner", "Deep(x as Integer) as Integer"), proc(&triple));
  EXPECT_EQ(host.findMethod("Outer.Shape", "Area() as Integer"), proc(&area));
  // The test never sets this field, which starts at zero, so the value shows that the host wrote
  // into the nested record itself.
  EXPECT_EQ(shape.forSystemUse, 48);
  REALobject o = standin::PluginNewInstance("Outer.Shape");
  ASSERT_NE(o, nullptr);
  standin::REALUnlockObject(o);
  EXPECT_EQ(standin::PluginNewInstance("Shape"), nullptr);  // only in its module's namespace
  host.forgetRegisteredApi();
}

// A version-10 control's shared members do not exist for the host.
TEST_F(StampedRecordTest, AVersion10ControlHasNoSharedMembers) {
  REALcontrol k{};
  k.version = 10;
  k.name = "OldControl";
  // Filled in although the stamp is 10: the lookup below must give null, not the function named
  // here.
  k.sharedMethods = gModuleMethods;
  k.sharedMethodCount = 1;
  GuardedRecord<REALcontrol> record(k, recordSize(RecordKind::Control, 10));
  standin::PluginRegisterControl(record.get());
  EXPECT_EQ(host.findMethod("OldControl", "Triple(x as Integer) as Integer"), nullptr);
  host.forgetRegisteredApi();
}

}  // namespace
