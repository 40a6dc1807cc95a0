// Host entries of the family "Databases": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Databases.cpp, Registration.cpp): engine, cursor and table
// records and database connections are recorded with the version their
// plug-in stamped; the Database and RowSet objects are described in
// Databases.cpp. The connection dialog is the IDE's.
#pragma once

#define ZKV_DATABASE_ENTRIES(X) \
  X(NewRowSetFromDBCursor, Answered, REALdbCursor(*)(dbCursor *, REALdbCursorDefinition *), none) \
  X(PluginRegisterDBCursor, Answered, void (*)(REALdbCursorDefinition *), none) \
  X(PluginRegisterDBEngine, Answered, void (*)(REALdbEngineDefinition *), none) \
  X(PluginRegisterDBTable, Answered, void (*)(REALdbTableDefinition *), none) \
  X(REALConstructDBDatabase, Answered, void (*)(REALdbDatabase, dbDatabase *, REALdbEngineDefinition *), none) \
  X(REALDBConnectionDialogAddField, Headless, void (*)(REALDBConnectionDialogRef, REALstring, REALstring, RBBoolean), none) \
  X(REALDBConnectionDialogCreate, Headless, REALDBConnectionDialogRef (*)(void), none) \
  X(REALDBConnectionDialogDelete, Headless, void (*)(REALDBConnectionDialogRef), none) \
  X(REALDBConnectionDialogShow, Headless, REALstring (*)(REALDBConnectionDialogRef, REALstring), none) \
  X(REALGetCursorFromREALdbCursor, Answered, dbCursor *(*)(REALdbCursor), none) \
  X(REALGetDBDatabaseName, Answered, REALstring (*)(REALdbDatabase), none) \
  X(REALGetDBFromREALdbDatabase, Answered, dbDatabase *(*)(REALdbDatabase), none) \
  X(REALGetDBHost, Answered, REALstring (*)(REALdbDatabase), none) \
  X(REALGetDBPassword, Answered, REALstring (*)(REALdbDatabase), none) \
  X(REALGetDBUserName, Answered, REALstring (*)(REALdbDatabase), none) \
  X(REALSetDBIsConnected, Answered, void (*)(REALdbDatabase, RBBoolean), none) \
  X(REALdbCursorFromDBCursor, Answered, REALdbCursor (*)(dbCursor *, REALdbCursorDefinition *), none) \
  X(REALdbDatabaseFromDBDatabase, Answered, REALdbDatabase (*)(dbDatabase *, REALdbEngineDefinition *), none) \
  X(RegisterDatabaseConnection, Answered, void (*)(REALDatabaseConnectionDefinition *), none)
