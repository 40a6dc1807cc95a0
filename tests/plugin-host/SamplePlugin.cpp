// A small plug-in for the plugin-host tests, built on the registration
// layer like the part itself: a class with stored and computed properties,
// methods (one raises, one has an out-parameter), shared methods, global
// methods of every scalar type --call passes, and a class extension.
#include <cstring>
#include <string>

#include "REALplugin.h"
#include "rbException.h"
#include "rbclassutil.h"

namespace {

// PluginEntry fills static records and hands them to the registration layer between MyPluginStart
// and MyPluginEnde: first the class, then the global methods, then the FolderItem extension.
// Functions are cast to REALproc, so each C++ signature must be kept in step by hand with its
// declaration text. Instance methods reach this structure through dataOf, while textOf and utf8
// convert strings on the way in and out. The offsets of count (0) and label (8) are repeated in
// gProperties, so reordering these fields means changing both places.
struct SampleData {
  int64_t count;
  REALstring label;  // stored by the standard accessor
};

// Instance data is taken to begin 48 bytes past the object pointer. A null object gives null, but
// the functions below use the result directly and so need a real object.
SampleData *dataOf(REALobject self) {
  return self ? reinterpret_cast<SampleData *>(reinterpret_cast<char *>(self) + 48) : nullptr;
}

REALstring utf8(const std::string &text) {
  return REALBuildStringWithEncoding(text.data(), int32_t(text.size()), kREALTextEncodingUTF8);
}

// The length comes from n, not from a terminator, so zero bytes inside the text are kept. Null
// contents become an empty string.
std::string textOf(REALstring s) {
  size_t n = 0;
  const char *bytes = static_cast<const char *>(REALGetStringContents(s, &n));
  return bytes ? std::string(bytes, n) : std::string();
}

// A new object therefore reads Count 7 and Ratio 3.5.
void Construct(REALobject self) { dataOf(self)->count = 7; }

double RatioGet(REALobject self, intptr_t) { return double(dataOf(self)->count) / 2; }
// The cast drops the fraction: setting 2.6 gives 5.2, stores 5, and Ratio then reads back as 2.5.
void RatioSet(REALobject self, intptr_t, double value) { dataOf(self)->count = int64_t(value * 2); }
bool EmptyGet(REALobject, intptr_t) { return false; }

int64_t Add(REALobject self, int64_t amount) { return dataOf(self)->count += amount; }
void Fail(REALobject, REALstring reason) {
  // The joined string is a temporary that lives until the end of this statement, so its c_str()
  // pointer is valid during the call but not after it.
  RaiseException("UnsupportedOperationException", ("sample failure: " + textOf(reason)).c_str(),
                 kREALTextEncodingUTF8);
}
double Split(REALobject, double value, int64_t *whole) {
  // Without a place for the whole part the value comes back unsplit. Otherwise 3.75 stores 3 and
  // returns 0.75, and -3.75 stores -3 and returns -0.75.
  if (!whole) return value;
  *whole = int64_t(value);
  return value - double(*whole);
}
REALstring Describe(REALobject self) { return utf8("count " + std::to_string(dataOf(self)->count)); }

int64_t Twice(int64_t x) { return 2 * x; }
// Clears the top bit of each of the three low bytes and drops the fourth: 0xFF8040 becomes
// 0x7F0040.
uint32_t Shade(uint32_t color) { return color & 0x7F7F7F; }
// A null name gives a null result, whereas an empty but non-null one gives "Hello, !".
REALstring Greeting(REALstring name) { return name ? utf8("Hello, " + textOf(name) + "!") : nullptr; }

int32_t Sum32(int32_t a, int32_t b) { return a + b; }
bool Negate(bool value) { return !value; }
float Half(float x) { return x / 2; }
int64_t Absent() { return -1; }
REALobject NoObject(REALstring) { return nullptr; }

// The last number is the offset used by the standard accessors. Empty has a null setter, so it
// offers no way to write it.
REALproperty gProperties[] = {
    {nullptr, "Count", "Integer", REALconsoleSafe, REALstandardGetter, REALstandardSetter, 0},
    {nullptr, "Label", "String", REALconsoleSafe, REALstandardGetter, REALstandardSetter, 8},
    {nullptr, "Ratio", "Double", REALconsoleSafe, reinterpret_cast<REALproc>(&RatioGet),
     reinterpret_cast<REALproc>(&RatioSet), 0},
    {nullptr, "Empty", "Boolean", REALconsoleSafe, reinterpret_cast<REALproc>(&EmptyGet), nullptr, 0},
};

REALattribute gHidden[] = {{"Hidden", ""}};

REALmethodDefinition gMethods[] = {
    {reinterpret_cast<REALproc>(&Add), nullptr, "Add(amount as Integer) as Integer", REALconsoleSafe},
    {reinterpret_cast<REALproc>(&Fail), nullptr, "Fail(reason as String)", REALconsoleSafe},
    {reinterpret_cast<REALproc>(&Split), nullptr, "Split(value as Double, byref whole as Integer) as Double",
     REALconsoleSafe},
    {reinterpret_cast<REALproc>(&Describe), nullptr, "Describe() as String", REALconsoleSafe, 1, gHidden},
};

REALmethodDefinition gSharedMethods[] = {
    {reinterpret_cast<REALproc>(&Twice), nullptr, "Twice(x as Integer) as Integer", REALconsoleSafe},
    {reinterpret_cast<REALproc>(&Greeting), nullptr, "Greeting(name as String) as String", REALconsoleSafe},
    // A type --call does not pass.
    {reinterpret_cast<REALproc>(&Shade), nullptr, "Shade(c as Color) as Color", REALconsoleSafe},
};

REALclassDefinition gSampleClass = {};

// A FolderItem extension: registered directly on old and very new hosts,
// as a module of "extends" methods in between.
REALstring ItemName(REALobject item) { return item ? nullptr : utf8("no item"); }

// The declaration does not mention the item, which reaches ItemName as its first argument.
REALmethodDefinition gExtensionMethods[] = {
    {reinterpret_cast<REALproc>(&ItemName), nullptr, "SampleNameZKV as String", REALconsoleSafe},
};

REALclassDefinition gFolderItemExtension = {};

// The default for b exists only in the declaration text. Sum32 takes two arguments regardless, so
// the caller has to supply the 1: SampleSumZKV(4) should give 5.
REALmethodDefinition gGlobals[] = {
    {reinterpret_cast<REALproc>(&Sum32), nullptr, "SampleSumZKV(a as Int32, b as Int32 = 1) as Int32",
     REALconsoleSafe},
    // Flags the layer rewrites: the marker bit (0x4 from host 2010.029 on)
    // and the old desktop group (0x4 below host 2020.02).
    {reinterpret_cast<REALproc>(&Negate), nullptr, "SampleNegateZKV(value as Boolean) as Boolean", 0x40000},
    {reinterpret_cast<REALproc>(&Half), nullptr, "SampleHalfZKV(x as Single) as Single", 0x308},
    {reinterpret_cast<REALproc>(&Absent), nullptr, "SampleAbsentZKV as Integer", REALconsoleSafe},
    {reinterpret_cast<REALproc>(&NoObject), nullptr, "SampleFolderZKV(path as String) as FolderItem",
     REALconsoleSafe},
};

}  // namespace

