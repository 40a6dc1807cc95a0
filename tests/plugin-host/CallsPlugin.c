/* A third party's module of methods --call must reach in the language's own
   forms: arrays of several element types as parameters and results, a
   ParamArray, an Assigns method, Currency, Color and Variant values. Arrays are read
   and written through the host's typed array entries, as the SDK's glue
   does. */
#include <stdint.h>
#include <stdio.h>

#include "HostRecords.h"

typedef void *(*Resolver)(const char *);
typedef void *REALarray;

static Resolver gResolve;
static int64_t gLevels[4];

/* The typed array protocol: the entry answers the function for the array. */
static void *proc(const char *entry, REALarray a) {
  void *(*resolver)(REALarray) = (void *(*)(REALarray))gResolve(entry);
  return resolver ? resolver(a) : NULL;
}
static int64_t ubound(REALarray a) {
  int64_t (*f)(void *) = (int64_t(*)(void *))gResolve("RuntimeUBound");
  return f && a ? f(a) : -1;
}

static int64_t sum(REALarray values) {
  int64_t (*get)(REALarray, int64_t) = (int64_t(*)(REALarray, int64_t))proc("PluginIntegerArrayGetProc", values);
  int64_t total = 0;
  for (int64_t i = 0; get && i <= ubound(values); ++i) total += get(values, i);
  return total;
}
/* Doubles every element in place: the caller sees the array afterwards. */
static void twice(REALarray values) {
  double (*get)(REALarray, int64_t) = (double (*)(REALarray, int64_t))proc("PluginDoubleArrayGetProc", values);
  void (*set)(REALarray, double, int64_t) =
      (void (*)(REALarray, double, int64_t))proc("PluginDoubleArraySetProc", values);
  for (int64_t i = 0; get && set && i <= ubound(values); ++i) set(values, 2 * get(values, i), i);
}
static REALarray squares(int64_t n) {
  REALarray (*create)(int32_t, int64_t) = (REALarray(*)(int32_t, int64_t))gResolve("RuntimeArrayCreateSingleDimBoundedArray");
  if (!create) return NULL;
  REALarray a = create(0 /* Int32 */, n - 1);
  void (*set)(REALarray, int32_t, int64_t) = (void (*)(REALarray, int32_t, int64_t))proc("PluginInt32ArraySetProc", a);
  for (int64_t i = 0; set && i < n; ++i) set(a, (int32_t)(i * i), i);
  return a;
}
static double total(REALarray values) {
  double (*get)(REALarray, int64_t) = (double (*)(REALarray, int64_t))proc("PluginDoubleArrayGetProc", values);
  double t = 0;
  for (int64_t i = 0; get && i <= ubound(values); ++i) t += get(values, i);
  return t;
}
static void setLevel(int64_t i, int64_t value) {
  if (i >= 0 && i < 4) gLevels[i] = value;
}
static int64_t levelOf(int64_t i) { return i >= 0 && i < 4 ? gLevels[i] : -1; }
/* A method with an assigning half: Slot(i) reads, Slot(i) = v writes; the
   setter takes the method's arguments, then the value. */
static int64_t gVolume = 3;
static int64_t volume(void) { return gVolume; }
static void setVolume(int64_t v) {
  fprintf(stderr, "volume %lld -> %lld\n", (long long)gVolume, (long long)v);
  gVolume = v;
}
static void setSlot(int64_t i, int64_t value) {
  setLevel(i, value * 10);
  fprintf(stderr, "slot %lld = %lld\n", (long long)i, (long long)levelOf(i));
}
static int64_t price(int64_t currency) { return currency * 2; }
static uint32_t tint(void) { return 0x80FF0000u; }
static int64_t count(REALarray flags) { return ubound(flags) + 1; }
/* Shows the text with the host's message box. */
static void say(REALstring text) {
  void (*box)(REALstring) = (void (*)(REALstring))gResolve("RuntimeMsgBox");
  if (box) box(text);
}
/* A returned object passes a reference to the host: the argument is locked. */
static REALobject echo(REALobject v) {
  void (*lock)(REALobject) = (void (*)(REALobject))gResolve("REALLockObject");
  if (v && lock) lock(v);
  return v;
}

static REALmethodDefinition gMethods[] = {
    {(REALproc)sum, NULL, "Sum(values() As Integer) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)twice, NULL, "Twice(values() As Double)", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)squares, NULL, "Squares(n As Integer) As Int32()", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)total, NULL, "Total(ParamArray values As Double) As Double", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)setLevel, NULL, "Level(i As Integer, Assigns value As Integer)", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)levelOf, NULL, "LevelOf(i As Integer) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)levelOf, (REALproc)setSlot, "Slot(i As Integer) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)volume, (REALproc)setVolume, "Volume() As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)price, NULL, "Price(c As Currency) As Currency", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)tint, NULL, "Tint() As Color", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)count, NULL, "Count(flags() As Boolean) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)count, NULL, "Grid(cells(,) As Integer) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)squares, NULL, "Matrix(n As Integer) As Double(,)", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)echo, NULL, "Echo(v As Variant) As Variant", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)say, NULL, "Say(text As String)", REAL_CONSOLE_SAFE, 0, NULL},
};
static REALmoduleDefinition gModule = {.version = 13, .name = "Calls", .methods = gMethods,
                                       .methodCount = sizeof gMethods / sizeof gMethods[0]};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  gResolve = resolve;
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*module)(REALmoduleDefinition *) = (void (*)(REALmoduleDefinition *))resolve("PluginRegisterModule");
  if (!announce || !module) return;
  announce(13);
  module(&gModule);
}
