// The contract with the host that loads this library: handles, definition
// records, encoding codes and the SDK functions through which every host
// service is reached. Only SDK/ knows how those services are found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "REALarrayEntries.h"

// ---------------------------------------------------------------------------
// Handles. Opaque, owned by the host; nullptr is nil. The empty structs only
// give the handles distinct types and the "is an object" conversions.

struct REALobjectStruct {};
struct REALstringStruct {};
struct REALclassRefStruct {};
struct REALfolderItemStruct : REALobjectStruct {};
struct REALmemoryBlockStruct : REALobjectStruct {};
struct RuntimeTextStruct : REALobjectStruct {};
struct REALarrayStruct : REALobjectStruct {};

typedef REALstringStruct *REALstring;
typedef REALobjectStruct *REALobject;
typedef REALfolderItemStruct *REALfolderItem;
typedef REALmemoryBlockStruct *REALmemoryBlock;
typedef RuntimeTextStruct *RuntimeText;
typedef REALclassRefStruct *REALclassRef;
typedef REALarrayStruct *REALarray;

// A handler address as stored in a record.
typedef void (*REALproc)(void);

// Element objects of the object-like arrays.
struct _REALdictionary : REALobjectStruct {};
struct _REALdate : REALobjectStruct {};
struct _REALdateTime : REALobjectStruct {};
typedef _REALdictionary *REALdictionary;
typedef _REALdate *REALdate;
typedef _REALdateTime *REALdateTime;

// One distinct handle type per element type, each convertible to REALarray.
#define ZKV_ARRAY_HANDLE(A, T)               \
  struct _REALarray##T : REALarrayStruct {}; \
  typedef _REALarray##T *REALarray##T;
ZKV_ARRAY_HANDLE_TYPES(ZKV_ARRAY_HANDLE, _)
#undef ZKV_ARRAY_HANDLE

// ---------------------------------------------------------------------------
// Constants.

// The record version every definition is written with; start-up replaces it
// by the negotiated one when a record is registered.
constexpr int32_t kCurrentREALControlVersion = 15;

// Flag bits of definitions.
constexpr uint32_t REALconsoleSafe = 0x4;
constexpr uint32_t REALTargetDesktop = 0x200;
constexpr uint32_t REALTargetIOS = 0x400;

// Getter or setter with all bits set: the host reads or writes the instance
// data at the property's parameter.
inline REALproc REALstandardAccessor() { return reinterpret_cast<REALproc>(static_cast<intptr_t>(-1)); }
inline bool IsStandardAccessor(REALproc p) { return reinterpret_cast<intptr_t>(p) == -1; }

// Encoding codes.
constexpr uint32_t kREALTextEncodingMacRoman = 0x00000000;
constexpr uint32_t kREALTextEncodingUTF16 = 0x00000100;
constexpr uint32_t kREALTextEncodingLatin1 = 0x00000201;
constexpr uint32_t kREALTextEncodingWindows = 0x00000500;
constexpr uint32_t kREALTextEncodingASCII = 0x00000600;
constexpr uint32_t kREALTextEncodingUnknown = 0x0000FFFF;
constexpr uint32_t kREALTextEncodingUTF8 = 0x08000100;
constexpr uint32_t kREALTextEncodingUTF32 = 0x0C000100;
constexpr uint32_t kREALTextEncodingUTF16BE = 0x10000100;
constexpr uint32_t kREALTextEncodingUTF16LE = 0x14000100;
constexpr uint32_t kREALTextEncodingUTF32BE = 0x18000100;
constexpr uint32_t kREALTextEncodingUTF32LE = 0x1C000100;

// Element type codes of REALCreateArray.
enum REALarrayElementType : int32_t {
  kTypeInt32 = 0,
  kTypeSingle = 1,
  kTypeDouble = 2,
  kTypeString = 3,
  kTypeObject = 4,
  kTypeUInt8 = 5,
  kTypeInt8 = 6,
  kTypeUInt16 = 7,
  kTypeInt16 = 8,
  kTypeUInt32 = 9,
  kTypeUInt64 = 10,
  kTypeInt64 = 11,
  kTypeBoolean = 16,
  kTypeText = 17,
};

