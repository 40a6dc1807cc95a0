// The contract with the host that loads this library: handles, definition
// records, constants and the SDK functions through which every host service
// is reached. Only SDK/ knows how those services are found.
//
// Every layout here is the host's published one for LP64 (x86-64 and
// aarch64 alike); REALrecordLayouts.h pins each record field by field.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Handles. Opaque, owned by the host; nullptr is nil. The empty structs only
// give the handles distinct types.

struct REALobjectStruct {};
struct REALstringStruct {};
struct REALclassRefStruct {};
struct REALarrayStruct {};
struct REALdbDatabaseStruct;
struct REALdbCursorStruct;
struct RuntimeText;

typedef REALstringStruct *REALstring;
typedef REALobjectStruct *REALobject;
typedef REALclassRefStruct *REALclassRef;
// Arrays are not typed as objects; the untyped entries take REALarray,
// void * or REALobject as each does.
typedef REALarrayStruct *REALarray;
// The Text handle: not an object, it has lock entries of its own.
typedef const RuntimeText *REALtext;
typedef REALdbDatabaseStruct *REALdbDatabase;
typedef REALdbCursorStruct *REALdbCursor;

// Framework objects are plain objects to the host.
typedef REALobject REALfolderItem;
typedef REALobject REALmemoryBlock;
typedef REALobject REALcontrolInstance;
typedef REALobject REALwindow;
typedef REALobject REALgraphics;
typedef REALobject REALpicture;

// A database plug-in's own state, never defined by the host.
struct dbDatabase;
struct dbCursor;
struct dbTable;

// An array is an object to the host: locked, unlocked and read by the
// untyped entries as one.
inline REALobject AsObject(REALarray a) { return reinterpret_cast<REALobject>(a); }

// A handler address as stored in a record.
typedef void (*REALproc)(void);

// The library's element objects of the object-like arrays.
struct _REALdictionary : REALobjectStruct {};
struct _REALdate : REALobjectStruct {};
struct _REALdateTime : REALobjectStruct {};
typedef _REALdictionary *REALdictionary;
typedef _REALdate *REALdate;
typedef _REALdateTime *REALdateTime;

// The library's typed array handles, each convertible to REALarray.
#include "REALarrayEntries.h"
#define ZKV_ARRAY_HANDLE(Unused, T)                  \
  struct _REALarray##T : REALarrayStruct {}; \
  typedef _REALarray##T *REALarray##T;
ZKV_ARRAY_HANDLE_TYPES(ZKV_ARRAY_HANDLE, _)
#undef ZKV_ARRAY_HANDLE

// ---------------------------------------------------------------------------
// Scalar types.

typedef int64_t RBInteger;
typedef uint64_t RBUInteger;
typedef int64_t RBInt64;
typedef uint64_t RBUInt64;
// The one-byte Boolean of host entries; 0 false, anything else true.
typedef int8_t RBBoolean;
typedef uint32_t RBColor;
// Currency: the value times 10000.
typedef int64_t REALcurrency;
typedef unsigned long REALDBConnectionDialogRef;

struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

// Element type codes of REALCreateArray; the short names are the library's.
enum REALArrayType : int32_t {
  kTypeSInt32 = 0,
  kTypeFloat32 = 1,
  kTypeFloat64 = 2,
  kTypeString = 3,
  kTypeObject = 4,
  kTypeUInt8 = 5,
  kTypeSInt8 = 6,
  kTypeUInt16 = 7,
  kTypeSInt16 = 8,
  kTypeUInt32 = 9,
  kTypeUInt64 = 10,
  kTypeSInt64 = 11,
  kTypeInteger = 11,
  kTypeStructure = 12,
  kTypePtr = 13,
  kTypeColor = 14,
  kTypeCurrency = 15,
  kTypeBoolean = 16,
  kTypeText = 17,

  kTypeInt32 = kTypeSInt32,
  kTypeSingle = kTypeFloat32,
  kTypeDouble = kTypeFloat64,
  kTypeInt8 = kTypeSInt8,
  kTypeInt16 = kTypeSInt16,
  kTypeInt64 = kTypeSInt64,
};
typedef REALArrayType REALarrayElementType;

