/* The definition records a plug-in hands to the host, in plain C, written
   from the host interface page (section 5) for test plug-ins that use no
   glue: every offset and size is asserted below. LP64 (x86-64, AArch64). */
#ifndef ZKV_TEST_HOST_RECORDS_H
#define ZKV_TEST_HOST_RECORDS_H

#include <stddef.h>
#include <stdint.h>

/* These records are the tables through which a plain C plug-in describes itself to the host, which
   finds each field by its byte offset. A plug-in passes a class, module or control record to a
   registration function, and that record points to arrays of methods, properties and other
   entries, with a count for each array. Functions are stored as the untyped REALproc, so the
   compiler cannot compare a function with the declaration text beside it. The assertions at the
   end stop the build when an edit moves a checked field. */
typedef void (*REALproc)(void);
typedef void *REALstring;
typedef void *REALobject;

typedef struct {
  const char *mName;
  const char *mValue;
} REALattribute;

typedef struct {
  const char *declaration;
  void *reserved1;
  /* Four bytes of padding follow: this field covers 16 to 19 and attributeCount starts at 24. The
     version field of the class, module and control records has the same gap after it. */
  uint32_t mFlags;
  size_t attributeCount;
  REALattribute *attributes;
} REALconstant;

typedef struct {
  /* An instance method receives the object before its declared arguments; shared and module
     methods receive the declared arguments alone. */
  REALproc function;
  REALproc setterFunction;
  const char *declaration;
  uint32_t mFlags;
  /* The count precedes the pointer here, but follows it in the class, module, control and
     interface records. Positional initialisers depend on this order. */
  size_t attributeCount;
  REALattribute *attributes;
} REALmethodDefinition;

typedef struct {
  const char *group;
  const char *name;
  const char *type;
  uint32_t flags;
  REALproc getter;
  REALproc setter;
  /* With the standard accessor this is the byte offset of the value within the instance data, such
     as 8 for a string stored after one int64_t. */
  int32_t param;
  REALproc editor;
  size_t enumCount;
  const char **enumEntries;
  size_t attributeCount;
  REALattribute *attributes;
} REALproperty;

typedef struct {
  const char *declaration;
  int64_t forSystemUse;
  size_t attributeCount;
  REALattribute *attributes;
} REALevent;

typedef struct {
  /* The stamp tells how long the record is. Version 10 ends at 200 bytes, just after
     sharedMethodCount (192 + 8); delegates and enums belong to version 11 and later, so existing
     fields must keep their places. */
  uint32_t version;
  const char *name;
  const char *superName;
  size_t dataSize;
  /* Left zero by the plug-in. ShapesPlugin.c adds it to an object pointer to find the instance
     data, so the record must stay writable and alive while methods can run. */
  int64_t forSystemUse;
  REALproc constructor;
  REALproc destructor;
  REALproperty *properties;
  size_t propertyCount;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALevent *events;
  size_t eventCount;
  void *eventInstances;
  size_t eventInstanceCount;
  const char *interfaces;
  REALattribute *attributes;
  size_t attributeCount;
  REALconstant *constants;
  size_t constantCount;
  uint32_t mFlags;
  REALproperty *sharedProperties;
  size_t sharedPropertyCount;
  REALmethodDefinition *sharedMethods;
  size_t sharedMethodCount;
  void *delegates;
  size_t delegateCount;
  void *enums;
  size_t enumCount;
} REALclassDefinition;

/* The length grows with the stamp: 112 bytes up to attributeCount for version 10, 128 with
   delegates for 11 and 12, 192 up to controlCount for 13, 200 with flags and its padding for 14,
   and 216 for 15. */
typedef struct {
  uint32_t version;
  const char *name;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALconstant *constants;
  size_t constantCount;
  REALproperty *properties;
  size_t propertyCount;
  void *structures;
  size_t structureCount;
  void *enums;
  size_t enumCount;
  REALattribute *attributes;
  size_t attributeCount;
  void *delegates;
  size_t delegateCount;
  void *classes;
  size_t classesCount;
  void *interfaces;
  size_t interfaceCount;
  void *modules;
  size_t moduleCount;
  void *controls;
  size_t controlCount;
  uint32_t flags;
  void *mobileControls;
  size_t mobileControlCount;
} REALmoduleDefinition;

typedef struct {
  uint32_t version;
  const char *name;
  size_t dataSize;
  /* Five 4-byte fields run from 24 to 43 without gaps; four bytes of padding then bring properties
     to 48. A version 10 record ends at 168, before sharedProperties. */
  uint32_t flags;
  uint32_t toolbarPICT;
  uint32_t toolbarDownPICT;
  uint32_t defaultWidth;
  uint32_t defaultHeight;
  REALproperty *properties;
  size_t propertyCount;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALevent *events;
  size_t eventCount;
  void *behaviour;
  int64_t forSystemUse;
  void *eventInstances;
  size_t eventInstanceCount;
  const char *interfaces;
  REALattribute *attributes;
  size_t attributeCount;
  REALconstant *constants;
  size_t constantCount;
  REALproperty *sharedProperties;
  size_t sharedPropertyCount;
  REALmethodDefinition *sharedMethods;
  size_t sharedMethodCount;
  void *delegates;
  size_t delegateCount;
  void *enums;
  size_t enumCount;
} REALcontrol;

/* The lists of classes, controls and modules; their record fields are
   void * above, so that a plug-in points them at these. */
typedef struct {
  const char *name;
  REALproc implementation;
} REALeventInstance;

typedef struct {
  const char *declaration;
  uint32_t mFlags;
  size_t attributeCount;
  REALattribute *attributes;
} REALdelegate;

