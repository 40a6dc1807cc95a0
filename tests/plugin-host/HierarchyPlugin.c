/* A third party's class hierarchy: an interface whose methods have no
   function, a subclass chain whose subclass handles its superclass's event
   and inherits its members, a class with standard-accessor String and
   UInt32 properties whose finalizer releases what they hold, a property
   whose offset lies outside the data size, and a module with nested
   classes and modules reached by dotted names. */
#include <stddef.h>
#include <stdint.h>

#include "HostRecords.h"

typedef void *(*Resolver)(const char *);

static void (*gUnlockString)(REALstring);
static REALstring (*gBuildString)(const char *, int);
static void *(*gEventInstance)(REALobject, int64_t);

/* Shape: side and the name as String and UInt32 fields. */
typedef struct {
  double side;
  REALstring label;
  uint32_t id;
} ShapeData;

static REALclassDefinition gShape;
static ShapeData *shapeOf(REALobject self) { return (ShapeData *)((char *)self + gShape.forSystemUse); }

static void shapeInit(REALobject self) { shapeOf(self)->side = 2.0; }
/* The SDK's rule: the finalizer releases what standard accessors left. */
static void shapeFinalize(REALobject self) {
  ShapeData *d = shapeOf(self);
  if (d->label && gUnlockString) gUnlockString(d->label);
  d->label = NULL;
}
static double area(REALobject self) { return shapeOf(self)->side * shapeOf(self)->side; }
static void grow(REALobject self, double by) { shapeOf(self)->side += by; }
static int64_t changed(REALobject self, int64_t what) { return what + (self != NULL); }

/* Raising an event as the SDK's REALGetEventInstance does: the host answers
   the developer's handler for the event record's forSystemUse, or nil. */
static REALevent gShapeEvents[];
static int64_t notify(REALobject self, int64_t what) {
  void *h = gEventInstance ? gEventInstance(self, gShapeEvents[0].forSystemUse) : NULL;
  return h ? ((int64_t(*)(REALobject, int64_t))h)(self, what) : -1;
}
static int64_t move(REALobject self, double dx) {
  void *h = gEventInstance ? gEventInstance(self, gShapeEvents[1].forSystemUse) : NULL;
  if (!h) return -1;
  REALstring label = gBuildString ? gBuildString("moved", 5) : NULL;
  int8_t handled = ((int8_t(*)(REALobject, double, REALstring, float))h)(self, dx, label, 0.5f);
  if (label && gUnlockString) gUnlockString(label);
  return handled;
}

static REALproperty gShapeProperties[] = {
    {NULL, "Side", "Double", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR,
     (int32_t)offsetof(ShapeData, side), NULL, 0, NULL, 0, NULL},
    {NULL, "Label", "String", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR,
     (int32_t)offsetof(ShapeData, label), NULL, 0, NULL, 0, NULL},
    {NULL, "Id", "UInt32", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR,
     (int32_t)offsetof(ShapeData, id), NULL, 0, NULL, 0, NULL},
};
static REALmethodDefinition gShapeMethods[] = {
    {(REALproc)area, NULL, "Area() As Double", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)grow, NULL, "Grow(by As Double)", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)notify, NULL, "Notify(what As Integer) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)move, NULL, "Move(dx As Double) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
};
static REALevent gShapeEvents[] = {{"Changed(what As Integer) As Integer", 0, 0, NULL},
                                   {"Moved(dx As Double, label As String, weight As Single) As Boolean", 0, 0, NULL}};

static REALclassDefinition gShape = {
    .version = 13,
    .name = "Shape",
    .dataSize = sizeof(ShapeData),
    .constructor = (REALproc)shapeInit,
    .destructor = (REALproc)shapeFinalize,
    .properties = gShapeProperties,
    .propertyCount = 3,
    .methods = gShapeMethods,
    .methodCount = 4,
    .events = gShapeEvents,
    .eventCount = 2,
    .interfaces = "Measurable, Printable",
    .mFlags = REAL_CONSOLE_SAFE,
};

