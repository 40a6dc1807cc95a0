// What a newer edition of the host's SDK declares beside REALarray, for the
// test of ZKV_HOST_SDK_TYPED_ARRAYS: the typed array handles, the element
// objects and AsObject, declared here before REALarrayHandles.h is read.
#pragma once

#include "REALarrayEntries.h"
#include "REALplugin.h"

struct _REALdictionary;
struct _REALdate;
struct _REALdateTime;
typedef _REALdictionary *REALdictionary;
typedef _REALdate *REALdate;
typedef _REALdateTime *REALdateTime;
#define NEWER_SDK_ARRAY_HANDLE(Unused, T) \
  struct _REALarray##T;                   \
  typedef _REALarray##T *REALarray##T;
ZKV_ARRAY_HANDLE_TYPES(NEWER_SDK_ARRAY_HANDLE, _)
#undef NEWER_SDK_ARRAY_HANDLE
inline REALobject AsObject(REALarray a) { return reinterpret_cast<REALobject>(a); }
