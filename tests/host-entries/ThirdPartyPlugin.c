/* A plug-in written as a third party writes one, in plain C with its own
 * records: a class with properties of every kind and a finalizer that
 * releases what its fields hold, an event it raises, a round trip of every
 * variant type, a control with a Color property, and a Database subclass
 * with its engine and cursor records. Every host service is found by name
 * through the resolver, as the SDK's glue finds it. */
#include <stddef.h>
#include <string.h>

#include "ThirdParty.h"

/* Keeps the two entry points visible to dlsym even when the plug-in is built with hidden symbols
   by default. */
#define EXPORT __attribute__((visibility("default")))

/* Set first thing in REALPluginMain; every host call in the plug-in goes through it. */
static void *(*gResolve)(const char *);
/* Looks the name up anew at each use and casts the answer to Type. The compiler cannot check that
   signature against the host's, so it has to be written out exactly. */
#define ENTRY(Type, name) ((Type)gResolve(name))

/* --- Gauge: properties of every kind, an event --- */

typedef struct {
  /* The width of a field must fit the type its property declares, as with int16_t for "Int16",
     because the host reads and writes the memory directly. */
  RBInteger level;
  REALstring name;
  RBColor tint;
  double ratio;
  RBBoolean on;
  int16_t small;
  REALcurrency price;
} GaugeData;

/* Has to be the very record that was registered, since gaugeOf reads forSystemUse back from it. */
static REALclassDefinition gGauge;

/* Finds the plug-in's fields inside the host's object by adding the offset kept in the class
   record. Valid only once the class is registered. */
static GaugeData *gaugeOf(REALobject self) { return (GaugeData *)((char *)self + gGauge.forSystemUse); }

/* The SDK tells plug-ins to release in a finalizer what their fields hold. */
static void gaugeDestructor(REALobject self) {
  GaugeData *d = gaugeOf(self);
  /* Gives back the reference the Name field holds. A gauge whose name was never set has NULL here
     and skips the call. */
  if (d->name) ENTRY(void (*)(REALstring), "REALUnlockString")(d->name);
  d->name = NULL;
}

static REALevent gGaugeEvents[] = {{"Changed(level As Integer) As Boolean", 0, 0, NULL}};

/* Raises Changed: the developer's handler, or false without one. */
static RBBoolean gaugeRaise(REALobject self, RBInteger level) {
  /* Asks the host which handler this object has for the event. The answer is a plain function
     pointer taking the object first, then the event's parameters. */
  void *(*instance)(REALobject, RBInteger) = ENTRY(void *(*)(REALobject, RBInteger), "GetEventInstance");
  if (!instance) return 0;
  /* The event is named by the value in its record, not by its text, so this must be the same
     gGaugeEvents entry that the class registered. */
  RBBoolean (*handler)(REALobject, RBInteger) = (RBBoolean(*)(REALobject, RBInteger))instance(self, gGaugeEvents[0].forSystemUse);
  return handler ? handler(self, level) : 0;
}

/* Every variant type made and read back through its value property:
 * answers how many did not come back. */
