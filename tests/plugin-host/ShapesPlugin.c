/* A third party's module whose methods answer structures by value, as its
   C compiler returns them: in general registers, in floating-point ones, a
   mix of both, and through storage the caller provides (large ones), with
   arguments after it. */
#include <stdint.h>
#include <string.h>

#include "HostRecords.h"

/* Each structure here makes the C compiler return a result in a different way, and the methods
   fill them with values that can be predicted from the arguments. The same layouts are described
   to the host as text in gStructures, so a C type and its field strings must change together. At
   start-up the module with these structures and methods is registered first, then the Box class,
   whose methods add an object pointer ahead of their arguments. */
typedef void *(*Resolver)(const char *);

typedef struct {
  int64_t a, b;
} Pair;
typedef struct {
  double x, y;
} Point;
/* On x86-64 n and r share one general register and d uses a floating-point one; on AArch64 the
   mixed types send all 16 bytes through general registers. */
typedef struct {
  int32_t n;
  float r;
  double d;
} Mixed;
typedef struct {
  float x, y, z;
} Vec3;
/* At 32 bytes this goes through memory on x86-64, but AArch64 returns four doubles in four
   floating-point registers. */
typedef struct {
  double a, b, c, d;
} Quad;
/* The fields take 8 + 20 + 1 = 29 bytes, padded to 32 for the alignment of id. */
typedef struct {
  int64_t id;
  char name[20];
  uint8_t flag;
} Big;
typedef struct {
  int8_t c;
  uint8_t on;
} Tiny;
typedef struct {
  Point p;
  int32_t k;
} Nested;
_Static_assert(sizeof(Big) == 32 && sizeof(Nested) == 24 && sizeof(Vec3) == 12 && sizeof(Tiny) == 2, "C layout");

/* The sign change tells the two fields apart: (3, 4) answers {3, -4}. */
static Pair makePair(int64_t a, int64_t b) { return (Pair){a, -b}; }
static Point makePoint(double x, double y) { return (Point){x * 2, y + 0.5}; }
static Mixed makeMixed(int32_t n) { return (Mixed){n, 1.5f, -2.25}; }
static Vec3 makeVec(float s) { return (Vec3){s, s * 2, s * 3}; }
static Quad makeQuad(double base) { return (Quad){base, base + 1, base + 2, base + 3}; }
/* On x86-64 the address for the result takes the first argument register, moving id and flag along
   by one; AArch64 passes that address in a separate register. */
static Big makeBig(int64_t id, uint8_t flag) {
  Big b;
  /* "big one" and its terminator fill 8 of the 20 bytes in name; this makes the other 12 zero as
     well. */
  memset(&b, 0, sizeof b);
  b.id = id;
  strcpy(b.name, "big one");
  b.flag = flag;
  return b;
}
static Tiny makeTiny(int8_t c) { return (Tiny){c, 1}; }
static Nested makeNested(int32_t k) { return (Nested){{0.25, -8}, k}; }
static Pair zeroPair(void) { return (Pair){0, 0}; }

static const char *gPair[] = {"a As Integer", "b As Integer"};
static const char *gPoint[] = {"x As Double", "y As Double"};
static const char *gMixed[] = {"n As Int32", "r As Single", "d As Double"};
static const char *gVec[] = {"x As Single", "y As Single", "z As Single"};
static const char *gQuad[] = {"a As Double", "b As Double", "c As Double", "d As Double"};
static const char *gBig[] = {"id As Int64", "name As String * 20", "flag As Boolean"};
static const char *gTiny[] = {"c As Int8", "on As Boolean"};
/* A field may have another structure as its type; Point is found by name in the same table. */
static const char *gNested[] = {"p As Point", "k As Int32"};
static REALstructure gStructures[] = {
    {"Pair", 0, gPair, 2, 0, NULL}, {"Point", 0, gPoint, 2, 0, NULL}, {"Mixed", 0, gMixed, 3, 0, NULL},
    {"Vec3", 0, gVec, 3, 0, NULL},  {"Quad", 0, gQuad, 4, 0, NULL},   {"Big", 0, gBig, 3, 0, NULL},
    {"Tiny", 0, gTiny, 2, 0, NULL}, {"Nested", 0, gNested, 2, 0, NULL},
};

