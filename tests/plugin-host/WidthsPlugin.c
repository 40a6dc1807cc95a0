/* A plug-in in plain C for --call: every integer width, more parameters
   than fit in registers, an object result, and shared and instance
   properties. */
#include "HostRecords.h"

/* Registers one class and a set of global functions whose results show whether arguments and
   return values of each width arrive intact. REALPluginMain looks up the host's entries through
   the resolver and hands over the static records below; calls then arrive through the function
   pointers in those records. It also fills gNewInstance, which make needs, while gLevel is the
   state shared by levelGet and levelSet. */
typedef void *(*Resolver)(const char *);

static REALobject (*gNewInstance)(const char *);
static int64_t gLevel = 3;

static uint64_t echo64(uint64_t x) { return x; }
static int8_t echo8(int8_t x) { return x; }
/* Casting a first makes the whole chain 64-bit, so the sum cannot wrap: -1, -2, 255, 65535 and
   4294967295 give 4295033082. If a arrived as 255 instead of -1, the sum would be 256 too high. */
static int64_t widths(int8_t a, int16_t b, uint8_t c, uint16_t d, uint32_t e) {
  return (int64_t)a + b + c + d + (int64_t)e;
}
/* Weighted, so that an argument in the wrong place changes the answer. */
static double many(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g, int64_t h, int64_t i,
                   int64_t j, double x, float y, int8_t z) {
  /* With a = 1, b = 2 and the rest zero the result is 5; with the two swapped it is 4. */
  return (double)(a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * z) + x + y;
}
static int64_t wide(const void *s) { return s != NULL; }
/* Answers NULL until REALPluginMain has found PluginNewInstance. The name must stay equal to the
   one in gClass. */
static REALobject make(void) { return gNewInstance ? gNewInstance("WidthsZKV") : NULL; }
static int64_t levelGet(void) { return gLevel; }
static void levelSet(int64_t value) { gLevel = value; }

static REALmethodDefinition gGlobals[] = {
    {(REALproc)echo64, NULL, "WidthsEchoZKV(x as UInt64) as UInt64", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)echo8, NULL, "WidthsByteZKV(x as Int8) as Int8", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)widths, NULL, "WidthsSumZKV(a as Int8, b as Int16, c as UInt8, d as UInt16, e as UInt32) as Int64",
     REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)many, NULL,
     "WidthsManyZKV(a as Integer, b as Integer, c as Integer, d as Integer, e as Integer, f as Integer, g as Integer, "
     "h as Integer, i as Integer, j as Integer, x as Double, y as Single, z as Int8) as Double",
     REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)make, NULL, "WidthsNewZKV() as WidthsZKV", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)wide, NULL, "WidthsWideZKV(s as WString) as Integer", REAL_CONSOLE_SAFE, 0, NULL},
};

/* Count fills bytes 0 to 3 and Big bytes 8 to 15, aligned to 8, which together give the dataSize
   of 16 in gClass. */
static REALproperty gProperties[] = {
    {NULL, "Count", "Int32", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 0, NULL, 0, NULL, 0, NULL},
    {NULL, "Big", "UInt64", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 8, NULL, 0, NULL, 0, NULL},
};
static REALproperty gShared[] = {
    {NULL, "Level", "Integer", REAL_CONSOLE_SAFE, (REALproc)levelGet, (REALproc)levelSet, 0, NULL, 0, NULL, 0, NULL},
    /* A shared property has no instance data: the standard accessor is unusable. */
    {NULL, "Stored", "Integer", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 0, NULL, 0, NULL, 0,
     NULL},
};
/* The two property counts are written by hand, so a row added to either array needs its count
   raised here. */
static REALclassDefinition gClass = {
    .version = 13,
    .name = "WidthsZKV",
    .dataSize = 16,
    .properties = gProperties,
    .propertyCount = 2,
    .mFlags = REAL_CONSOLE_SAFE,
    .sharedProperties = gShared,
    .sharedPropertyCount = 2,
};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*cls)(REALclassDefinition *) = (void (*)(REALclassDefinition *))resolve("PluginRegisterClass");
  void (*method)(REALmethodDefinition *) = (void (*)(REALmethodDefinition *))resolve("PluginRegisterMethod");
  gNewInstance = (REALobject(*)(const char *))resolve("PluginNewInstance");
  /* gNewInstance is left out of this check: without it the plug-in still registers and only make
     answers NULL. */
  if (!announce || !cls || !method) return;
  announce(13);
  cls(&gClass);
  for (size_t i = 0; i < sizeof gGlobals / sizeof gGlobals[0]; ++i) method(&gGlobals[i]);
}
