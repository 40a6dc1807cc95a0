/* A database plug-in in plain C against the host's records, without any
   glue: at start-up it registers an engine, a cursor, a class, a module
   and a control, asks for one entry the stand-in host does not have, and
   uses the C++ runtime it links dynamically (its demangler). */
#include <stdlib.h>
#include <string.h>

#include "HostRecords.h"

/* Describes a small database plug-in in static records and hands them to the host through
   functions looked up by name. The callbacks are stubs with fixed answers and keep no state.
   REALPluginMain announces the record version, writes the demangled name into the class's
   constant, fills the handler slots of the engine and cursor, and only then registers, so the host
   receives finished records. Being static, the records outlive the start-up call. */
typedef void *(*Resolver)(const char *);

/* The C++ runtime's demangler (C linkage in libstdc++). */
char *__cxa_demangle(const char *mangled, char *buffer, size_t *length, int *status);

static void closeDatabase(void *db) { (void)db; }
static void *selectSQL(void *db, REALstring sql, void *params) {
  (void)db, (void)sql, (void)params;
  return NULL;
}
static void closeCursor(void *cursor) { (void)cursor; }
static int columnCount(void *cursor) {
  (void)cursor;
  return 2;
}
static unsigned char nextRow(void *cursor) {
  (void)cursor;
  return 0;
}
static int64_t tableCount(void) { return 3; }
/* The getter behind the RowsRead property: it receives the object and the property's param value,
   and needs neither. */
static int64_t rowsRead(REALobject self, int64_t param) {
  (void)self, (void)param;
  return 0;
}

static REALdbEngineDefinition gEngine;
static REALdbCursorDefinition gCursor;

/* A writable array, because start-up rewrites the text in place; the "?" stays if demangling
   fails. The longest result fits: 14 characters before the name, at most 39 of name, a closing
   quote and the terminator make 55 of 64 bytes. */
static char gRuntimeConstant[64] = "kDemangled = \"?\"";
static REALconstant gConstants[] = {{gRuntimeConstant, NULL, 0, 0, NULL}};
/* RowsRead has a getter and no setter. Limit has no function of its own: the standard accessors
   use the object's data at offset 0, which is why gClass asks for 8 bytes. */
static REALproperty gClassProperties[] = {
    {NULL, "RowsRead", "Integer", REAL_CONSOLE_SAFE, (REALproc)rowsRead, NULL, 0, NULL, 0, NULL, 0, NULL},
    {NULL, "Limit", "Integer", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 0, NULL, 0, NULL, 0,
     NULL},
};
static REALclassDefinition gClass = {
    .version = 13,
    .name = "TinyDatabaseZKV",
    .superName = "Database",
    .dataSize = 8,
    .properties = gClassProperties,
    .propertyCount = 2,
    .constants = gConstants,
    .constantCount = 1,
    .mFlags = REAL_CONSOLE_SAFE,
};

static REALmethodDefinition gModuleMethods[] = {
    {(REALproc)tableCount, NULL, "TinyTableCountZKV() as Integer", REAL_CONSOLE_SAFE, 0, NULL},
};
static REALmoduleDefinition gModule = {
    .version = 13,
    .name = "TinyDatabaseToolsZKV",
    .methods = gModuleMethods,
    .methodCount = 1,
};

static REALproperty gControlProperties[] = {
    {"Behavior", "ShowsGrid", "Boolean", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 0, NULL, 0, NULL, 0, NULL},
};
static REALcontrol gControl = {
    .version = 13,
    .name = "TinyGridZKV",
    .dataSize = 8,
    .defaultWidth = 200,
    .defaultHeight = 100,
    .properties = gControlProperties,
    .propertyCount = 1,
};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  if (announce) announce(13);
  int status = -1;
  /* The mangled form of foo(int), so the constant becomes kDemangled = "foo(int)". With a NULL
     buffer the runtime allocates the result, and the caller must free it. */
  char *name = __cxa_demangle("_Z3fooi", NULL, NULL, &status);
  if (name && status == 0 && strlen(name) < 40) {
    strcpy(gRuntimeConstant, "kDemangled = \"");
    strcat(gRuntimeConstant, name);
    strcat(gRuntimeConstant, "\"");
  }
  /* Also reached when demangling failed; free accepts NULL. */
  free(name);

  gEngine.version = 2;
  /* The slot index alone tells the host which operation a function serves, so a function in the
     wrong slot would be called with the wrong signature. Slots not set here stay NULL, as the
     record is static. */
  gEngine.handlers[0] = (REALproc)closeDatabase; /* closeDatabase */
  gEngine.handlers[7] = (REALproc)selectSQL;     /* SelectSQL */
  gCursor.version = 15;
  gCursor.handlers[0] = (REALproc)closeCursor; /* closeCursor */
  gCursor.handlers[1] = (REALproc)columnCount; /* cursorColumnCount */
  gCursor.handlers[6] = (REALproc)nextRow;     /* cursorNextRow */

  void (*engine)(REALdbEngineDefinition *) = (void (*)(REALdbEngineDefinition *))resolve("PluginRegisterDBEngine");
  void (*cursor)(REALdbCursorDefinition *) = (void (*)(REALdbCursorDefinition *))resolve("PluginRegisterDBCursor");
  void (*cls)(REALclassDefinition *) = (void (*)(REALclassDefinition *))resolve("PluginRegisterClass");
  void (*module)(REALmoduleDefinition *) = (void (*)(REALmoduleDefinition *))resolve("PluginRegisterModule");
  void (*control)(REALcontrol *) = (void (*)(REALcontrol *))resolve("PluginRegisterControl");
  /* A table registered without its record: a fault the host names. */
  void (*table)(void *) = (void (*)(void *))resolve("PluginRegisterDBTable");
  /* Each entry is tested on its own, so one the resolver does not know skips its record and the
     others still register. */
  if (engine) engine(&gEngine);
  if (cursor) cursor(&gCursor);
  if (cls) cls(&gClass);
  if (module) module(&gModule);
  if (control) control(&gControl);
  if (table) table(NULL);
}
