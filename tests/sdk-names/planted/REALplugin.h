// Written to fail the name check (see rb_plugin.h here).
#pragma once

// The SDK's typedef declared as a struct, and an opaque handle defined.
struct REALclassDefinition;
struct REALobjectStruct {};
typedef REALobjectStruct *REALobject;
// The SDK's enumeration with one constant of the library's.
enum REALArrayType : int {
  kTypeSInt32 = 0,
  kTypeSingle = 1,
};
typedef struct {
  const char *mName;
  const char *mValue;
} REALattribute;
typedef void (*REALproc)(void);