// Database field types.
enum dbFieldType : int32_t {
  dbTypeNull = 0,
  dbTypeByte = 1,
  dbTypeUInt8 = 1,
  dbTypeShort = 2,
  dbTypeInt16 = 2,
  dbTypeLong = 3,
  dbTypeChar = 4,
  dbTypeText = 5,
  dbTypeFloat = 6,
  dbTypeDouble = 7,
  dbTypeDate = 8,
  dbTypeTime = 9,
  dbTypeTimeStamp = 10,
  dbTypeCurrency = 11,
  dbTypeBoolean = 12,
  dbTypeDecimal = 13,
  dbTypeBinary = 14,
  dbTypeLongText = 15,
  dbTypeLongBinary = 16,
  dbTypeMacPICT = 17,
  dbTypeREALstring = 18,
  dbTypeInt64 = 19,
  dbTypeUInt64 = 20,
  dbTypeInt8 = 21,
  dbTypeUInt16 = 22,
  dbTypeInt32 = 23,
  dbTypeUInt32 = 24,
  dbTypeUnknown = 255,
};

// ---------------------------------------------------------------------------
// Constants.

// The record version every definition is written with; start-up replaces it
// by the negotiated one when a record is registered.
constexpr uint32_t kCurrentREALControlVersion = 15;
constexpr uint32_t kCurrentREALDatabaseVersion = 2;
constexpr uint32_t kDatabaseWithRowSetVersion = 2;

// Target and compatibility bits of methods, properties, classes, controls
// and modules.
constexpr uint32_t REALTargetRuntimeOnly = 0x2;
constexpr uint32_t REALTargetAll = 0x4;
constexpr uint32_t REALTargetConsole = 0x8;
constexpr uint32_t REALTargetWeb = 0x100;
constexpr uint32_t REALTargetDesktop = 0x200;
constexpr uint32_t REALTargetIOS = 0x400;
constexpr uint32_t REALpropRuntimeOnly = REALTargetRuntimeOnly;
constexpr uint32_t REALconsoleSafe = REALTargetAll;
constexpr uint32_t REALconsoleOnly = REALTargetConsole;
constexpr uint32_t REALwebOnly = REALTargetWeb;
// The library's name for the desktop target group (desktop, web and
// console, 0x308), which hosts before kHostDesktopGroup do not know.
constexpr uint32_t REALTargetDesktopGroup = REALTargetDesktop | REALTargetWeb | REALTargetConsole;

// Scope bits of methods, properties, constants, structures and enums.
constexpr uint32_t REALScopeGlobal = 0x10;
constexpr uint32_t REALScopePublic = 0x20;
constexpr uint32_t REALScopeProtected = 0x40;
constexpr uint32_t REALScopePrivate = 0x80;

// Property flag: the control is redrawn when the property changes.
constexpr uint32_t REALpropInvalidate = 0x1;

// Control flags (REALcontrol.flags).
constexpr uint32_t REALcontrolAcceptFocus = 0x1;
constexpr uint32_t REALcontrolFocusRing = 0x2;
constexpr uint32_t REALinvisibleControl = 0x4;
constexpr uint32_t REALopaqueControl = 0x8;
constexpr uint32_t REALenabledControl = 0x10;
constexpr uint32_t REALcontrolOwnsCursor = 0x20;
constexpr uint32_t REALcontrolIsHIViewCompatible = 0x40;
constexpr uint32_t REALdontTryHIViewize = 0x80;
constexpr uint32_t REALdontEraseBackground = 0x100;
constexpr uint32_t REALcontrolRequiresComposite = 0x200;
constexpr uint32_t REALcontrolHandlesKeyboardNavigation = 0x400;
constexpr uint32_t REALcontrolHandlesTabKey = 0x800;
constexpr uint32_t REALdesktopControl = 0x1000;
constexpr uint32_t REALxamlControl = 0x2000;

// Control state-change bits (stateChangedFunction).
constexpr uint32_t kActivationChanged = 1;
constexpr uint32_t kEnabledChanged = 2;
constexpr uint32_t kVisibilityChanged = 4;
constexpr uint32_t kBoundsChanged = 8;
constexpr uint32_t kThemeChanged = 16;

// Engine bits (REALdbEngineDefinition.flags1).
constexpr unsigned char dbEnginePrimaryKeySupported = 1;
constexpr unsigned char dbEngineAlterTableAddParens = 2;
constexpr unsigned char dbEngineDontUseBrackets = 4;
constexpr unsigned char dbEngineColumnDeleteSupported = 8;
constexpr unsigned char dbEngineColumnModificationSupported = 16;
constexpr unsigned char dbEngineColumnOptionsSupported = 32;

