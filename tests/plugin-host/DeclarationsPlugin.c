/* A third party's declarations, valid and malformed, registered as every
   kind of member: the report must show each (escaped), --strict must name
   each one the host language's reader cannot read, and nothing in them may
   crash plugin-host. */
#include <stdint.h>

#include "HostRecords.h"

/* Offers the host a set of declaration texts through one class and one module. The class carries
   the readable methods, but its events, constants, properties and delegates mix readable entries
   with broken ones; the module carries the malformed methods, a structure and an enum. Every
   method entry shares one function, so only the texts differ. REALPluginMain looks up its three
   host entries, announces the version and registers the class, then the module. */
typedef void *(*Resolver)(const char *);

static int64_t anything(void) { return 1; }
#define FN ((REALproc)anything)
#define METHOD(text) {FN, NULL, text, REAL_CONSOLE_SAFE, 0, NULL}

/* Read correctly: arrays past their first ')', ParamArray, Optional, tabs,
   literal defaults of every kind, Unicode names. */
static REALmethodDefinition gValid[] = {
    METHOD("Fill(a() as Integer, n as Integer)"),
    METHOD("Grid(m(,) as Double) as Double(,)"),
    METHOD("Sum(ParamArray values as Integer) as Integer"),
    METHOD("Opt(a as Integer, Optional b as Integer) as Integer"),
    METHOD("Tabs(\ta\tas\tInteger)\tas\tInteger"),
    METHOD("Flags(b as Boolean = True, m as UInt32 = &hFF, c as Color = &cFF0080)"),
    METHOD("Say(s as String = \"a \"\"quoted\"\", (list)\") as Integer"),
    METHOD("Gr\xC3\xB6\xC3\x9F" "e(wert as Integer) as Integer"),
};

/* Not readable: each must be a --strict finding naming owner and member. */
static REALmethodDefinition gMalformed[] = {
    METHOD("Unbalanced(a as Integer"),
    METHOD("X(s as String = \"unterminated)"),
    METHOD("Big(x as Integer = &hFFFFFFFFFFFFFFFFFF)"),
    METHOD("Bad\xFFUtf8()"),
    METHOD("Tick`s(a as Integer)"),
    METHOD("Line\nBreak()"),
};

/* The second event names parameters without giving them types. */
static REALevent gEvents[] = {
    {"Changed(what as String)", 0, 0, NULL},
    {"NoType(a, b)", 0, 0, NULL},
};
/* The comma and parentheses in kName stand inside quotes and belong to the value; kBroken stops
   after the equals sign. */
static REALconstant gConstants[] = {
    {"kLimit = 10", NULL, 0, 0, NULL},
    {"kName As String = \"x, (y)\"", NULL, 0, 0, NULL},
    {"kBroken = ", NULL, 0, 0, NULL},
};
/* The second name contains a space and the third a carriage return, which would split a report
   line if printed unescaped. */
static REALproperty gProperties[] = {
    {NULL, "Fine", "Integer", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, 0, NULL, 0, NULL, 0, NULL},
    {NULL, "Two Words", "Integer", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, NULL, 0, NULL, 0, NULL, 0, NULL},
    {NULL, "Cr\rLf", "Integer", REAL_CONSOLE_SAFE, REAL_STANDARD_ACCESSOR, NULL, 0, NULL, 0, NULL, 0, NULL},
};
/* The second text ends after "as", with neither a type nor a closing parenthesis. */
static REALdelegate gDelegates[] = {
    {"Callback(x as Integer) as Boolean", 0, 0, NULL},
    {"Broken(x as", 0, 0, NULL},
};
/* The second field has no type after As. */
static const char *gBadFields[] = {"ok As Int32", "broken As"};
static REALstructure gStructures[] = {{"Half", 0, gBadFields, 2, 0, NULL}};
/* UInt8 ends at 255, so 300 does not fit the enum's base type. */
static const char *gBadMembers[] = {"A = 300"};
static REALenum gEnums[] = {{"TooBig", "UInt8", 0, gBadMembers, 1, 0, NULL}};

/* methodCount follows its table, but the other counts are written out and must change with their
   lists. */
static REALclassDefinition gClass = {
    .version = 13,
    .name = "Declared",
    .dataSize = 8,
    .properties = gProperties,
    .propertyCount = 3,
    .methods = gValid,
    .methodCount = sizeof gValid / sizeof gValid[0],
    .events = gEvents,
    .eventCount = 2,
    .constants = gConstants,
    .constantCount = 3,
    .mFlags = REAL_CONSOLE_SAFE,
    .delegates = gDelegates,
    .delegateCount = 2,
};

static REALmoduleDefinition gModule = {
    .version = 13,
    .name = "Malformed",
    .methods = gMalformed,
    .methodCount = sizeof gMalformed / sizeof gMalformed[0],
    .structures = gStructures,
    .structureCount = 1,
    .enums = gEnums,
    .enumCount = 1,
};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*cls)(REALclassDefinition *) = (void (*)(REALclassDefinition *))resolve("PluginRegisterClass");
  void (*module)(REALmoduleDefinition *) = (void (*)(REALmoduleDefinition *))resolve("PluginRegisterModule");
  /* All three entries are required: if one is missing, nothing is announced or registered. */
  if (!announce || !cls || !module) return;
  announce(13);
  cls(&gClass);
  module(&gModule);
}