typedef struct {
  const char *name;
  uint32_t mFlags;
  const char **fields;
  /* Counts the strings in fields, not bytes. The record holds no total size, so the layout has to
     be derived from the field declarations. */
  size_t numFields;
  size_t attributeCount;
  REALattribute *attributes;
} REALstructure;

typedef struct {
  const char *name;
  const char *type;
  uint32_t mFlags;
  const char **fields;
  size_t numFields;
  size_t attributeCount;
  REALattribute *attributes;
} REALenum;

typedef struct {
  uint32_t version;
  const char *name;
  REALmethodDefinition *methods;
  size_t methodCount;
  REALattribute *attributes;
  size_t attributeCount;
} REALinterfaceDefinition;

/* Handlers of the database records, by their slot (the page types each). */
typedef struct {
  uint32_t version;
  unsigned char forSystemUse;
  unsigned char flags1;
  unsigned char flags2;
  unsigned char flags3;
  REALproc handlers[26]; /* closeDatabase at 8 ... unused4 at 208 */
} REALdbEngineDefinition;

typedef struct {
  uint32_t version;
  int64_t forSystemUse;
  /* Slot i lies at 16 + 8 * i, so the last, index 18, is at 160. The engine record's slots start
     at 8 instead. */
  REALproc handlers[19]; /* closeCursor at 16 ... dummy10 at 160 */
} REALdbCursorDefinition;

/* The message joins type and field, as in "REALconstant.mFlags", so a failed build names what
   moved. With 4-byte pointers these checks fail. */
#define ZKV_AT(T, field, offset) _Static_assert(offsetof(T, field) == (offset), #T "." #field)
#define ZKV_SIZE(T, size) _Static_assert(sizeof(T) == (size), "size of " #T)

ZKV_SIZE(REALattribute, 16);
ZKV_AT(REALconstant, mFlags, 16);
ZKV_AT(REALconstant, attributes, 32);
ZKV_SIZE(REALconstant, 40);
ZKV_AT(REALmethodDefinition, declaration, 16);
ZKV_AT(REALmethodDefinition, mFlags, 24);
ZKV_AT(REALmethodDefinition, attributes, 40);
ZKV_SIZE(REALmethodDefinition, 48);
ZKV_AT(REALproperty, flags, 24);
ZKV_AT(REALproperty, getter, 32);
ZKV_AT(REALproperty, param, 48);
ZKV_AT(REALproperty, editor, 56);
ZKV_AT(REALproperty, attributes, 88);
ZKV_SIZE(REALproperty, 96);
ZKV_AT(REALevent, attributes, 24);
ZKV_SIZE(REALevent, 32);
ZKV_AT(REALclassDefinition, forSystemUse, 32);
ZKV_AT(REALclassDefinition, interfaces, 120);
ZKV_AT(REALclassDefinition, attributes, 128);
ZKV_AT(REALclassDefinition, constants, 144);
ZKV_AT(REALclassDefinition, mFlags, 160);
ZKV_AT(REALclassDefinition, sharedProperties, 168);
ZKV_AT(REALclassDefinition, sharedMethods, 184);
ZKV_AT(REALclassDefinition, enumCount, 224);
ZKV_SIZE(REALclassDefinition, 232);
ZKV_AT(REALmoduleDefinition, attributes, 96);
ZKV_AT(REALmoduleDefinition, delegates, 112);
ZKV_AT(REALmoduleDefinition, classes, 128);
ZKV_AT(REALmoduleDefinition, controls, 176);
ZKV_AT(REALmoduleDefinition, flags, 192);
ZKV_AT(REALmoduleDefinition, mobileControlCount, 208);
ZKV_SIZE(REALmoduleDefinition, 216);
ZKV_AT(REALcontrol, flags, 24);
ZKV_AT(REALcontrol, defaultWidth, 36);
ZKV_AT(REALcontrol, properties, 48);
ZKV_AT(REALcontrol, behaviour, 96);
ZKV_AT(REALcontrol, forSystemUse, 104);
ZKV_AT(REALcontrol, interfaces, 128);
ZKV_AT(REALcontrol, attributes, 136);
ZKV_AT(REALcontrol, constants, 152);
ZKV_AT(REALcontrol, sharedProperties, 168);
ZKV_AT(REALcontrol, sharedMethods, 184);
ZKV_AT(REALcontrol, enumCount, 224);
ZKV_SIZE(REALcontrol, 232);
ZKV_SIZE(REALeventInstance, 16);
ZKV_AT(REALdelegate, attributes, 24);
ZKV_SIZE(REALdelegate, 32);
ZKV_AT(REALstructure, fields, 16);
ZKV_AT(REALstructure, attributes, 40);
ZKV_SIZE(REALstructure, 48);
ZKV_AT(REALenum, mFlags, 16);
ZKV_AT(REALenum, attributes, 48);
ZKV_SIZE(REALenum, 56);
ZKV_AT(REALinterfaceDefinition, methods, 16);
ZKV_AT(REALinterfaceDefinition, attributeCount, 40);
ZKV_SIZE(REALinterfaceDefinition, 48);
ZKV_AT(REALdbEngineDefinition, flags1, 5);
ZKV_AT(REALdbEngineDefinition, handlers, 8);
ZKV_SIZE(REALdbEngineDefinition, 216);
ZKV_AT(REALdbCursorDefinition, forSystemUse, 8);
ZKV_AT(REALdbCursorDefinition, handlers, 16);
ZKV_SIZE(REALdbCursorDefinition, 168);

/* The standard accessor: the host reads and writes the instance data. */
#define REAL_STANDARD_ACCESSOR ((REALproc)(intptr_t)-1)
#define REAL_CONSOLE_SAFE 0x4u

#endif