/* Square handles Shape's event; Cube inherits both. */
static REALeventInstance gSquareHandlers[] = {{"Changed", (REALproc)changed}};
static REALproperty gSquareProperties[] = {
    /* Past the end of Square's 8 bytes of data: the host must refuse it. */
    {NULL, "Beyond", "Int64", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 16777216, NULL, 0,
     NULL, 0, NULL},
};
static REALclassDefinition gSquare = {
    .version = 13,
    .name = "Square",
    .superName = "Shape",
    .dataSize = 8,
    .properties = gSquareProperties,
    .propertyCount = 1,
    .eventInstances = gSquareHandlers,
    .eventInstanceCount = 1,
    .mFlags = REAL_CONSOLE_SAFE,
};
static REALclassDefinition gCube = {
    .version = 13, .name = "Cube", .superName = "Square", .dataSize = 0, .mFlags = REAL_CONSOLE_SAFE};

/* Keeps a string in a standard-accessor field and gives no finalizer. */
static REALproperty gLeakyProperties[] = {
    {NULL, "Note", "String", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 0, NULL, 0, NULL, 0,
     NULL},
};
static REALclassDefinition gLeaky = {.version = 13, .name = "Leaky", .dataSize = 8, .properties = gLeakyProperties,
                                     .propertyCount = 1, .mFlags = REAL_CONSOLE_SAFE};

static double perimeter(void) { return 0; }
static REALmethodDefinition gMeasurable[] = {
    {NULL, NULL, "Area() As Double", 0, 0, NULL},
    {NULL, NULL, "Perimeter() As Double", 0, 0, NULL},
};
static REALinterfaceDefinition gInterface = {13, "Measurable", gMeasurable, 2, NULL, 0};

/* Outer.Inner (a class) and Outer.Deep (a module), nested in a module. */
static int64_t ping(void) { return 7; }
static int64_t depth(void) { return 2; }
static REALmethodDefinition gInnerShared[] = {{(REALproc)ping, NULL, "Ping() As Integer", REAL_CONSOLE_SAFE, 0, NULL}};
static REALmethodDefinition gDeepMethods[] = {{(REALproc)depth, NULL, "Depth() As Integer", REAL_CONSOLE_SAFE, 0, NULL}};
static REALclassDefinition gInner = {.version = 13, .name = "Inner", .dataSize = 0, .sharedMethods = gInnerShared,
                                     .sharedMethodCount = 1, .mFlags = REAL_CONSOLE_SAFE};
static REALmoduleDefinition gDeep = {.version = 13, .name = "Deep", .methods = gDeepMethods, .methodCount = 1};
static REALclassDefinition *gNestedClasses[] = {&gInner};
static REALmoduleDefinition *gNestedModules[] = {&gDeep};
static REALinterfaceDefinition gNestedInterfaces[] = {{13, "Printable", gMeasurable, 1, NULL, 0}};
static REALmethodDefinition gOuterMethods[] = {
    {(REALproc)perimeter, NULL, "Zero() As Double", REAL_CONSOLE_SAFE, 0, NULL}};
static REALmoduleDefinition gOuter = {
    .version = 13,
    .name = "Outer",
    .methods = gOuterMethods,
    .methodCount = 1,
    .classes = gNestedClasses,
    .classesCount = 1,
    .interfaces = gNestedInterfaces,
    .interfaceCount = 1,
    .modules = gNestedModules,
    .moduleCount = 1,
};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*cls)(REALclassDefinition *) = (void (*)(REALclassDefinition *))resolve("PluginRegisterClass");
  void (*module)(REALmoduleDefinition *) = (void (*)(REALmoduleDefinition *))resolve("PluginRegisterModule");
  void (*interface)(REALinterfaceDefinition *) =
      (void (*)(REALinterfaceDefinition *))resolve("PluginRegisterInterface");
  gUnlockString = (void (*)(REALstring))resolve("REALUnlockString");
  gBuildString = (REALstring(*)(const char *, int))resolve("REALBuildString");
  gEventInstance = (void *(*)(REALobject, int64_t))resolve("GetEventInstance");
  if (!announce || !cls || !module || !interface) return;
  announce(13);
  interface(&gInterface);
  cls(&gShape);
  cls(&gSquare);
  cls(&gCube);
  cls(&gLeaky);
  module(&gOuter);
}
