// Host entries of the family "Databases": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_DATABASE_ENTRIES(X) \
  X(NewRowSetFromDBCursor, Later, REALdbCursor(*)(dbCursor *, REALdbCursorDefinition *), none) \
  X(PluginRegisterDBCursor, Answered, void (*)(REALdbCursorDefinition *), none) \
  X(PluginRegisterDBEngine, Answered, void (*)(REALdbEngineDefinition *), none) \
  X(PluginRegisterDBTable, Answered, void (*)(REALdbTableDefinition *), none) \
  X(REALConstructDBDatabase, Later, void (*)(REALdbDatabase, dbDatabase *, REALdbEngineDefinition *), none) \
  X(REALDBConnectionDialogAddField, Headless, void (*)(REALDBConnectionDialogRef, REALstring, REALstring, RBBoolean), none) \
  X(REALDBConnectionDialogCreate, Headless, REALDBConnectionDialogRef (*)(void), none) \
  X(REALDBConnectionDialogDelete, Headless, void (*)(REALDBConnectionDialogRef), none) \
  X(REALDBConnectionDialogShow, Headless, REALstring (*)(REALDBConnectionDialogRef, REALstring), none) \
  X(REALGetCursorFromREALdbCursor, Later, dbCursor *(*)(REALdbCursor), none) \
  X(REALGetDBDatabaseName, Later, REALstring (*)(REALdbDatabase), none) \
  X(REALGetDBFromREALdbDatabase, Later, dbDatabase *(*)(REALdbDatabase), none) \
  X(REALGetDBHost, Later, REALstring (*)(REALdbDatabase), none) \
  X(REALGetDBPassword, Later, REALstring (*)(REALdbDatabase), none) \
  X(REALGetDBUserName, Later, REALstring (*)(REALdbDatabase), none) \
  X(REALSetDBIsConnected, Later, void (*)(REALdbDatabase, RBBoolean), none) \
  X(REALdbCursorFromDBCursor, Later, REALdbCursor (*)(dbCursor *, REALdbCursorDefinition *), none) \
  X(REALdbDatabaseFromDBDatabase, Later, REALdbDatabase (*)(dbDatabase *, REALdbEngineDefinition *), none) \
  X(RegisterDatabaseConnection, Answered, void (*)(REALDatabaseConnectionDefinition *), none)