static RBInteger variantRoundTrip(REALobject self) {
  (void)self;
  RBInteger wrong = 0;
  void (*unlock)(REALobject) = ENTRY(void (*)(REALobject), "REALUnlockObject");
  long (*getInt)(REALobject, const char *, int32_t *) = ENTRY(long (*)(REALobject, const char *, int32_t *), "REALGetPropValueInt");
  RBBoolean (*getInt64)(REALobject, const char *, int64_t *) = ENTRY(RBBoolean(*)(REALobject, const char *, int64_t *), "REALGetPropValueInt64");
  RBBoolean (*getUInt64)(REALobject, const char *, uint64_t *) = ENTRY(RBBoolean(*)(REALobject, const char *, uint64_t *), "REALGetPropValueUInt64");
  RBBoolean (*getUInt32)(REALobject, const char *, uint32_t *) = ENTRY(RBBoolean(*)(REALobject, const char *, uint32_t *), "REALGetPropValueUInt32");
  long (*getDouble)(REALobject, const char *, double *) = ENTRY(long (*)(REALobject, const char *, double *), "REALGetPropValueDouble");
  RBBoolean (*getSingle)(REALobject, const char *, float *) = ENTRY(RBBoolean(*)(REALobject, const char *, float *), "REALGetPropValueSingle");
  RBBoolean (*getBool)(REALobject, const char *, RBBoolean *) = ENTRY(RBBoolean(*)(REALobject, const char *, RBBoolean *), "REALGetPropValueBool");
  RBBoolean (*getColor)(REALobject, const char *, RBColor *) = ENTRY(RBBoolean(*)(REALobject, const char *, RBColor *), "REALGetPropValueColor");
  RBBoolean (*getCurrency)(REALobject, const char *, REALcurrency *) = ENTRY(RBBoolean(*)(REALobject, const char *, REALcurrency *), "REALGetPropValueCurrency");
  long (*getCString)(REALobject, const char *, const char **) = ENTRY(long (*)(REALobject, const char *, const char **), "REALGetPropValueCString");
  long (*getPtr)(REALobject, const char *, void **) = ENTRY(long (*)(REALobject, const char *, void **), "REALGetPropValuePtr");
  /* A missing entry answers 100, which cannot be mistaken for a count of failures: there are 13
     checks below. */
  if (!unlock || !getInt || !getInt64 || !getUInt64 || !getUInt32 || !getDouble || !getSingle || !getBool || !getColor ||
      !getCurrency || !getCString || !getPtr)
    return 100;
  REALobject v;
  int32_t i32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  uint32_t u32 = 0;
  double d = 0;
  float f = 0;
  RBBoolean b = 0;
  RBColor c = 0;
  REALcurrency money = 0;
  const char *text = NULL;
  void *p = NULL;
  int anchor = 0;
/* The order matters. The read is skipped when no variant was made, the comparison runs after the
   read has filled its variable, and the variant is released last because the text pointer is
   compared while its variant is still held. */
#define CHECK(make, read, expected) \
  v = make;                         \
  if (!v || !(read) || !(expected)) ++wrong; \
  if (v) unlock(v);
  /* The values are chosen to show a wrong width or sign: -8000000000 does not fit 32 bits,
     4000000000 does not fit a signed 32-bit integer. 2.5 and 0.75 are exact in binary, so == is
     fair. The last check makes a variant from the text "41" and reads it as the number 41. */
  CHECK(ENTRY(REALobject (*)(RBBoolean), "BooleanToVariant")(1), getBool(v, "BooleanValue", &b), b == 1)
  CHECK(ENTRY(REALobject (*)(int32_t), "Int32ToVariant")(-7), getInt(v, "Int32Value", &i32), i32 == -7)
  CHECK(ENTRY(REALobject (*)(int64_t), "Int64ToVariant")(-8000000000LL), getInt64(v, "Int64Value", &i64), i64 == -8000000000LL)
  CHECK(ENTRY(REALobject (*)(RBInteger), "IntegerToVariant")(9), getInt64(v, "IntegerValue", &i64), i64 == 9)
  CHECK(ENTRY(REALobject (*)(uint32_t), "UInt32ToVariant")(4000000000u), getUInt32(v, "UInt32Value", &u32), u32 == 4000000000u)
  CHECK(ENTRY(REALobject (*)(uint64_t), "UInt64ToVariant")(UINT64_MAX), getUInt64(v, "UInt64Value", &u64), u64 == UINT64_MAX)
  CHECK(ENTRY(REALobject (*)(double), "DoubleToVariant")(2.5), getDouble(v, "DoubleValue", &d), d == 2.5)
  CHECK(ENTRY(REALobject (*)(float), "SingleToVariant")(0.75f), getSingle(v, "SingleValue", &f), f == 0.75f)
  CHECK(ENTRY(REALobject (*)(REALcurrency), "CurrencyToVariant")(12345), getCurrency(v, "CurrencyValue", &money), money == 12345)
  CHECK(ENTRY(REALobject (*)(RBColor), "ColorToVariant")(0x00112233u), getColor(v, "ColorValue", &c), c == 0x00112233u)
  CHECK(ENTRY(REALobject (*)(const char *), "CStringToVariant")("text"), getCString(v, "StringValue", &text), strcmp(text, "text") == 0)
  CHECK(ENTRY(REALobject (*)(void *), "PtrToVariant")(&anchor), getPtr(v, "PtrValue", &p), p == &anchor)
  CHECK(ENTRY(REALobject (*)(const char *), "CStringToVariant")("41"), getInt(v, "IntegerValue", &i32), i32 == 41)
#undef CHECK
  return wrong;
}

