// Arrays are objects to the host but not typed as objects: the tests lock
// and unlock them through these overloads of the object entries.
#pragma once

#include "REALarrayEntries.h"
#include "REALarrayHandles.h"
#include "rb_plugin.h"

inline void REALUnlockObject(REALarray a) { REALUnlockObject(AsObject(a)); }
inline void REALLockObject(REALarray a) { REALLockObject(AsObject(a)); }
// The typed handles are the same array.
#define ZKV_TYPED_ARRAY_REFERENCES(Unused, T)                                          \
  inline void REALUnlockObject(REALarray##T a) { REALUnlockObject(AsArray(a)); } \
  inline void REALLockObject(REALarray##T a) { REALLockObject(AsArray(a)); }
ZKV_ARRAY_HANDLE_TYPES(ZKV_TYPED_ARRAY_REFERENCES, _)
#undef ZKV_TYPED_ARRAY_REFERENCES
