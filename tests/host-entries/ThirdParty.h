/* The records a third-party plug-in writes for itself, from the host's
 * published layouts (LP64), in plain C: what the tests' plug-ins register
 * without this library's glue. */
#ifndef ZKV_THIRD_PARTY_H
#define ZKV_THIRD_PARTY_H

#include <stddef.h>
#include <stdint.h>

typedef void (*REALproc)(void);
/* Strings, objects and arrays are all plain void pointers here, so the compiler does not notice
   when one is passed for another. */
typedef void *REALstring;
typedef void *REALobject;
typedef void *REALarray;
typedef int64_t RBInteger;
typedef int8_t RBBoolean;
typedef uint32_t RBColor;
typedef int64_t REALcurrency;

typedef struct { const char *mName, *mValue; } REALattribute;
typedef struct { const char *declaration; void *reserved1; uint32_t mFlags; size_t attributeCount; REALattribute *attributes; } REALconstant;
typedef struct { REALproc function, setterFunction; const char *declaration; uint32_t mFlags; size_t attributeCount; REALattribute *attributes; } REALmethodDefinition;
typedef struct {
  const char *group, *name, *type;
  uint32_t flags;
  REALproc getter, setter;
  /* With REAL_STANDARD_ACCESSOR as getter and setter, the plug-in puts the field's offset within
     its instance data here. */
  int32_t param;
  REALproc editor;
  size_t enumCount;
  const char **enumEntries;
  size_t attributeCount;
  REALattribute *attributes;
} REALproperty;
/* The plug-in leaves forSystemUse 0 in its initializer and later passes the field to
   GetEventInstance to name the event, so the record must stay in place after registration. */
typedef struct { const char *declaration; RBInteger forSystemUse; size_t attributeCount; REALattribute *attributes; } REALevent;
typedef struct { const char *name; REALproc implementation; } REALeventInstance;

typedef struct {
  uint32_t version;
  const char *name, *superName;
  size_t dataSize;
  /* Read after registration as the byte distance from an object's address to the plug-in's own
     data in it. */
  RBInteger forSystemUse;
  REALproc constructor, destructor;
  REALproperty *properties; size_t propertyCount;
  REALmethodDefinition *methods; size_t methodCount;
  REALevent *events; size_t eventCount;
  REALeventInstance *eventInstances; size_t eventInstanceCount;
  const char *interfaces;
  REALattribute *attributes; size_t attributeCount;
  REALconstant *constants; size_t constantCount;
  uint32_t mFlags;
  REALproperty *sharedProperties; size_t sharedPropertyCount;
  REALmethodDefinition *sharedMethods; size_t sharedMethodCount;
  void *delegates; size_t delegateCount;
  void *enums; size_t enumCount;
} REALclassDefinition;

/* The behaviour record: constructor and destructor first, 32 slots. */
typedef struct {
  void (*constructorFunction)(REALobject);
  void (*destructorFunction)(REALobject);
  REALproc others[30];
} REALcontrolBehaviour;

typedef struct {
  uint32_t version;
  const char *name;
  size_t dataSize;
  /* Five 4-byte fields run from offset 24 to 44; the compiler then pads to 48 so that the pointer
     after them is aligned. */
  uint32_t flags, toolbarPICT, toolbarDownPICT, defaultWidth, defaultHeight;
  REALproperty *properties; size_t propertyCount;
  REALmethodDefinition *methods; size_t methodCount;
  REALevent *events; size_t eventCount;
  REALcontrolBehaviour *behaviour;
  RBInteger forSystemUse;
  REALeventInstance *eventInstances; size_t eventInstanceCount;
  const char *interfaces;
  REALattribute *attributes; size_t attributeCount;
  REALconstant *constants; size_t constantCount;
  REALproperty *sharedProperties; size_t sharedPropertyCount;
  REALmethodDefinition *sharedMethods; size_t sharedMethodCount;
  void *delegates; size_t delegateCount;
  void *enums; size_t enumCount;
} REALcontrol;

/* Declared without contents: the records pass pointers to them, and the plug-in defines what they
   hold. */
struct dbDatabase;
struct dbCursor;
typedef struct {
  uint32_t version;
  unsigned char forSystemUse, flags1, flags2, flags3;
  void (*closeDatabase)(struct dbDatabase *);
  /* Slots the tests do not name, kept for their space: 16 bytes before them and 6 times 8 here put
     SelectSQL at 64. */
  REALproc slots1[6];
  void *(*SelectSQL)(struct dbDatabase *, REALstring, REALarray);
  REALproc slots2[16];
  void (*ExecuteSQL)(struct dbDatabase *, REALstring, REALarray);
  REALproc unused4;
} REALdbEngineDefinition;

typedef struct {
  uint32_t version;
  RBInteger forSystemUse;
  void (*closeCursor)(struct dbCursor *);
  int (*cursorColumnCount)(struct dbCursor *);
  REALproc cursorColumnName;
  int (*cursorRowCount)(struct dbCursor *);
  /* Twelve unnamed slots from offset 48 put CursorIsBOF at 144 and CursorIsEOF at 152. */
  REALproc slots1[12];
  RBBoolean (*CursorIsBOF)(struct dbCursor *);
  RBBoolean (*CursorIsEOF)(struct dbCursor *);
  void *dummy10;
} REALdbCursorDefinition;

/* Fails the build when a field is not at its published offset. A wrong slot count or field width
   earlier in a record shows up here, not as a call through the wrong pointer at run time. */
#define TP_AT(T, field, offset) _Static_assert(offsetof(T, field) == (offset), #T "." #field)
_Static_assert(sizeof(REALproperty) == 96, "REALproperty");
_Static_assert(sizeof(REALevent) == 32, "REALevent");
_Static_assert(sizeof(REALclassDefinition) == 232, "REALclassDefinition");
TP_AT(REALclassDefinition, mFlags, 160);
TP_AT(REALclassDefinition, enumCount, 224);
_Static_assert(sizeof(REALcontrolBehaviour) == 256, "REALcontrolBehaviour");
_Static_assert(sizeof(REALcontrol) == 232, "REALcontrol");
TP_AT(REALcontrol, behaviour, 96);
TP_AT(REALcontrol, forSystemUse, 104);
_Static_assert(sizeof(REALdbEngineDefinition) == 216, "REALdbEngineDefinition");
TP_AT(REALdbEngineDefinition, SelectSQL, 64);
TP_AT(REALdbEngineDefinition, ExecuteSQL, 200);
_Static_assert(sizeof(REALdbCursorDefinition) == 168, "REALdbCursorDefinition");
TP_AT(REALdbCursorDefinition, cursorRowCount, 40);
TP_AT(REALdbCursorDefinition, CursorIsEOF, 152);

/* A marker with all bits set, compared and not called: it asks the host to read and write the
   field itself at the offset in param. */
#define REAL_STANDARD_ACCESSOR ((REALproc)(intptr_t)-1)

#endif
