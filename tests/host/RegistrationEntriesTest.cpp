// The registration entries of the whole set beyond classes and modules:
// structures, enumerations, mobile controls, database tables and
// connections, background tasks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Registration;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class RegistrationEntriesTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override { EXPECT_THAT(host.violations(), IsEmpty()); }
};

const char *gPointFields[] = {"X as Integer", "Y as Integer"};
const char *gModes[] = {"Off", "On = 4", ""};

TEST_F(RegistrationEntriesTest, StructuresAndEnumerationsAreRecordedAndTheirFieldListsChecked) {
  static REALstructure point{"Point3", 0, gPointFields, 2, 0, nullptr};
  static REALenum modes{"Modes", "Int8", 0, gModes, 2, 0, nullptr};
  standin::PluginRegisterStructure(&point);
  standin::PluginRegisterEnum(&modes);
  ASSERT_EQ(host.registrations().size(), 2u);
  EXPECT_EQ(host.registrations()[0].what, Registration::What::Structure);
  EXPECT_EQ(host.registrations()[0].name, "Point3");
  EXPECT_EQ(host.registrations()[1].what, Registration::What::Enum);
  static REALstructure broken{"Broken", 0, nullptr, 3, 0, nullptr};
  static REALenum blank{"Blank", "", 0, gModes, 3, 0, nullptr};
  standin::PluginRegisterStructure(&broken);
  standin::PluginRegisterEnum(&blank);
  standin::PluginRegisterStructure(nullptr);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("structure Broken has numFields 3 and no list."),
                                                 HasSubstr("enumeration Blank has an empty field at 2."),
                                                 HasSubstr("PluginRegisterStructure was given a null record.")));
}

int64_t spin(REALobject) { return 5; }
REALmethodDefinition gSpin[] = {{reinterpret_cast<REALproc>(&spin), nullptr, "Spin() as Integer", 0, 0, nullptr}};

TEST_F(RegistrationEntriesTest, AMobileControlIsAClassWithInstanceDataAfterTheHeader) {
  static REALmobileControl c{};
  c.version = 13;
  c.name = "Dial";
  c.dataSize = 16;
  c.methods = gSpin;
  c.methodCount = 1;
  standin::PluginRegisterMobileControl(&c);
  EXPECT_EQ(c.forSystemUse, 48);
  EXPECT_EQ(host.findMethod("Dial", "Spin() as Integer"), reinterpret_cast<REALproc>(&spin));
  REALobject o = standin::PluginNewInstance("Dial");
  ASSERT_NE(o, nullptr);
  standin::REALUnlockObject(o);
  EXPECT_EQ(host.registrations().back().what, Registration::What::MobileControl);
}

TEST_F(RegistrationEntriesTest, DatabaseTablesAndConnectionsAreRecordedWithTheirVersions) {
  static REALdbTableDefinition table{3, 0, nullptr, nullptr};
  static REALDatabaseConnectionDefinition connection{1, "tiny", nullptr, nullptr, nullptr, nullptr};
  standin::PluginRegisterDBTable(&table);
  standin::RegisterDatabaseConnection(&connection);
  ASSERT_EQ(host.registrations().size(), 2u);
  EXPECT_EQ(host.registrations()[0].versionReceived, 3);
  EXPECT_EQ(host.registrations()[1].name, "tiny");
}

int gTaskRuns = 0;
void task() { ++gTaskRuns; }

TEST_F(RegistrationEntriesTest, BackgroundTasksGetIdsAndNeverRun) {
  const int32_t first = standin::PluginRegisterBackgroundTask(reinterpret_cast<REALproc>(&task), 10, nullptr);
  const int32_t second = standin::PluginRegisterBackgroundTask(reinterpret_cast<REALproc>(&task), 10, &gTaskRuns);
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  standin::REALYieldToRB();
  EXPECT_EQ(gTaskRuns, 0);
  standin::PluginUnregisterBackgroundTask(first);
  standin::PluginUnregisterBackgroundTask(first);
  EXPECT_EQ(standin::PluginRegisterBackgroundTask(nullptr, 1, nullptr), 0);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("a task id the host never gave"), HasSubstr("no task")));
}

}  // namespace