extern "C" void PluginEntry(void) {
  MyPluginStart("Sample");
  gSampleClass.version = kCurrentREALControlVersion;
  gSampleClass.name = "SampleZKV";
  gSampleClass.dataSize = sizeof(SampleData);
  gSampleClass.constructor = reinterpret_cast<REALproc>(&Construct);
  gSampleClass.properties = gProperties;
  gSampleClass.propertyCount = sizeof gProperties / sizeof gProperties[0];
  gSampleClass.methods = gMethods;
  gSampleClass.methodCount = sizeof gMethods / sizeof gMethods[0];
  gSampleClass.sharedMethods = gSharedMethods;
  gSampleClass.sharedMethodCount = sizeof gSharedMethods / sizeof gSharedMethods[0];
  gSampleClass.mFlags = REALconsoleSafe;
  MyREALRegisterClass(&gSampleClass);
  MyREALRegisterMethodArray(gGlobals, sizeof gGlobals / sizeof gGlobals[0]);
  gFolderItemExtension.version = kCurrentREALControlVersion;
  gFolderItemExtension.name = "FolderItem";
  gFolderItemExtension.methods = gExtensionMethods;
  // Written as a literal, unlike the computed counts above, so it must change together with
  // gExtensionMethods.
  gFolderItemExtension.methodCount = 1;
  MyREALRegisterClassExtension(&gFolderItemExtension);
  MyPluginEnde();
}
