/* A third party's plug-in whose records are stamped 10 to 15, each in
   memory of exactly its version's size with an inaccessible page after it
   (GuardedRecords.h), as plug-ins compiled for older SDKs hand them over. A
   module stamped 13 has a structure, an enumeration, a ByRef structure
   method and a structure-array method. */
#include <stdint.h>

#include "GuardedRecords.h"
#include "HostRecords.h"

typedef void *(*Resolver)(const char *);

/* As the plug-in's own compiler lays out the structure it declares below. */
typedef struct {
  int16_t x;
  double y;
  char tag[3];
  uint8_t flag;
  uint8_t mode; /* an enumeration of type UInt8 */
} Point3;

static const char *gPointFields[] = {"x As Int16", "y As Double", "tag As String*3", "flag As Boolean", "mode As Mode"};
static const char *gModeMembers[] = {"Slow", "Fast = 5", "Faster"};
static REALenum gEnums[] = {{"Mode", "UInt8", 0, gModeMembers, 3, 0, NULL}};
static REALstructure gStructures[] = {{"Point3", 0, gPointFields, 5, 0, NULL}};

static void scale(Point3 *p, double factor) {
  p->x = (int16_t)(p->x * factor);
  p->y *= factor;
  p->tag[0] = 'S';
  p->flag = 1;
}
static int64_t sizeOfPoint(void) { return (int64_t)sizeof(Point3); }
static int64_t modeValue(uint8_t mode) { return mode * 10; }
static int64_t (*gUBound)(void *);
/* The number of elements of the host's array of structures. */
static double total(void *points) { return points && gUBound ? (double)(gUBound(points) + 1) : 0.0; }

static REALmethodDefinition gGeometryMethods[] = {
    {(REALproc)scale, NULL, "Scale(ByRef p As Point3, factor As Double)", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)sizeOfPoint, NULL, "PointSize() As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)modeValue, NULL, "ModeValue(m As Mode) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)total, NULL, "Total(points() As Point3) As Double", REAL_CONSOLE_SAFE, 0, NULL},
};

static int64_t answer(void) { return 42; }
static REALmethodDefinition gAnswer[] = {{(REALproc)answer, NULL, "Answer() As Integer", REAL_CONSOLE_SAFE, 0, NULL}};
static REALattribute gAttributes[] = {{"Stamped", "yes"}};

/* Bytes of a record compiled for a version (host interface, section 5). */
static size_t classSize(uint32_t v) { return v <= 10 ? 200 : 232; }
static size_t controlSize(uint32_t v) { return v <= 10 ? 168 : 232; }
static size_t moduleSize(uint32_t v) { return v <= 10 ? 112 : v <= 12 ? 128 : v == 13 ? 192 : v == 14 ? 200 : 216; }

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*cls)(void *) = (void (*)(void *))resolve("PluginRegisterClass");
  void (*module)(void *) = (void (*)(void *))resolve("PluginRegisterModule");
  void (*control)(void *) = (void (*)(void *))resolve("PluginRegisterControl");
  gUBound = (int64_t(*)(void *))resolve("RuntimeUBound");
  if (!announce || !cls || !module || !control) return;
  announce(13);
  static const char *names[] = {"Stamp10", "Stamp11", "Stamp12", "Stamp13", "Stamp14", "Stamp15"};
  for (uint32_t v = 10; v <= 15; ++v) {
    REALclassDefinition c = {.version = v, .name = names[v - 10], .dataSize = 8, .mFlags = REAL_CONSOLE_SAFE,
                             .sharedMethods = gAnswer, .sharedMethodCount = 1, .attributes = gAttributes,
                             .attributeCount = 1};
    /* Fields past the stamp's size are never copied: the guard page is there. */
    void *record = guardedCopy(&c, classSize(v));
    if (record) cls(record);
  }
  for (uint32_t v = 10; v <= 15; ++v) {
    static const char *moduleNames[] = {"Module10", "Module11", "Module12", "Geometry", "Module14", "Module15"};
    REALmoduleDefinition m = {.version = v, .name = moduleNames[v - 10], .methods = gAnswer, .methodCount = 1,
                              .flags = REAL_CONSOLE_SAFE};
    if (v == 13) {
      m.methods = gGeometryMethods;
      m.methodCount = sizeof gGeometryMethods / sizeof gGeometryMethods[0];
      m.structures = gStructures;
      m.structureCount = 1;
      m.enums = gEnums;
      m.enumCount = 1;
    }
    void *record = guardedCopy(&m, moduleSize(v));
    if (record) module(record);
  }
  static const char *controlNames[] = {"Control10", "Control11"};
  for (uint32_t v = 10; v <= 11; ++v) {
    REALcontrol c = {.version = v, .name = controlNames[v - 10], .dataSize = 8, .flags = REAL_CONSOLE_SAFE,
                     .defaultWidth = 100, .defaultHeight = 20, .sharedMethods = gAnswer, .sharedMethodCount = 1};
    void *record = guardedCopy(&c, controlSize(v));
    if (record) control(record);
  }
}
