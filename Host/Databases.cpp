// Databases: the framework classes Database and RowSet around a database
// plug-in's own state, and their entries. A Database object carries the
// plug-in's dbDatabase and engine record (REALdbDatabaseFromDBDatabase
// makes one, REALConstructDBDatabase fills one a plug-in subclass made);
// when it dies the host closes it through the engine's closeDatabase. A
// RowSet carries a dbCursor and its cursor record (REALdbCursorFromDBCursor
// and NewRowSetFromDBCursor); when it dies the host calls closeCursor. The
// connection settings are the Database's String properties Host, UserName,
// Password and DatabaseName; IsConnected is what REALSetDBIsConnected set.
// Database answers "SelectSQL(sql As String) As RowSet" and
// "ExecuteSQL(sql As String)" through its engine; RowSet the properties
// ColumnCount, RowCount and AfterLastRow and "MoveToNextRow()".
#include <utility>

#include "HostEntries.h"
#include "Arrays.h"
#include "HostState.h"
#include "PropertyAccess.h"

namespace standin {
namespace {

// Connects Database and RowSet objects to the engine and cursor callbacks a plug-in supplies. Each
// object's payload pairs the plug-in's own pointer with its callback record, and the payload's
// release closes that pointer. Entries, properties and methods reach the payload through
// payloadOf, which checks the class and creates an empty payload on first use, so code must expect
// unset pointers. Calls into plug-in handlers go through callPlugin, whose false result stands for
// an escaped exception. Strings handed out are retained for the receiver.
struct DatabasePayload : Payload {
  dbDatabase *db = nullptr;
  REALdbEngineDefinition *engine = nullptr;
  bool connected = false;
  REALstring host = nullptr, userName = nullptr, password = nullptr, databaseName = nullptr;
  void release(ObjectRec &) override {
    for (REALstring *s : {&host, &userName, &password, &databaseName}) releaseString(std::exchange(*s, nullptr), "The Database destructor");
    dbDatabase *mine = std::exchange(db, nullptr);
    if (mine && engine && engine->closeDatabase)
      if (!callPlugin([&] { engine->closeDatabase(mine); }))
        violation("The closeDatabase handler of a database engine let a C++ exception escape into the host.");
  }
};

// The cursor pointer is taken out of the payload before closeCursor runs, so code reached from the
// handler finds no cursor here and a repeated release does not close it again. A definition
// without a closeCursor handler is accepted, and nothing is called.
struct CursorPayload : Payload {
  dbCursor *cursor = nullptr;
  REALdbCursorDefinition *definition = nullptr;
  void release(ObjectRec &) override {
    dbCursor *mine = std::exchange(cursor, nullptr);
    if (mine && definition && definition->closeCursor)
      if (!callPlugin([&] { definition->closeCursor(mine); }))
        violation("The closeCursor handler of a database cursor let a C++ exception escape into the host.");
  }
};

template <typename P>
P *payloadOf(const void *o, const char *className, const char *entry) {
  ObjectRec *rec = liveObjectOfClass(o, className, className, entry);
  if (!rec) return nullptr;
  // An object that was not built by this code's own creators, such as an instance of a plug-in's
  // subclass, arrives without a payload. It gets an empty one with null pointers, ready for
  // REALConstructDBDatabase to fill.
  if (!rec->payload) rec->payload = std::make_unique<P>();
  // Gives null if the object already carries a payload of another kind.
  return dynamic_cast<P *>(rec->payload.get());
}

DatabasePayload *databaseOf(const void *db, const char *entry) {
  return payloadOf<DatabasePayload>(db, "Database", entry);
}

CursorPayload *cursorOf(const void *c, const char *entry) { return payloadOf<CursorPayload>(c, "RowSet", entry); }

// The member pointer picks which of the four strings to read, so the getters share one body. Null
// can mean either an unset string or a refused object.
REALstring settingOf(REALdbDatabase db, REALstring DatabasePayload::*field, const char *entry) {
  DatabasePayload *p = databaseOf(db, entry);
  if (!p) return nullptr;
  REALstring s = p->*field;
  // The caller gets its own reference, so replacing the setting later does not take the string
  // away from it.
  retainString(s, entry);
  return s;
}

REALdbCursor newRowSet(dbCursor *cursor, REALdbCursorDefinition *definition, const char *entry) {
  // Both pointers are required because later code tests cursor and then uses definition without a
  // test of its own. This is the only place that sets either, so a non-null cursor implies a
  // non-null definition.
  if (!cursor || !definition) {
    // When both are missing, the message names the cursor.
    violation(std::string(entry) + " was given " + (cursor ? "no cursor record." : "no cursor."));
    return nullptr;
  }
  REALobject o = allocateObject(findClass("RowSet"), 0);
  if (!o) return nullptr;
  auto p = std::make_unique<CursorPayload>();
  p->cursor = cursor;
  p->definition = definition;
  objectRec(o)->payload = std::move(p);
  return reinterpret_cast<REALdbCursor>(o);
}

// --- Native properties and methods ---

#define ZKV_DB_SETTING(Name, field)                                               \
  bool get##Name(ObjectRec &rec, CellValue *out) {                                \
    DatabasePayload *p = databaseOf(rec.memory, "Database." #Name);               \
    if (!p) return false;                                                         \
    retainString(p->field, "Database." #Name);                                    \
    *out = CellValue::of(p->field);                                               \
    return true;                                                                  \
  }                                                                               \
  bool set##Name(ObjectRec &rec, const CellValue &in) {                           \
    DatabasePayload *p = databaseOf(rec.memory, "Database." #Name);               \
    if (!p) return false;                                                         \
    REALstring s = in.as<REALstring>();                                           \
    retainString(s, "Database." #Name);                                           \
    releaseString(std::exchange(p->field, s), "Database." #Name);                 \
    return true;                                                                  \
  }
// Defines getHost and setHost, and likewise for the next three. A getter hands out a retained
// string. A setter retains the new string before it releases the old one, so assigning the string
// already held cannot destroy it.
ZKV_DB_SETTING(Host, host)
ZKV_DB_SETTING(UserName, userName)
ZKV_DB_SETTING(Password, password)
ZKV_DB_SETTING(DatabaseName, databaseName)
#undef ZKV_DB_SETTING

bool getConnected(ObjectRec &rec, CellValue *out) {
  DatabasePayload *p = databaseOf(rec.memory, "Database.IsConnected");
  if (!p) return false;
  *out = CellValue::of(RBBoolean(p->connected));
  return true;
}

// Cursor questions through the cursor record's handlers.
template <typename R>
bool askCursor(ObjectRec &rec, R (*REALdbCursorDefinition::*handler)(dbCursor *), R *out) {
  // The handler argument points to a member of the cursor record that is itself a function
  // pointer, which lets one function ask any question of the form "take a cursor, return R".
  CursorPayload *p = cursorOf(rec.memory, "RowSet");
  // A RowSet without a cursor or a record without this handler makes the property read fail rather
  // than answer a made-up value.
  if (!p || !p->cursor || !(p->definition->*handler)) return false;
  // False here means the handler threw; the callers then leave their own output untouched.
  return callPlugin([&] { *out = (p->definition->*handler)(p->cursor); });
}

bool columnCount(ObjectRec &rec, CellValue *out) {
  // The handler answers a plain int, which is widened to RBInteger below to match the property's
  // declared Integer type.
  int n = 0;
  if (!askCursor(rec, &REALdbCursorDefinition::cursorColumnCount, &n)) return false;
  *out = CellValue::of(RBInteger(n));
  return true;
}

bool rowCount(ObjectRec &rec, CellValue *out) {
  int n = 0;
  if (!askCursor(rec, &REALdbCursorDefinition::cursorRowCount, &n)) return false;
  *out = CellValue::of(RBInteger(n));
  return true;
}

bool afterLastRow(ObjectRec &rec, CellValue *out) {
  RBBoolean eof = 0;
  // The handler may answer any non-zero value for true; the comparison below reduces it to 1.
  if (!askCursor(rec, &REALdbCursorDefinition::CursorIsEOF, &eof)) return false;
  *out = CellValue::of(RBBoolean(eof != 0));
  return true;
}

// A null setter marks a property as read-only. The type names must agree with what the getters
// store in the CellValue: IsConnected, for example, stores an RBBoolean.
const NativeProperty kDatabaseProperties[] = {
    {"Database", "Host", "String", &getHost, &setHost},
    {"Database", "UserName", "String", &getUserName, &setUserName},
    {"Database", "Password", "String", &getPassword, &setPassword},
    {"Database", "DatabaseName", "String", &getDatabaseName, &setDatabaseName},
    {"Database", "IsConnected", "Boolean", &getConnected, nullptr},
    {"RowSet", "ColumnCount", "Integer", &columnCount, nullptr},
    {"RowSet", "RowCount", "Integer", &rowCount, nullptr},
    {"RowSet", "AfterLastRow", "Boolean", &afterLastRow, nullptr},
};

REALobject selectSQL(REALobject self, REALstring sql) {
  return guarded("Database.SelectSQL", REALobject(nullptr), [&]() -> REALobject {
    DatabasePayload *p = databaseOf(self, "Database.SelectSQL");
    // Answers nil without a violation when the Database has no plug-in database or engine yet, or
    // the engine offers no SelectSQL.
    if (!p || !p->db || !p->engine || !p->engine->SelectSQL) return nullptr;
    // Stays null if the handler throws, so the caller then gets nil.
    REALdbCursor cursor = nullptr;
    if (!callPlugin([&] { cursor = p->engine->SelectSQL(p->db, sql, nullptr); }))
      violation("The SelectSQL handler of a database engine let a C++ exception escape into the host.");
    // The handler's RowSet is passed on without another retain, so the reference it returned
    // becomes the caller's.
    return reinterpret_cast<REALobject>(cursor);
  });
}

void executeSQL(REALobject self, REALstring sql) {
  guardedVoid("Database.ExecuteSQL", [&] {
    DatabasePayload *p = databaseOf(self, "Database.ExecuteSQL");
    if (!p || !p->db || !p->engine || !p->engine->ExecuteSQL) return;
    // The parameters: an empty array of variants.
    REALarray params = createArray(kTypeObject, -1);
    // SelectSQL gets a null pointer in this position, while ExecuteSQL gets a real array with
    // upper bound -1. It comes from createArray directly, so it does not show up in the array call
    // counts.
    if (!callPlugin([&] { p->engine->ExecuteSQL(p->db, sql, params); }))
      violation("The ExecuteSQL handler of a database engine let a C++ exception escape into the host.");
    // Drops the reference createArray gave. This runs after a handler exception too, because
    // callPlugin reports it as false instead of passing it on. An engine that wants to keep the
    // array must retain it.
    releaseObject(params, "Database.ExecuteSQL");
  });
}

void moveToNextRow(REALobject self) {
  guardedVoid("RowSet.MoveToNextRow", [&] {
    CursorPayload *p = cursorOf(self, "RowSet.MoveToNextRow");
    // The definition needs no test of its own, since newRowSet sets it together with the cursor.
    if (!p || !p->cursor || !p->definition->cursorNextRow) return;
    callPlugin([&] { p->definition->cursorNextRow(p->cursor); });
  });
}

}  // namespace

// Both name and class must match, and isA lets subclasses inherit the entries: ColumnCount is
// found on a RowSet but gives null on a Database.
const NativeProperty *databaseProperty(const ObjectRec &rec, const char *name) {
  for (const NativeProperty &p : kDatabaseProperties)
    if (sameName(p.name, name) && isA(rec, p.className)) return &p;
  return nullptr;
}

// Each signature must agree with the C++ function beside it, which takes the object itself first
// and then the declared parameters. The cast to void * removes the compiler's check of that.
std::vector<NativeMethod> databaseMethods() {
  return {{"SelectSQL(sql As String) As RowSet", reinterpret_cast<void *>(&selectSQL)},
          {"ExecuteSQL(sql As String)", reinterpret_cast<void *>(&executeSQL)}};
}

std::vector<NativeMethod> rowSetMethods() {
  return {{"MoveToNextRow()", reinterpret_cast<void *>(&moveToNextRow)}};
}

// --- The entries ---

namespace plain {
REALdbDatabase REALdbDatabaseFromDBDatabase(dbDatabase *database, REALdbEngineDefinition *engine) {
  if (!database || !engine) {
    violation(std::string(std::string(currentEntry()) + " was given ") + (database ? "no engine record." : "no database."));
    return nullptr;
  }
  // Asks for no extra instance bytes, since the state lives in the payload.
  REALobject o = allocateObject(findClass("Database"), 0);
  if (!o) return nullptr;
  auto p = std::make_unique<DatabasePayload>();
  p->db = database;
  p->engine = engine;
  objectRec(o)->payload = std::move(p);
  return reinterpret_cast<REALdbDatabase>(o);
}

void REALConstructDBDatabase(REALdbDatabase db, dbDatabase *mydb, REALdbEngineDefinition *engine) {
  DatabasePayload *p = databaseOf(db, currentEntry());
  if (!p) return;
  // A Database takes a plug-in database once. Replacing it would drop the first pointer without
  // its closeDatabase call.
  if (p->db) {
    violation(std::string(currentEntry()) + " was given a Database that already has its plug-in's database.");
    return;
  }
  // A null mydb leaves the Database unfilled, so a later call can still set it. The engine is not
  // checked here; the places that use it test it first.
  p->db = mydb;
  p->engine = engine;
}

// The pointer is lent, not given: the Database still closes it when it dies. Null means a refused
// object or one not filled yet.
dbDatabase *REALGetDBFromREALdbDatabase(REALdbDatabase db) {
  DatabasePayload *p = databaseOf(db, currentEntry());
  return p ? p->db : nullptr;
}

REALdbCursor REALdbCursorFromDBCursor(dbCursor *cursor, REALdbCursorDefinition *definition) {
  return newRowSet(cursor, definition, currentEntry());
}

REALdbCursor NewRowSetFromDBCursor(dbCursor *cursor, REALdbCursorDefinition *definition) {
  return newRowSet(cursor, definition, currentEntry());
}

// The RowSet keeps ownership of the cursor, so the pointer is good only while the RowSet lives.
dbCursor *REALGetCursorFromREALdbCursor(REALdbCursor cursor) {
  CursorPayload *p = cursorOf(cursor, currentEntry());
  return p ? p->cursor : nullptr;
}

// Only records the flag that IsConnected reads back; neither the engine nor the plug-in's database
// is contacted.
void REALSetDBIsConnected(REALdbDatabase db, RBBoolean connected) {
  if (DatabasePayload *p = databaseOf(db, currentEntry())) p->connected = connected != 0;
}

REALstring REALGetDBHost(REALdbDatabase db) {
  return settingOf(db, &DatabasePayload::host, currentEntry());
}

REALstring REALGetDBUserName(REALdbDatabase db) {
  return settingOf(db, &DatabasePayload::userName, currentEntry());
}

REALstring REALGetDBPassword(REALdbDatabase db) {
  return settingOf(db, &DatabasePayload::password, currentEntry());
}

REALstring REALGetDBDatabaseName(REALdbDatabase db) {
  return settingOf(db, &DatabasePayload::databaseName, currentEntry());
}
}  // namespace plain

}  // namespace standin
