// The stand-in host's array entries called as the glue calls them: the typed
// entries answer a function for the array, which is then called with the
// contract's argument order. For host tests that do not load the library.
#pragma once

#include <type_traits>

#include "HostEntries.h"
#include "REALarrayEntries.h"
#include "REALarrayHandles.h"
#include "REALplugin.h"

namespace viaHost {

#define ZKV_VIA_HOST_ARRAY(Unused, op, T, V, HostV)                                                      \
  inline void REAL##op##ArrayValue##T(REALarray a, RBInteger index, ZKV_ARRAY_VALUE_PARAMETER(op, V) value) { \
    auto fn = reinterpret_cast<ZKV_ARRAY_HOST_FUNCTION(op, HostV)>(standin::Plugin##T##Array##op##Proc(a));   \
    if (!fn) return;                                                                                     \
    ZKV_VIA_HOST_##op                                                                                     \
  }
#define ZKV_VIA_HOST_Get \
  if (value) *value = fn(a, index) ZKV_VIA_HOST_BOOL(V);
#define ZKV_VIA_HOST_BOOL(V)
#define ZKV_VIA_HOST_Set fn(a, value, index);
#define ZKV_VIA_HOST_Insert fn(a, index, value);
ZKV_ARRAY_VALUE_ENTRIES(ZKV_VIA_HOST_ARRAY, _)
#undef ZKV_VIA_HOST_ARRAY
#undef ZKV_VIA_HOST_Get
#undef ZKV_VIA_HOST_BOOL
#undef ZKV_VIA_HOST_Set
#undef ZKV_VIA_HOST_Insert

inline REALarray REALCreateArray(int type, RBInteger upperBound) {
  return standin::RuntimeArrayCreateSingleDimBoundedArray(static_cast<REALArrayType>(type), upperBound);
}
inline RBInteger REALGetArrayUBound(REALarray a) { return standin::RuntimeUBound(a); }
inline REALstring REALGetArrayString(REALarray a, RBInteger index) {
  return standin::RuntimeDirectReadStringArray(AsObject(a), index);
}
inline REALobject REALGetArrayObject(REALarray a, RBInteger index) {
  return standin::RuntimeDirectReadObjectArray(AsObject(a), index);
}
inline void REALUnlockObject(REALobject o) { standin::REALUnlockObject(o); }
inline void REALUnlockObject(REALarray a) { standin::REALUnlockObject(AsObject(a)); }
inline void REALLockObject(REALarray a) { standin::REALLockObject(AsObject(a)); }

}  // namespace viaHost