/* No accessor functions are needed: both are the standard marker, and offsetof tells the host
   where each field lies. Type name and field type have to be kept in step by hand. */
static REALproperty gGaugeProperties[] = {
    {"", "Level", "Integer", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, level), NULL, 0, NULL, 0, NULL},
    {"", "Name", "String", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, name), NULL, 0, NULL, 0, NULL},
    {"", "Tint", "Color", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, tint), NULL, 0, NULL, 0, NULL},
    {"", "Ratio", "Double", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, ratio), NULL, 0, NULL, 0, NULL},
    {"", "On", "Boolean", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, on), NULL, 0, NULL, 0, NULL},
    {"", "Small", "Int16", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, small), NULL, 0, NULL, 0, NULL},
    {"", "Price", "Currency", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(GaugeData, price), NULL, 0, NULL, 0, NULL},
};
/* The declarations are also the keys by which the tests load these methods, so a change of wording
   here must be made there too. methodCount in REALPluginMain is written by hand as 2. */
static REALmethodDefinition gGaugeMethods[] = {
    {(REALproc)gaugeRaise, NULL, "Raise(level As Integer) As Boolean", 0, 0, NULL},
    {(REALproc)variantRoundTrip, NULL, "VariantRoundTrip() As Integer", 0, 0, NULL},
};

/* --- Dial: a control with a Color property --- */

typedef struct {
  RBColor tint;
} DialData;
static REALcontrol gDial;
/* A running total for as long as the plug-in stays loaded; nothing here sets it back, so callers
   compare before and after. */
static int gDialsDestroyed;
/* Gives the colour a value other than zero, so that reading 0x336699 back proves the constructor
   ran on the right memory. */
static void dialConstructor(REALobject self) { ((DialData *)((char *)self + gDial.forSystemUse))->tint = 0x336699; }
static void dialDestructor(REALobject self) {
  (void)self;
  ++gDialsDestroyed;
}
/* The 30 slots after the destructor are null: this control answers no other behaviour. */
static REALcontrolBehaviour gDialBehaviour = {dialConstructor, dialDestructor, {0}};
static REALproperty gDialProperties[] = {
    {"Appearance", "Tint", "Color", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(DialData, tint), NULL, 0, NULL, 0, NULL},
};

/* --- TinyDB: a Database subclass with engine and cursor records --- */

struct dbDatabase {
  int open;
};
struct dbCursor {
  int row;
};
/* One static database and one static cursor serve every connection and query, so the close
   functions count and have nothing to free. */
static struct dbDatabase gDatabase;
static struct dbCursor gCursor;
static int gDatabasesClosed, gCursorsClosed;

static void closeDatabase(struct dbDatabase *db) {
  db->open = 0;
  ++gDatabasesClosed;
}
static void closeCursor(struct dbCursor *c) {
  (void)c;
  ++gCursorsClosed;
}
static int columnCount(struct dbCursor *c) {
  (void)c;
  return 2;
}
static int rowCount(struct dbCursor *c) {
  (void)c;
  return 3;
}
/* Rows 0 to 2 exist and 3 is past the end, in agreement with rowCount. */
static RBBoolean isEOF(struct dbCursor *c) { return c->row >= 3; }
/* Filled by position, so the NULLs hold the places of the column name and CursorIsBOF functions.
   The host keeps using the record after selectSQL returns, hence static storage. */