// Column operation codes (REALcolumnConstraints.columnOperation).
constexpr int32_t rcOpEquals = 0;
constexpr int32_t rcOpLessThan = 1;
constexpr int32_t rcOpGreaterThan = 2;
constexpr int32_t rcOpLessThanEqual = 3;
constexpr int32_t rcOpGreaterThanEqual = 4;
constexpr int32_t rcOpNotEqual = 5;
constexpr int32_t rcOpLike = 6;
constexpr int32_t rcOpNotLike = 7;
constexpr int32_t rcOpIsNull = 8;
constexpr int32_t rcOpIsNotNull = 9;
constexpr int32_t rcOpAnd = 64;
constexpr int32_t rcOpOr = 65;

// Getter or setter with all bits set: the host reads or writes the instance
// data at the property's parameter. A null handler is no implementation.
inline REALproc REALstandardAccessor() { return reinterpret_cast<REALproc>(static_cast<intptr_t>(-1)); }
inline bool IsStandardAccessor(REALproc p) { return reinterpret_cast<intptr_t>(p) == -1; }
constexpr REALproc REALnoImplementation = nullptr;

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

// ---------------------------------------------------------------------------
// Definition records. Static, writable data of the library; the host keeps
// every record pointer it is given for the life of the process. Fields
// marked "since N" are read by the host only from a record stamped N or
// later; the library compiles them all.

struct REALattribute {
  const char *mName;
  const char *mValue;
};

