// The array part of the host contract, written once: the library's typed
// handles and every typed array entry. REALarrayHandles.h, rbArray, the
// glue and the stand-in host expand these lists, so an entry added here reaches all
// of them. Append new lines at the end of a list only.
//
// Macros only: expand them where rb_plugin.h's types are visible.
#pragma once

// The library's typed array handles, one per element type: X(A, suffix) names
// the struct _REALarray<suffix> and the handle REALarray<suffix>. The host
// knows only REALarray.
#define ZKV_ARRAY_HANDLE_TYPES(X, A) \
  X(A, Integer)                      \
  X(A, Int8)                         \
  X(A, UInt8)                        \
  X(A, Int16)                        \
  X(A, UInt16)                       \
  X(A, Int32)                        \
  X(A, UInt32)                       \
  X(A, Int64)                        \
  X(A, UInt64)                       \
  X(A, Boolean)                      \
  X(A, Single)                       \
  X(A, Double)                       \
  X(A, Currency)                     \
  X(A, Color)                        \
  X(A, String)                       \
  X(A, Text)                         \
  X(A, Object)                       \
  X(A, Folderitem)                   \
  X(A, MemoryBlock)                  \
  X(A, Dictionary)                   \
  X(A, Date)                         \
  X(A, DateTime)                     \
  X(A, Ptr)

// The typed entries: X(A, op, Type, V, HostV), A passed through. op is Get, Set or Insert; V the
// SDK function's value type, HostV the one of the function the host answers.
//
// The SDK function is REAL<op>ArrayValue<Type>, with
//   void (REALarray a, RBInteger index, V *out)     for Get
//   void (REALarray a, RBInteger index, V value)    for Set and Insert.
// Its host entry is "Plugin<Type>Array<op>Proc", void *(REALarray): on every
// call it answers a function for that array (null when it has none):
//   HostV (REALarray a, RBInteger index)            for Get
//   void (REALarray a, HostV value, RBInteger index) for Set: value first
//   void (REALarray a, RBInteger index, HostV value) for Insert.
// Int8 values are plain char as the host types them (signed on x86-64,
// unsigned on aarch64: the same byte).
#define ZKV_ARRAY_VALUE_ENTRIES(X, A)                \
  X(A, Get, Integer, RBInteger, RBInteger)           \
  X(A, Set, Integer, RBInteger, RBInteger)           \
  X(A, Insert, Integer, RBInteger, RBInteger)        \
  X(A, Set, Int8, char, char)                        \
  X(A, Insert, Int8, char, char)                     \
  X(A, Set, UInt8, unsigned char, unsigned char)     \
  X(A, Insert, UInt8, unsigned char, unsigned char)  \
  X(A, Get, Int16, int16_t, int16_t)                 \
  X(A, Set, Int16, int16_t, int16_t)                 \
  X(A, Insert, Int16, int16_t, int16_t)              \
  X(A, Get, UInt16, uint16_t, uint16_t)              \
  X(A, Set, UInt16, uint16_t, uint16_t)              \
  X(A, Insert, UInt16, uint16_t, uint16_t)           \
  X(A, Get, Int32, int32_t, int32_t)                 \
  X(A, Set, Int32, int32_t, int32_t)                 \
  X(A, Insert, Int32, int32_t, int32_t)              \
  X(A, Get, UInt32, uint32_t, uint32_t)              \
  X(A, Set, UInt32, uint32_t, uint32_t)              \
  X(A, Insert, UInt32, uint32_t, uint32_t)           \
  X(A, Get, Int64, RBInt64, RBInt64)                 \
  X(A, Set, Int64, RBInt64, RBInt64)                 \
  X(A, Insert, Int64, RBInt64, RBInt64)              \
  X(A, Get, UInt64, RBUInt64, RBUInt64)              \
  X(A, Set, UInt64, RBUInt64, RBUInt64)              \
  X(A, Insert, UInt64, RBUInt64, RBUInt64)           \
  X(A, Get, Boolean, bool, RBBoolean)                \
  X(A, Insert, Boolean, bool, RBBoolean)             \
  X(A, Get, Single, float, float)                    \
  X(A, Set, Single, float, float)                    \
  X(A, Insert, Single, float, float)                 \
  X(A, Get, Double, double, double)                  \
  X(A, Set, Double, double, double)                  \
  X(A, Insert, Double, double, double)               \
  X(A, Get, Currency, REALcurrency, REALcurrency)    \
  X(A, Get, Color, RBColor, RBColor)                 \
  X(A, Get, String, REALstring, REALstring)          \
  X(A, Set, String, REALstring, REALstring)          \
  X(A, Insert, String, REALstring, REALstring)       \
  X(A, Get, Object, REALobject, REALobject)          \
  X(A, Set, Object, REALobject, REALobject)          \
  X(A, Insert, Object, REALobject, REALobject)

// The SDK function's value parameter: ZKV_ARRAY_VALUE_PARAMETER(op, V).
#define ZKV_ARRAY_VALUE_PARAMETER(op, V) ZKV_ARRAY_VALUE_PARAMETER_##op(V)
#define ZKV_ARRAY_VALUE_PARAMETER_Get(V) V *
#define ZKV_ARRAY_VALUE_PARAMETER_Set(V) V
#define ZKV_ARRAY_VALUE_PARAMETER_Insert(V) V

// The type of the function the host answers for an array:
// ZKV_ARRAY_HOST_FUNCTION(op, HostV).
#define ZKV_ARRAY_HOST_FUNCTION(op, HostV) ZKV_ARRAY_HOST_FUNCTION_##op(HostV)
#define ZKV_ARRAY_HOST_FUNCTION_Get(HostV) HostV (*)(REALarray, RBInteger)
#define ZKV_ARRAY_HOST_FUNCTION_Set(HostV) void (*)(REALarray, HostV, RBInteger)
#define ZKV_ARRAY_HOST_FUNCTION_Insert(HostV) void (*)(REALarray, RBInteger, HostV)

// Fails to compile unless rb_plugin.h declares the SDK function of a typed
// entry with the list's signature.
#define ZKV_CHECK_ARRAY_VALUE_DECLARATION(Unused, op, T, V, HostV)                                          \
  static_assert(sizeof(static_cast<void (*)(REALarray, RBInteger, ZKV_ARRAY_VALUE_PARAMETER(op, V))>(         \
                    &REAL##op##ArrayValue##T)) != 0,                                                          \
                "REAL" #op "ArrayValue" #T " as rb_plugin.h declares it");