// ---------------------------------------------------------------------------
// Definition records. Static, writable data of the library; the host keeps
// every record pointer it is given for the life of the process.

struct REALattribute {
  const char *name;
  const char *value;
};

struct REALconstant {
  const char *declaration;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALmethodDefinition {
  REALproc function;
  REALproc setterFunction;
  const char *declaration;
  uint32_t flags;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALevent {
  const char *declaration;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALeventInstance {
  const char *name;
  REALproc function;
};

struct REALdelegate {
  const char *declaration;
  uint32_t flags;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALproperty {
  const char *group;
  const char *name;
  const char *type;
  uint32_t flags;
  REALproc getter;
  REALproc setter;
  intptr_t param;
  REALproc editor;
  size_t enumCount;
  const char **enumEntries;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALenum {
  const char *name;
  const char *type;
  uint32_t flags;
  const char **fields;
  size_t fieldCount;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALstructure {
  const char *name;
  uint32_t flags;
  const char **fields;
  size_t fieldCount;
  size_t attributeCount;
  REALattribute *attributes;
};

// Classes and class extensions.
struct REALclassDefinition {
  int32_t version;
  const char *name;
  const char *superName;
  size_t dataSize;
  size_t forSystemUse;  // the host writes the offset of the instance data
  REALproc constructor;
  REALproc destructor;
  REALproperty *properties;
  size_t propertyCount;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALevent *events;
  size_t eventCount;
  REALeventInstance *eventInstances;
  size_t eventInstanceCount;
  REALattribute *attributes;
  size_t attributeCount;
  REALconstant *constants;
  size_t constantCount;
  REALproperty *sharedProperties;
  size_t sharedPropertyCount;
  REALmethodDefinition *sharedMethods;
  size_t sharedMethodCount;
  REALdelegate *delegates;
  size_t delegateCount;
  REALenum *enums;
  size_t enumCount;
  uint32_t flags;
};

struct REALmoduleDefinition {
  int32_t version;
  const char *name;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALconstant *constants;
  size_t constantCount;
  REALproperty *properties;
  size_t propertyCount;
  REALstructure *structures;
  size_t structureCount;
  REALenum *enums;
  size_t enumCount;
  REALattribute *attributes;
  size_t attributeCount;
  REALdelegate *delegates;
  size_t delegateCount;
  uint32_t flags;
};

struct REALinterfaceDefinition {
  int32_t version;
  const char *name;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALattribute *attributes;
  size_t attributeCount;
};

// Desktop and mobile controls share one layout but are distinct records.
struct REALcontrolLayout {
  int32_t version;
  const char *name;
  size_t dataSize;
  uint32_t flags;
  int32_t defaultWidth;
  int32_t defaultHeight;
  intptr_t forSystemUse;
  REALproc constructor;
  REALproc destructor;
  REALproperty *properties;
  size_t propertyCount;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALevent *events;
  size_t eventCount;
  REALeventInstance *eventInstances;
  size_t eventInstanceCount;
  REALconstant *constants;
  size_t constantCount;
  REALmethodDefinition *sharedMethods;
  size_t sharedMethodCount;
  REALproperty *sharedProperties;
  size_t sharedPropertyCount;
  REALattribute *attributes;
  size_t attributeCount;
  REALdelegate *delegates;
  size_t delegateCount;
  REALenum *enums;
  size_t enumCount;
};
struct REALcontrol : REALcontrolLayout {};
struct REALmobileControl : REALcontrolLayout {};

// Database plug-ins: only the leading fields that the library reads.
struct REALdbCursorDefinition {
  int32_t version;
  REALproc closeCursor;
};

struct REALdbEngineDefinition {
  int32_t version;
  REALproc closeDatabase;
};

// Bytes of a string converted by the host; given back with
// REALDisposeStringData.
struct REALstringData {
  const void *data;
  size_t length;  // bytes, terminator not counted
  uint32_t encoding;
  void *hostPrivate;
};

// Bytes of a Text value; given back with REALDisposeTextData.
struct REALtextData {
  const char *data;
  size_t length;
  void *hostPrivate;
};

// ---------------------------------------------------------------------------
// Exported entries (C linkage).

#define ZKV_EXPORT __attribute__((visibility("default")))

extern "C" {
// Called once by the host with its resolver: entry name in, address or null out.
ZKV_EXPORT void REALPluginMain(void *(*resolver)(const char *entryName));
// The part's start-up; called by REALPluginMain.
ZKV_EXPORT void PluginEntry(void);
}

// ---------------------------------------------------------------------------
// Start-up values, fixed by REALPluginMain.

// The host version, e.g. 2019.02; 0.0 when the host does not tell it.
double REALHostVersion();
// The record version (9 to 13) stamped into registered records; 15 before start-up.
int32_t REALRecordVersion();

// ---------------------------------------------------------------------------
// SDK functions. Each finds its host entry on first use and forwards to it;
// without the entry it does nothing and answers 0, false or nil.

// Registration.
void REALRegisterClass(REALclassDefinition *definition);
void REALRegisterClassExtension(REALclassDefinition *definition);
void REALRegisterModule(REALmoduleDefinition *definition);
void REALRegisterMethod(REALmethodDefinition *definition);
void REALRegisterInterface(REALinterfaceDefinition *definition);
void REALRegisterControl(REALcontrol *definition);
void REALRegisterDBCursor(REALdbCursorDefinition *definition);
void REALRegisterDBEngine(REALdbEngineDefinition *definition);
// True inside a built application, false in the IDE.
bool REALinRuntime();

// Strings. A string the host returns carries one reference for the caller.
REALstring REALBuildString(const char *data, int32_t byteLength);
REALstring REALBuildStringWithEncoding(const char *data, int32_t byteLength, uint32_t encoding);
// A new string converted to the encoding; nil for nil.
REALstring REALConvertString(REALstring s, uint32_t encoding);
// The string's encoding code; 0xFFFF for nil.
uint32_t REALGetStringEncoding(REALstring s);
void REALSetStringEncoding(REALstring s, uint32_t encoding);
// A new string: a followed by b.
REALstring REALAddStrings(REALstring a, REALstring b);
// Converts into *out; false when the host cannot.
bool REALGetStringData(REALstring s, uint32_t encoding, REALstringData *out);
void REALDisposeStringData(REALstringData *data);
// The string's zero-terminated bytes (null for nil) and, if asked, their count.
const char *REALGetStringContents(REALstring s, size_t *byteCount);
void REALLockString(REALstring s);
void REALUnlockString(REALstring s);
REALtextData *REALGetTextData(RuntimeText t, const char *encodingName, bool zeroTerminate);
void REALDisposeTextData(REALtextData *data);

// Objects and properties.
REALobject REALnewInstance(const char *className);
REALclassRef REALGetClassRef(const char *className);
bool REALObjectIsA(REALobject o, REALclassRef c);
void REALLockObject(REALobject o);
void REALUnlockObject(REALobject o);
void *REALLoadObjectMethod(REALobject o, const char *declaration);
void *REALLoadFrameworkMethod(const char *declaration);
// Runs f(data); answers the exception raised inside (a reference for the
// caller) or nil. Without the host entry, calls f directly and answers nil.
REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data);
bool REALGetPropValueString(REALobject o, const char *name, REALstring *out);
bool REALGetPropValueInteger(REALobject o, const char *name, int64_t *out);
bool REALSetPropValueString(REALobject o, const char *name, REALstring value);
bool REALSetPropValueInteger(REALobject o, const char *name, int64_t value);
void REALRaiseException(REALobject exception);
void REALYieldToRB();

// Memory blocks and folder items.
void *REALMemoryBlockGetPtr(REALmemoryBlock m);
int64_t REALMemoryBlockGetSize(REALmemoryBlock m);
REALmemoryBlock REALPtrToMemoryBlock(void *address);
REALstring REALpathFromFolderItem(REALfolderItem f);

// Arrays: the entries of REALarrayEntries.h. A string or object a getter
// answers carries one reference for the caller.
ZKV_ARRAY_ENTRIES(ZKV_ARRAY_DECLARE_ENTRY, _)
ZKV_ARRAY_VALUE_ENTRIES(ZKV_ARRAY_DECLARE_VALUE_ENTRY, _)
