// The library's typed array handles, one distinct handle per element type
// (REALarrayInteger, REALarrayString, ...), the element objects of the
// object-like arrays (REALdictionary, REALdate, REALdateTime) and AsObject.
// Newer editions of the host's SDK declare these themselves; a build
// against one defines ZKV_SDK_DECLARES_TYPED_ARRAYS (the CMake option
// ZKV_HOST_SDK_TYPED_ARRAYS) and keeps the SDK's. To the host every one of
// them is the one REALarray, or an object: AsArray and AsObject convert.
#pragma once

#include "REALarrayEntries.h"
#include "REALplugin.h"

#ifndef ZKV_SDK_DECLARES_TYPED_ARRAYS

struct _REALdictionary;
struct _REALdate;
struct _REALdateTime;
typedef _REALdictionary *REALdictionary;
typedef _REALdate *REALdate;
typedef _REALdateTime *REALdateTime;

#define ZKV_ARRAY_HANDLE(Unused, T) \
  struct _REALarray##T;             \
  typedef _REALarray##T *REALarray##T;
ZKV_ARRAY_HANDLE_TYPES(ZKV_ARRAY_HANDLE, _)
#undef ZKV_ARRAY_HANDLE

// An array is an object to the host: locked, unlocked and read by the
// untyped entries as one.
inline REALobject AsObject(REALarray a) { return reinterpret_cast<REALobject>(a); }

#endif

// A typed handle as the host's REALarray (the same address).
#define ZKV_ARRAY_AS_ARRAY(Unused, T) \
  inline REALarray AsArray(REALarray##T a) { return reinterpret_cast<REALarray>(a); }
ZKV_ARRAY_HANDLE_TYPES(ZKV_ARRAY_AS_ARRAY, _)
#undef ZKV_ARRAY_AS_ARRAY
