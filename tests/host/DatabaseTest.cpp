// Databases: the framework classes Database and RowSet around a database
// plug-in's state, their settings, methods and closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

// The plug-in's own state behind a database object, filled in by the handlers below. The
// parameters field starts at -2 because an empty array has the upper bound -1, so a handler that
// did not run can be told from one that received no parameters.
struct dbDatabase {
  int closed = 0;
  std::string executed;
  int64_t parameters = -2;
};
struct dbCursor {
  int closed = 0;
};

namespace {

using testing::IsEmpty;

// Globals, because the handlers are plain functions and the tests compare the addresses the host
// hands back with these objects.
dbDatabase gDb;
dbCursor gCursor;

void closeDatabase(dbDatabase *db) { ++db->closed; }
void closeCursor(dbCursor *c) { ++c->closed; }
// The SQL text is copied out, since the test unlocks its string before it looks at what was
// executed.
void executeSQL(dbDatabase *db, REALstring sql, REALarray params) {
  db->executed = standin::Host::instance().bytes(sql);
  db->parameters = standin::RuntimeUBound(params);  // an empty array of variants
}

class DatabaseTest : public host_test::FreshHostTest {
 protected:
  void SetUp() override {
    FreshHostTest::SetUp();
    // State and records outlive each test, so both are cleared before the records are registered
    // again; otherwise the closing counts would add up across tests.
    gDb = dbDatabase{};
    gCursor = dbCursor{};
    engine = REALdbEngineDefinition{};
    engine.version = 13;
    engine.closeDatabase = &closeDatabase;
    engine.ExecuteSQL = &executeSQL;
    cursor = REALdbCursorDefinition{};
    cursor.version = 13;
    cursor.closeCursor = &closeCursor;
    sub = REALclassDefinition{};
    sub.version = 13;
    sub.name = "MyDB";
    sub.superName = "Database";
    standin::PluginRegisterDBEngine(&engine);
    standin::PluginRegisterDBCursor(&cursor);
    standin::PluginRegisterClass(&sub);
  }
  void TearDown() override {
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  static inline REALdbEngineDefinition engine;
  static inline REALdbCursorDefinition cursor;
  static inline REALclassDefinition sub;
};

TEST_F(DatabaseTest, ASubclassIsConstructedExecutesAndIsClosedWhenItDies) {
  REALobject db = standin::PluginNewInstance("MyDB");
  ASSERT_NE(db, nullptr);
  // This ties the plug-in's state and its engine record to an instance that already exists, here
  // one of the subclass MyDB, whose superName is Database.
  standin::REALConstructDBDatabase(reinterpret_cast<REALdbDatabase>(db), &gDb, &engine);
  EXPECT_EQ(standin::REALGetDBFromREALdbDatabase(reinterpret_cast<REALdbDatabase>(db)), &gDb);
  REALstring where = standin::REALBuildString("db.example", 10);
  EXPECT_TRUE(standin::REALSetPropValueString(db, "Host", where));
  standin::REALUnlockString(where);
  REALstring host_ = standin::REALGetDBHost(reinterpret_cast<REALdbDatabase>(db));
  EXPECT_EQ(host.bytes(host_), "db.example");
  standin::REALUnlockString(host_);
  // A setting that was not assigned comes back as a null string, so there is nothing to unlock
  // here, unlike the host name above.
  EXPECT_EQ(standin::REALGetDBUserName(reinterpret_cast<REALdbDatabase>(db)), nullptr);
  // The method is looked up by its declaration and called as a plain function with the object
  // first. This form takes only the SQL text, yet the engine's handler also gets a parameter
  // array, which is empty and so gives -1 below.
  auto execute = reinterpret_cast<void (*)(REALobject, REALstring)>(
      standin::REALLoadObjectMethod(db, "ExecuteSQL(sql As String)"));
  ASSERT_NE(execute, nullptr);
  REALstring sql = standin::REALBuildString("DELETE", 6);
  execute(db, sql);
  standin::REALUnlockString(sql);
  EXPECT_EQ(gDb.executed, "DELETE");
  EXPECT_EQ(gDb.parameters, -1);
  standin::REALSetDBIsConnected(reinterpret_cast<REALdbDatabase>(db), 1);
  RBBoolean connected = 0;
  EXPECT_TRUE(standin::REALGetPropValueBool(db, "IsConnected", &connected));
  EXPECT_EQ(connected, 1);
  // Giving up the last reference is what runs closeDatabase, through the engine record attached
  // above, and it must run exactly once.
  standin::REALUnlockObject(db);
  EXPECT_EQ(gDb.closed, 1);
}

TEST_F(DatabaseTest, HandlesMadeFromThePluginsStateCloseItThroughItsRecords) {
  REALdbDatabase db = standin::REALdbDatabaseFromDBDatabase(&gDb, &engine);
  REALdbCursor rows = standin::REALdbCursorFromDBCursor(&gCursor, &cursor);
  REALdbCursor newer = standin::NewRowSetFromDBCursor(&gCursor, &cursor);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(standin::REALGetCursorFromREALdbCursor(rows), &gCursor);
  EXPECT_TRUE(standin::RuntimeObjectIsa(reinterpret_cast<REALobject>(rows), standin::pluginObjectType("RowSet")));
  // The row sets are released before the database. Both wrap the same gCursor, and each closes it
  // when it dies, hence two closings for the cursor and one for the database.
  for (void *o : {static_cast<void *>(rows), static_cast<void *>(newer), static_cast<void *>(db)})
    standin::REALUnlockObject(static_cast<REALobject>(o));
  EXPECT_EQ(gCursor.closed, 2);
  EXPECT_EQ(gDb.closed, 1);
}

}  // namespace