static REALmethodDefinition gMethods[] = {
    {(REALproc)makePair, NULL, "MakePair(a As Integer, b As Integer) As Pair", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makePoint, NULL, "MakePoint(x As Double, y As Double) As Point", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makeMixed, NULL, "MakeMixed(n As Int32) As Mixed", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makeVec, NULL, "MakeVec(s As Single) As Vec3", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makeQuad, NULL, "MakeQuad(base As Double) As Quad", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makeBig, NULL, "MakeBig(id As Int64, flag As Boolean) As Big", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makeTiny, NULL, "MakeTiny(c As Int8) As Tiny", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)makeNested, NULL, "MakeNested(k As Int32) As Nested", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)zeroPair, NULL, "ZeroPair() As Pair", REAL_CONSOLE_SAFE, 0, NULL},
};
/* A property of a structure type: read and set by the host, not by a call. */
static Point origin(void) { return (Point){0, 0}; }
static REALproperty gProperties[] = {{"", "Origin", "Point", 0, (REALproc)origin, NULL, 0, NULL, 0, NULL, 0, NULL}};

static REALmoduleDefinition gModule = {.version = 13, .name = "Shapes", .methods = gMethods,
                                       .properties = gProperties, .propertyCount = 1,
                                       .methodCount = sizeof gMethods / sizeof gMethods[0],
                                       .structures = gStructures,
                                       .structureCount = sizeof gStructures / sizeof gStructures[0]};

/* --- Box: instance methods answering structures, self before the arguments --- */

typedef struct {
  int64_t id;
} BoxData;
/* Declared ahead of its contents because boxOf needs its address; REALPluginMain fills it in. */
static REALclassDefinition gBox;
/* The offset is read from the record on each call, so it has to be in place before the first
   constructor runs. */
static BoxData *boxOf(REALobject self) { return (BoxData *)((char *)self + gBox.forSystemUse); }
static void boxConstructor(REALobject self) { boxOf(self)->id = 41; }
/* A new Box holds 41, so its card has id 42. On x86-64 the order is result address, self, flag. */
static Big card(REALobject self, uint8_t flag) { return makeBig(boxOf(self)->id + 1, flag); }
/* With the initial id of 41, a scale of 0.5 answers {20.5, -0.5}. */
static Point centre(REALobject self, double scale) { return (Point){(double)boxOf(self)->id * scale, -scale}; }
static REALmethodDefinition gBoxMethods[] = {
    {(REALproc)card, NULL, "Card(flag As Boolean) As Big", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)centre, NULL, "Centre(scale As Double) As Point", REAL_CONSOLE_SAFE, 0, NULL},
};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*module)(REALmoduleDefinition *) = (void (*)(REALmoduleDefinition *))resolve("PluginRegisterModule");
  /* Nothing is registered unless both functions are found. The class function is optional and is
     tested separately at the end. */
  if (!announce || !module) return;
  void (*registerClass)(REALclassDefinition *) = (void (*)(REALclassDefinition *))resolve("PluginRegisterClass");
  announce(13);
  module(&gModule);
  /* This assignment also sets forSystemUse to zero, so it must come before registration; repeating
     it later would wipe the offset that boxOf reads. */
  gBox = (REALclassDefinition){.version = 13, .name = "Box", .dataSize = sizeof(BoxData),
                               .constructor = (REALproc)boxConstructor, .methods = gBoxMethods, .methodCount = 2,
                               .mFlags = REAL_CONSOLE_SAFE};
  if (registerClass) registerClass(&gBox);
}