struct REALconstant {
  const char *declaration;
  void *reserved1;  // null
  uint32_t mFlags;  // scope bits
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALmethodDefinition {
  REALproc function;
  REALproc setterFunction;  // the assigning half, or null
  const char *declaration;
  uint32_t mFlags;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALproperty {
  const char *group;
  const char *name;
  const char *type;
  uint32_t flags;
  REALproc getter;
  REALproc setter;  // null: read-only
  int32_t param;    // standard accessors: the field's offset in the instance data
  REALproc editor;
  size_t enumCount;
  const char **enumEntries;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALevent {
  const char *declaration;
  RBInteger forSystemUse;  // the host's; the plug-in leaves it 0
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALeventInstance {
  const char *name;
  REALproc implementation;
};

struct REALdelegate {
  const char *declaration;
  uint32_t mFlags;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALstructure {
  const char *name;
  uint32_t mFlags;
  const char **fields;
  size_t numFields;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALenum {
  const char *name;
  const char *type;  // an integer type; blank is Integer
  uint32_t mFlags;
  const char **fields;
  size_t numFields;
  size_t attributeCount;
  REALattribute *attributes;
};

struct REALinterfaceDefinition {
  uint32_t version;
  const char *name;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALattribute *attributes;
  size_t attributeCount;
};

// Classes and class extensions.
struct REALclassDefinition {
  uint32_t version;
  const char *name;
  const char *superName;
  size_t dataSize;
  RBInteger forSystemUse;  // the host writes the offset of the instance data
  REALproc constructor;    // void (REALobject): sets up the instance data
  REALproc destructor;     // void (REALobject): tears it down
  REALproperty *properties;
  size_t propertyCount;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALevent *events;
  size_t eventCount;
  REALeventInstance *eventInstances;
  size_t eventInstanceCount;
  const char *interfaces;  // comma-separated interface names, or null
  REALattribute *attributes;  // since 10
  size_t attributeCount;      // since 10
  REALconstant *constants;
  size_t constantCount;
  uint32_t mFlags;
  REALproperty *sharedProperties;
  size_t sharedPropertyCount;
  REALmethodDefinition *sharedMethods;
  size_t sharedMethodCount;
  REALdelegate *delegates;  // since 11
  size_t delegateCount;     // since 11
  REALenum *enums;          // since 11
  size_t enumCount;         // since 11
};

struct REALcontrol;
struct REALmobileControl;

struct REALmoduleDefinition {
  uint32_t version;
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
  REALdelegate *delegates;  // since 11
  size_t delegateCount;     // since 11
  REALclassDefinition **classes;         // since 13
  size_t classesCount;                   // since 13
  REALinterfaceDefinition *interfaces;   // since 13
  size_t interfaceCount;                 // since 13
  REALmoduleDefinition **modules;        // since 13
  size_t moduleCount;                    // since 13
  REALcontrol **controls;                // since 13
  size_t controlCount;                   // since 13
  uint32_t flags;                        // since 14
  REALmobileControl **mobileControls;    // since 15
  size_t mobileControlCount;             // since 15
};

// Handlers of a desktop control; any may be null.
struct REALcontrolBehaviour {
  void (*constructorFunction)(REALcontrolInstance);
  void (*destructorFunction)(REALcontrolInstance);
  void (*redrawFunction)(REALcontrolInstance, REALobject context);
  RBBoolean (*clickFunction)(REALcontrolInstance, int x, int y, int modifiers);
  void (*mouseDragFunction)(REALcontrolInstance, int x, int y);
  void (*mouseUpFunction)(REALcontrolInstance, int x, int y);
  void (*gainedFocusFunction)(REALcontrolInstance);
  void (*lostFocusFunction)(REALcontrolInstance);
  RBBoolean (*keyDownFunction)(REALcontrolInstance, int charCode, int keyCode, int modifiers);
  void (*openFunction)(REALcontrolInstance);
  void (*closeFunction)(REALcontrolInstance);
  void (*backgroundIdleFunction)(REALcontrolInstance);
  void (*drawOffscreenFunction)(REALcontrolInstance, REALobject context);
  void (*setSpecialBackground)(REALcontrolInstance);
  void (*constantChanging)(REALcontrolInstance, REALstring);
  void (*droppedNewInstance)(REALcontrolInstance);
  void (*mouseEnterFunction)(REALcontrolInstance);
  void (*mouseExitFunction)(REALcontrolInstance);
  void (*mouseMoveFunction)(REALcontrolInstance, int x, int y);
  void (*stateChangedFunction)(REALcontrolInstance, uint32_t changedField);
  void (*actionEventFunction)(REALcontrolInstance, uint32_t reserved);
  void *(*controlHandleGetter)(REALcontrolInstance);
  RBBoolean (*mouseWheelFunction)(REALcontrolInstance, int x, int y, int delta);
  void (*enableMenuItemsFunction)(REALcontrolInstance);
  RBBoolean (*menuItemActionFunction)(REALcontrolInstance, REALobject menuitem);
  RBBoolean (*controlAcceptFocus)(REALcontrolInstance);
  RBBoolean (*keyUpFunction)(REALcontrolInstance, int charCode, int keyCode, int modifiers);
  void (*redrawWithRectsFunction)(REALcontrolInstance, REALobject context, const Rect *dirtyRects, int dirtyRectCount);
  RBBoolean (*unfilteredKeyDownFunction)(REALcontrolInstance, int keyCode, int modifiers);
  void (*scaleFactorChangedFunction)(REALcontrolInstance, double newScaleFactor);
  void *reserved2;
  void *reserved3;
};

struct REALmobileControlBehaviour {
  void (*constructorFunction)(REALcontrolInstance);
  void (*destructorFunction)(REALcontrolInstance);
  void *(*controlHandleGetter)(REALcontrolInstance);
  void (*redrawFunction)(REALcontrolInstance, REALobject context);
  RBBoolean (*pointerDownFunction)(REALcontrolInstance, REALobject position, REALobject pointerInfoArray);
  RBBoolean (*pointerUpFunction)(REALcontrolInstance, REALobject position, REALobject pointerInfoArray);
  RBBoolean (*pointerDragFunction)(REALcontrolInstance, REALobject position, REALobject pointerInfoArray);
  void *reserved1;
  void *reserved2;
  void *reserved3;
  void *reserved4;
  void *reserved5;
  void *reserved6;
  void *reserved7;
  void *reserved8;
  void *reserved9;
  void *reserved10;
};

// Desktop and mobile controls share one layout; only the behaviour record
// differs.
template <typename Behaviour>
struct REALcontrolRecord {
  uint32_t version;
  const char *name;
  size_t dataSize;
  uint32_t flags;
  uint32_t toolbarPICT;      // palette picture numbers in the plug-in's resources
  uint32_t toolbarDownPICT;
  uint32_t defaultWidth;
  uint32_t defaultHeight;
  REALproperty *properties;
  size_t propertyCount;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALevent *events;
  size_t eventCount;
  Behaviour *behaviour;     // the constructor and destructor are its first two handlers
  RBInteger forSystemUse;   // the host writes the offset of the instance data
  REALeventInstance *eventInstances;
  size_t eventInstanceCount;
  const char *interfaces;
  REALattribute *attributes;  // since 10
  size_t attributeCount;      // since 10
  REALconstant *constants;
  size_t constantCount;
  REALproperty *sharedProperties;      // since 11
  size_t sharedPropertyCount;          // since 11
  REALmethodDefinition *sharedMethods; // since 11
  size_t sharedMethodCount;            // since 11
  REALdelegate *delegates;  // since 11
  size_t delegateCount;     // since 11
  REALenum *enums;          // since 11
  size_t enumCount;         // since 11
};
struct REALcontrol : REALcontrolRecord<REALcontrolBehaviour> {};
struct REALmobileControl : REALcontrolRecord<REALmobileControlBehaviour> {};

// --- Database plug-ins ---

struct REALnewColumn {
  REALnewColumn *nextColumn;
  REALstring columnName;
  RBInteger columnType;  // a dbFieldType
  RBInteger bAllowNULL;
  REALstring columnTypeString;
};

struct REALcolumnValue {
  REALcolumnValue *nextColumn;
  REALstring columnName;
  REALstring columnValue;
  int32_t columnType;
};

struct REALfieldUpdate {
  REALfieldUpdate *next;
  char *tableField;
  uint32_t tableFieldLen;
  char *recordKey;
  uint32_t recordKeyLen;
  REALstring value;
};

struct REALcursorUpdate {
  REALcursorUpdate *next;
  int32_t fieldIndex;
  REALstring columnValue;
  dbFieldType type;  // since 11
};

struct REALcolumnConstraints {
  REALcolumnConstraints *left;
  REALcolumnConstraints *right;
  int32_t columnOperation;
  int32_t columnComparison;
  REALstring column;
  REALstring value;
};

struct REALgetColumn {
  REALgetColumn *next;
  REALstring column;
};

struct REALdbEngineDefinition {
  uint32_t version;
  unsigned char forSystemUse;
  unsigned char flags1;  // engine bits
  unsigned char flags2;
  unsigned char flags3;
  void (*closeDatabase)(dbDatabase *);
  REALdbCursor (*getTableSchemaCursor)(dbDatabase *);
  REALdbCursor (*getFieldSchemaCursor)(dbDatabase *, REALstring);
  REALdbCursor (*directSQLSelect)(dbDatabase *, REALstring selectString);
  void (*directSQLExecute)(dbDatabase *, REALstring executeString);
  void (*createTable)(dbDatabase *, REALstring name, REALnewColumn *columns, unsigned char *primaryKey,
                      int primaryKeyCount);
  void (*addTableRecord)(dbDatabase *, REALstring tableName, REALcolumnValue *values);
  REALdbCursor (*SelectSQL)(dbDatabase *, REALstring sql, REALarray params);
  void (*updateFields)(dbDatabase *, REALfieldUpdate *fields);
  void (*addTableColumn)(dbDatabase *, REALstring, REALnewColumn *);
  REALdbCursor (*getDatabaseIndexes)(dbDatabase *, REALstring table);
  long (*getLastErrorCode)(dbDatabase *);
  REALstring (*getLastErrorString)(dbDatabase *);
  void (*commit)(dbDatabase *);
  void (*rollback)(dbDatabase *);
  void (*BeginTransaction)(dbDatabase *);
  void (*getSupportedTypes)(int32_t **dataTypes, char **dataNames, size_t *count);
  void (*dropTable)(dbDatabase *, REALstring tableName);
  void (*dropColumn)(dbDatabase *, REALstring tableName, REALstring columnName);
  void (*alterTableName)(dbDatabase *, REALstring oldTableName, REALstring newTableName);
  void (*alterColumnName)(dbDatabase *, REALstring tableName, REALstring oldColumnName, REALstring newColumnName);
  void (*alterColumnType)(dbDatabase *, REALstring tableName, REALstring columnName, REALstring oldType,
                          REALstring newType);
  void (*alterColumnConstraint)(dbDatabase *, REALstring tableName, REALstring columnName,
                                REALstring whichConstraint, REALstring oldConstraint, REALstring newConstraint);
  REALobject (*PrepareStatement)(dbDatabase *, REALstring statement);
  void (*ExecuteSQL)(dbDatabase *, REALstring sql, REALarray params);
  REALproc unused4;
};

struct REALdbCursorDefinition {
  uint32_t version;
  RBInteger forSystemUse;
  void (*closeCursor)(dbCursor *);
  int (*cursorColumnCount)(dbCursor *);
  REALstring (*cursorColumnName)(dbCursor *, int column);
  int (*cursorRowCount)(dbCursor *);
  void (*cursorColumnValue)(dbCursor *, int column, void **value, unsigned char *type, int *length);
  void (*cursorReleaseValue)(dbCursor *);
  RBBoolean (*cursorNextRow)(dbCursor *);
  void (*cursorDelete)(dbCursor *);
  void (*cursorDeleteAll)(dbCursor *);
  RBBoolean (*cursorFieldKey)(dbCursor *, int, void **, int *, void **, int *);
  void (*cursorUpdate)(dbCursor *, REALcursorUpdate *fields);
  void (*cursorEdit)(dbCursor *);
  void (*cursorPrevRow)(dbCursor *);
  void (*cursorFirstRow)(dbCursor *);
  void (*cursorLastRow)(dbCursor *);
  int (*cursorColumnType)(dbCursor *, int index);
  RBBoolean (*CursorIsBOF)(dbCursor *);
  RBBoolean (*CursorIsEOF)(dbCursor *);
  void *dummy10;
};

struct REALdbTableDefinition {
  uint32_t version;
  RBInteger forSystemUse;
  REALproc closeTable;
  REALproc tableCursor;
};

struct REALDatabaseConnectionDefinition {
  uint32_t mVersion;
  const char *mConnectionType;
  REALdbEngineDefinition *mDBEngine;
  void *(*Connect)(const char *connectionData, const size_t dataLength);
  void (*Disconnect)(void *db);
  const char *(*GetLastError)(void *db);
};

struct dbDate {
  short year;
  short month;
  short day;
};

struct dbTime {
  short hour;
  short minute;
  short second;
};

struct dbTimeStamp {
  short year;
  short month;
  short day;
  short hour;
  short minute;
  short second;
};

// --- Data the host hands out ---

// Bytes of a string converted by the host; given back with
// REALDisposeStringData. Storage for it must be the whole record.
struct REALstringData {
  const void *data;
  size_t length;  // bytes, terminator not counted
  uint32_t encoding;
  const void *private1;  // the host's
  uint32_t private2;     // the host's
};

// Bytes of a Text value; given back with REALDisposeTextData. Not
// necessarily zero-terminated: size counts the bytes.
struct REALtextData {
  const void *data;
  size_t size;
  const char *encoding;  // the name of the data's encoding
};

// The record version that introduced the fields marked "since" above: a
// host reads them only from a record stamped with it or later.
constexpr uint32_t kRecordAttributesSince = 10;
constexpr uint32_t kRecordDelegatesSince = 11;  // and the enums
constexpr uint32_t kRecordControlSharedMembersSince = 11;
constexpr uint32_t kRecordNestedMembersSince = 13;  // a module's classes, interfaces, modules, controls

#include "REALrecordLayouts.h"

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

#include "REALhostVersions.h"

// The host version, e.g. 2019.02; 0.0 when the host does not tell it.
double REALHostVersion();
// The record version (9 to 13) stamped into registered records; 15 before start-up.
int32_t REALRecordVersion();

// ---------------------------------------------------------------------------
// SDK functions. Each finds its host entry on first use and calls it; without
// the entry it does nothing and answers 0, false or nil. The list of them,
// with the host entry each reaches, is REALhostEntries.h.

#include "REALhostEntries.h"

ZKV_FORWARDED_ENTRIES(ZKV_DECLARE_FORWARDED_ENTRY, _)
ZKV_ARRAY_VALUE_ENTRIES(ZKV_DECLARE_ARRAY_VALUE_ENTRY, _)

// The string's zero-terminated bytes (null for nil) and, if asked, their
// count: "StringGetCString" for the bytes, the framework's LenB for the count.
void *REALGetStringContents(REALstring s, size_t *byteCount);
// A global framework method by exact declaration, or null.
void *REALLoadFrameworkMethod(const char *declaration);
// Runs f(data); answers the exception raised inside (a reference for the
// caller) or nil. Without the host entry, calls f directly and answers nil.
REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data);

#include "REALframeworkMethods.h"