static REALdbCursorDefinition gCursorRecord = {13, 0, closeCursor, columnCount, NULL, rowCount, {0}, NULL, isEOF, NULL};
static void *selectSQL(struct dbDatabase *db, REALstring sql, REALarray params) {
  (void)db;
  (void)sql;
  (void)params;
  /* Back to the first row before the cursor is handed out, because the previous query used the
     same one. */
  gCursor.row = 0;
  /* Wraps the plug-in's cursor and its function record in an object of the host, which becomes the
     result of the query. */
  return ENTRY(void *(*)(struct dbCursor *, REALdbCursorDefinition *), "REALdbCursorFromDBCursor")(&gCursor, &gCursorRecord);
}
static REALdbEngineDefinition gEngine = {13, 0, 0, 0, 0, closeDatabase, {0}, selectSQL, {0}, NULL, NULL};

static RBBoolean tinyConnect(REALobject self) {
  void (*construct)(REALobject, struct dbDatabase *, REALdbEngineDefinition *) =
      ENTRY(void (*)(REALobject, struct dbDatabase *, REALdbEngineDefinition *), "REALConstructDBDatabase");
  /* Without the host's service the connection is reported as failed and no state has changed yet. */
  if (!construct) return 0;
  gDatabase.open = 1;
  /* Ties the object to the plug-in's database and to the engine record, through which the host
     later calls selectSQL and closeDatabase. */
  construct(self, &gDatabase, &gEngine);
  ENTRY(void (*)(REALobject, RBBoolean), "REALSetDBIsConnected")(self, 1);
  return 1;
}
static REALmethodDefinition gTinyMethods[] = {{(REALproc)tinyConnect, NULL, "Connect() As Boolean", 0, 0, NULL}};
static REALclassDefinition gTiny;

/* The resolver is stored first because every line after it needs it. The order of the six host
   calls is part of what the tests check. */
EXPORT void REALPluginMain(void *(*resolver)(const char *entryName)) {
  gResolve = resolver;
  ENTRY(void (*)(int), "RegisterPluginVersion")(13);
  /* Assigning a whole literal sets every field not named to zero, forSystemUse included, so a
     repeated call registers a fresh record rather than one marked by an earlier run. */
  gGauge = (REALclassDefinition){.version = 13, .name = "Gauge", .dataSize = sizeof(GaugeData),
                                 .destructor = (REALproc)gaugeDestructor, .properties = gGaugeProperties,
                                 .propertyCount = sizeof gGaugeProperties / sizeof gGaugeProperties[0],
                                 .methods = gGaugeMethods, .methodCount = 2, .events = gGaugeEvents, .eventCount = 1};
  gDial = (REALcontrol){.version = 13, .name = "Dial", .dataSize = sizeof(DialData), .defaultWidth = 80,
                        .defaultHeight = 24, .properties = gDialProperties, .propertyCount = 1,
                        .behaviour = &gDialBehaviour};
  /* No dataSize, as it keeps no fields of its own. SelectSQL is not among its methods; it comes
     from the superclass Database. */
  gTiny = (REALclassDefinition){.version = 13, .name = "TinyDB", .superName = "Database", .methods = gTinyMethods,
                                .methodCount = 1};
  ENTRY(void (*)(REALclassDefinition *), "PluginRegisterClass")(&gGauge);
  ENTRY(void (*)(REALcontrol *), "PluginRegisterControl")(&gDial);
  ENTRY(void (*)(REALclassDefinition *), "PluginRegisterClass")(&gTiny);
  ENTRY(void (*)(REALdbEngineDefinition *), "PluginRegisterDBEngine")(&gEngine);
  ENTRY(void (*)(REALdbCursorDefinition *), "PluginRegisterDBCursor")(&gCursorRecord);
}

EXPORT void ThirdPartyCounts(int *databasesClosed, int *cursorsClosed, int *dialsDestroyed) {
  *databasesClosed = gDatabasesClosed;
  *cursorsClosed = gCursorsClosed;
  *dialsDestroyed = gDialsDestroyed;
}
