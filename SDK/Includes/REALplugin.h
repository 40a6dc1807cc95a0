// The host's plug-in records, handles, types and constants, with the names
// and kinds the host's SDK gives them and nothing else: a source that
// compiles against this header compiles against the SDK's own. The SDK
// functions are declared in rb_plugin.h, which includes this header; the
// library's own additions live in SDK/Project.
//
// Every layout here is the host's published one for LP64 (x86-64 and
// aarch64 alike); REALrecordLayouts.h pins each record field by field.
#pragma once

#include <cstddef>
#include <cstdint>

// The record version the records are written with. The library compiles
// the full layouts of version 15 and stamps the negotiated version into a
// record when it registers it.
#ifndef kCurrentREALControlVersion
#define kCurrentREALControlVersion 15
#endif
static_assert(kCurrentREALControlVersion == 15, "the records below are the layouts of version 15");
#define kCurrentREALDatabaseVersion 2
#define kDatabaseWithRowSetVersion 2

// ---------------------------------------------------------------------------
// Handles. Opaque, owned by the host, which alone defines the structs;
// nullptr is nil.

struct REALobjectStruct;
struct REALstringStruct;
struct REALclassRefStruct;
struct REALarrayStruct;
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

// A handler address as stored in a record.
typedef void (*REALproc)(void);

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

// Element type codes of REALCreateArray.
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
};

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

// Target and compatibility bits of methods, properties, classes, controls
// and modules.
#define REALTargetRuntimeOnly 0x2u
#define REALTargetAll 0x4u
#define REALTargetConsole 0x8u
#define REALTargetWeb 0x100u
#define REALTargetDesktop 0x200u
#define REALTargetIOS 0x400u
#define REALpropRuntimeOnly REALTargetRuntimeOnly
#define REALconsoleSafe REALTargetAll
#define REALconsoleOnly REALTargetConsole
#define REALwebOnly REALTargetWeb

// Scope bits of methods, properties, constants, structures and enums.
#define REALScopeGlobal 0x10u
#define REALScopePublic 0x20u
#define REALScopeProtected 0x40u
#define REALScopePrivate 0x80u

// Property flag: the control is redrawn when the property changes.
#define REALpropInvalidate 0x1u

// Control flags (REALcontrol.flags).
#define REALcontrolAcceptFocus 0x1u
#define REALcontrolFocusRing 0x2u
#define REALinvisibleControl 0x4u
#define REALopaqueControl 0x8u
#define REALenabledControl 0x10u
#define REALcontrolOwnsCursor 0x20u
#define REALcontrolIsHIViewCompatible 0x40u
#define REALdontTryHIViewize 0x80u
#define REALdontEraseBackground 0x100u
#define REALcontrolRequiresComposite 0x200u
#define REALcontrolHandlesKeyboardNavigation 0x400u
#define REALcontrolHandlesTabKey 0x800u
#define REALdesktopControl 0x1000u
#define REALxamlControl 0x2000u

// Control state-change bits (stateChangedFunction).
enum REALControlStateChangedBits : uint32_t {
  kActivationChanged = 1,
  kEnabledChanged = 2,
  kVisibilityChanged = 4,
  kBoundsChanged = 8,
  kThemeChanged = 16,
};

// Engine bits (REALdbEngineDefinition.flags1).
enum : unsigned char {
  dbEnginePrimaryKeySupported = 1,
  dbEngineAlterTableAddParens = 2,
  dbEngineDontUseBrackets = 4,
  dbEngineColumnDeleteSupported = 8,
  dbEngineColumnModificationSupported = 16,
  dbEngineColumnOptionsSupported = 32,
};

// Column operation codes (REALcolumnConstraints.columnOperation).
enum REALcolumnOperation : int32_t {
  rcOpEquals = 0,
  rcOpLessThan = 1,
  rcOpGreaterThan = 2,
  rcOpLessThanEqual = 3,
  rcOpGreaterThanEqual = 4,
  rcOpNotEqual = 5,
  rcOpLike = 6,
  rcOpNotLike = 7,
  rcOpIsNull = 8,
  rcOpIsNotNull = 9,
  rcOpAnd = 64,
  rcOpOr = 65,
};

// Getter or setter with all bits set: the host reads or writes the instance
// data at the property's parameter. A null handler is no implementation.
#define REALstandardGetter ((REALproc)(intptr_t)-1)
#define REALstandardSetter ((REALproc)(intptr_t)-1)
#define REALnoImplementation ((REALproc)nullptr)

