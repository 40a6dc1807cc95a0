// The array part of the host contract, written once: the typed handles and
// every array entry with its signature. The SDK header, the glue's slots and
// forwarders and the stand-in host all expand these lists, so an entry added
// here reaches all of them. Append new lines at the end of a list only.
//
// Macros only: expand them where REALplugin.h's handle types are visible.
#pragma once

// The typed array handles, one per element type: X(A, suffix) names the
// struct _REALarray<suffix> and the handle REALarray<suffix>.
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

// The untyped array entries: X(A, name, result, (parameters), (arguments)).
// The SDK function and the host entry are both "REAL" name.
#define ZKV_ARRAY_ENTRIES(X, A)                                                                          \
  X(A, CreateArray, REALarray, (int32_t elementType, int64_t upperBound), (elementType, upperBound)) \
  X(A, GetArrayUBound, int64_t, (REALarray a), (a))                                                      \
  X(A, GetArrayString, REALstring, (REALarray a, int64_t index), (a, index))                             \
  X(A, GetArrayObject, REALobject, (REALarray a, int64_t index), (a, index))

// The per-type entries: X(A, op, suffix, handle, value). op is Get, Set or
// Insert; the SDK function and the host entry are both
// "REAL" op "ArrayValue" suffix, with the signature
//   void (handle a, int64_t index, value *out)    for Get
//   void (handle a, int64_t index, value value)   for Set and Insert.
#define ZKV_ARRAY_VALUE_ENTRIES(X, A)                       \
  X(A, Get, Integer, REALarrayInteger, int64_t)             \
  X(A, Set, Integer, REALarrayInteger, int64_t)             \
  X(A, Insert, Integer, REALarrayInteger, int64_t)          \
  X(A, Set, Int8, REALarrayInt8, int8_t)                    \
  X(A, Insert, Int8, REALarrayInt8, int8_t)                 \
  X(A, Set, UInt8, REALarrayUInt8, uint8_t)                 \
  X(A, Insert, UInt8, REALarrayUInt8, uint8_t)              \
  X(A, Get, Int16, REALarrayInt16, int16_t)                 \
  X(A, Set, Int16, REALarrayInt16, int16_t)                 \
  X(A, Insert, Int16, REALarrayInt16, int16_t)              \
  X(A, Get, UInt16, REALarrayUInt16, uint16_t)              \
  X(A, Set, UInt16, REALarrayUInt16, uint16_t)              \
  X(A, Insert, UInt16, REALarrayUInt16, uint16_t)           \
  X(A, Get, Int32, REALarrayInt32, int32_t)                 \
  X(A, Set, Int32, REALarrayInt32, int32_t)                 \
  X(A, Insert, Int32, REALarrayInt32, int32_t)              \
  X(A, Get, UInt32, REALarrayUInt32, uint32_t)              \
  X(A, Set, UInt32, REALarrayUInt32, uint32_t)              \
  X(A, Insert, UInt32, REALarrayUInt32, uint32_t)           \
  X(A, Get, Int64, REALarrayInt64, int64_t)                 \
  X(A, Set, Int64, REALarrayInt64, int64_t)                 \
  X(A, Insert, Int64, REALarrayInt64, int64_t)              \
  X(A, Get, UInt64, REALarrayUInt64, uint64_t)              \
  X(A, Set, UInt64, REALarrayUInt64, uint64_t)              \
  X(A, Insert, UInt64, REALarrayUInt64, uint64_t)           \
  X(A, Get, Boolean, REALarrayBoolean, bool)                \
  X(A, Insert, Boolean, REALarrayBoolean, bool)             \
  X(A, Get, Single, REALarraySingle, float)                 \
  X(A, Set, Single, REALarraySingle, float)                 \
  X(A, Insert, Single, REALarraySingle, float)              \
  X(A, Get, Double, REALarrayDouble, double)                \
  X(A, Set, Double, REALarrayDouble, double)                \
  X(A, Insert, Double, REALarrayDouble, double)             \
  X(A, Get, Currency, REALarrayCurrency, int64_t)           \
  X(A, Get, Color, REALarrayColor, uint32_t)                \
  X(A, Get, String, REALarrayString, REALstring)            \
  X(A, Set, String, REALarrayString, REALstring)            \
  X(A, Insert, String, REALarrayString, REALstring)         \
  X(A, Get, Object, REALarrayObject, REALobject)            \
  X(A, Set, Object, REALarrayObject, REALobject)            \
  X(A, Insert, Object, REALarrayObject, REALobject)

// The value parameter of a per-type entry: ZKV_ARRAY_VALUE_PARAMETER(op, value).
#define ZKV_ARRAY_VALUE_PARAMETER(op, V) ZKV_ARRAY_VALUE_PARAMETER_##op(V)
#define ZKV_ARRAY_VALUE_PARAMETER_Get(V) V *
#define ZKV_ARRAY_VALUE_PARAMETER_Set(V) V
#define ZKV_ARRAY_VALUE_PARAMETER_Insert(V) V

// Declares an entry of either list under its SDK name (for the header and
// the host's entry list); A is unused.
#define ZKV_ARRAY_DECLARE_ENTRY(A, name, R, parameters, arguments) R REAL##name parameters;
#define ZKV_ARRAY_DECLARE_VALUE_ENTRY(A, op, T, H, V) \
  void REAL##op##ArrayValue##T(H, int64_t, ZKV_ARRAY_VALUE_PARAMETER(op, V));