// Encoding codes the host names.
enum : uint32_t {
  kREALTextEncodingUnknown = 0x0000FFFF,
  kREALTextEncodingASCII = 0x00000600,
  kREALTextEncodingUTF8 = 0x08000100,
  kREALTextEncodingUTF16 = 0x00000100,
  kREALTextEncodingUTF16BE = 0x10000100,
  kREALTextEncodingUTF16LE = 0x14000100,
  kREALTextEncodingUTF32 = 0x0C000100,
  kREALTextEncodingUTF32BE = 0x18000100,
  kREALTextEncodingUTF32LE = 0x1C000100,
};

// ---------------------------------------------------------------------------
// Definition records. Static, writable data of the library; the host keeps
// every record pointer it is given for the life of the process. Fields
// marked "since N" are read by the host only from a record stamped N or
// later; the library compiles them all.

typedef struct {
  const char *mName;
  const char *mValue;
} REALattribute;

typedef struct {
  const char *declaration;
  void *reserved1;  // null
  uint32_t mFlags;  // scope bits
  size_t attributeCount;
  REALattribute *attributes;
} REALconstant;

typedef struct {
  REALproc function;
  REALproc setterFunction;  // the assigning half, or null
  const char *declaration;
  uint32_t mFlags;
  size_t attributeCount;
  REALattribute *attributes;
} REALmethodDefinition;

typedef struct {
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
} REALproperty;

typedef struct {
  const char *declaration;
  RBInteger forSystemUse;  // the host's; the plug-in leaves it 0
  size_t attributeCount;
  REALattribute *attributes;
} REALevent;

typedef struct {
  const char *name;
  REALproc implementation;
} REALeventInstance;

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

typedef struct {
  uint32_t version;
  const char *name;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALattribute *attributes;
  size_t attributeCount;
} REALinterfaceDefinition;

// Classes and class extensions.
typedef struct {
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
} REALclassDefinition;

// Handlers of a desktop control; any may be null.
typedef struct {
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
} REALcontrolBehaviour;

typedef struct {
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
} REALmobileControlBehaviour;

// Desktop and mobile controls share one layout; only the behaviour record
// differs. The behaviour's first two handlers are the constructor and the
// destructor; the host writes the offset of the instance data into
// forSystemUse; toolbarPICT and toolbarDownPICT number palette pictures in
// the plug-in's resources. Fields 10 on: attributes; 11 on: the shared
// members, delegates and enums.
#define ZKV_CONTROL_FIELDS(Behaviour) \
  uint32_t version;                        \
  const char *name;                        \
  size_t dataSize;                         \
  uint32_t flags;                          \
  uint32_t toolbarPICT;                    \
  uint32_t toolbarDownPICT;                \
  uint32_t defaultWidth;                   \
  uint32_t defaultHeight;                  \
  REALproperty *properties;                \
  size_t propertyCount;                    \
  REALmethodDefinition *methods;           \
  size_t methodCount;                      \
  REALevent *events;                       \
  size_t eventCount;                       \
  Behaviour *behaviour;                    \
  RBInteger forSystemUse;                  \
  REALeventInstance *eventInstances;       \
  size_t eventInstanceCount;               \
  const char *interfaces;                  \
  REALattribute *attributes;               \
  size_t attributeCount;                   \
  REALconstant *constants;                 \
  size_t constantCount;                    \
  REALproperty *sharedProperties;          \
  size_t sharedPropertyCount;              \
  REALmethodDefinition *sharedMethods;     \
  size_t sharedMethodCount;                \
  REALdelegate *delegates;                 \
  size_t delegateCount;                    \
  REALenum *enums;                         \
  size_t enumCount;                       
typedef struct {
  ZKV_CONTROL_FIELDS(REALcontrolBehaviour)
} REALcontrol;
typedef struct {
  ZKV_CONTROL_FIELDS(REALmobileControlBehaviour)
} REALmobileControl;
#undef ZKV_CONTROL_FIELDS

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

typedef struct {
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
} REALdbEngineDefinition;

typedef struct {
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
} REALdbCursorDefinition;

typedef struct {
  uint32_t version;
  RBInteger forSystemUse;
  REALproc closeTable;
  REALproc tableCursor;
} REALdbTableDefinition;

typedef struct {
  uint32_t mVersion;
  const char *mConnectionType;
  REALdbEngineDefinition *mDBEngine;
  void *(*Connect)(const char *connectionData, const size_t dataLength);
  void (*Disconnect)(void *db);
  const char *(*GetLastError)(void *db);
} REALDatabaseConnectionDefinition;

typedef struct {
  short year;
  short month;
  short day;
} dbDate;

typedef struct {
  short hour;
  short minute;
  short second;
} dbTime;

typedef struct {
  short year;
  short month;
  short day;
  short hour;
  short minute;
  short second;
} dbTimeStamp;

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
typedef struct {
  const void *data;
  size_t size;
  const char *encoding;  // the name of the data's encoding
} REALtextData;
