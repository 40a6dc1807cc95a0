// Typed access to the host's one-dimensional arrays: upper bound, create,
// get, set, insert, append and the direct readers, as overloads on the typed
// handles. Gets, sets and the bounds-checking readers test the array for nil
// and the index against 0 to UBound themselves, then read or write the
// element storage in place once the layout self-test has passed, and go
// through the host's per-type services otherwise. Inserts leave the index to
// the host. No locks: one array must not be used from two threads at once.
#pragma once

#include <cstdint>

#include "REALarrayEntries.h"
#include "REALarrayHandles.h"
#include "rb_plugin.h"

// --- Every handle type: upper bound and element storage ---

// UBound, and the element storage (nil while direct access is off).
#define ZKV_ARRAY_HANDLE_OVERLOADS(A, T)      \
  int64_t REALGetArrayUBound(REALarray##T a); \
  void *GetArrayBasePointer(REALarray##T a);
ZKV_ARRAY_HANDLE_TYPES(ZKV_ARRAY_HANDLE_OVERLOADS, _)
#undef ZKV_ARRAY_HANDLE_OVERLOADS

// --- Create: a new array of upperBound + 1 elements; the caller owns it ---

// C(A, create suffix, handle suffix, element type code).
#define ZKV_ARRAY_CREATE_MEMBERS(C, A)        \
  C(A, Integer, Integer, kTypeInteger)        \
  C(A, Int8, Int8, kTypeSInt8)                \
  C(A, UInt8, UInt8, kTypeUInt8)              \
  C(A, Int16, Int16, kTypeSInt16)             \
  C(A, UInt16, UInt16, kTypeUInt16)           \
  C(A, Int32, Int32, kTypeSInt32)             \
  C(A, UInt32, UInt32, kTypeUInt32)           \
  C(A, Int64, Int64, kTypeSInt64)             \
  C(A, UInt64, UInt64, kTypeUInt64)           \
  C(A, Boolean, Boolean, kTypeBoolean)        \
  C(A, Single, Single, kTypeFloat32)          \
  C(A, Double, Double, kTypeFloat64)          \
  C(A, String, String, kTypeString)           \
  C(A, Text, Text, kTypeText)                 \
  C(A, Object, Object, kTypeObject)           \
  C(A, FolderItem, Folderitem, kTypeObject)   \
  C(A, MemoryBlock, MemoryBlock, kTypeObject) \
  C(A, Dictionary, Dictionary, kTypeObject)   \
  C(A, Date, Date, kTypeObject)               \
  C(A, DateTime, DateTime, kTypeObject)
#define ZKV_ARRAY_CREATE_DECLARATION(A, name, T, code) REALarray##T REALCreateArray##name(int64_t upperBound);
ZKV_ARRAY_CREATE_MEMBERS(ZKV_ARRAY_CREATE_DECLARATION, _)
#undef ZKV_ARRAY_CREATE_DECLARATION

// --- Get: the element into *out; out untouched for nil or out of bounds ---
// String and object elements come with a reference for the caller.

void REALGetArrayValue(REALarrayInteger a, int64_t index, int64_t *out);
void REALGetArrayValue(REALarrayInt16 a, int64_t index, int16_t *out);
void REALGetArrayValue(REALarrayUInt16 a, int64_t index, uint16_t *out);
void REALGetArrayValue(REALarrayInt32 a, int64_t index, int32_t *out);
void REALGetArrayValue(REALarrayUInt32 a, int64_t index, uint32_t *out);
void REALGetArrayValue(REALarrayInt64 a, int64_t index, int64_t *out);
void REALGetArrayValue(REALarrayUInt64 a, int64_t index, uint64_t *out);
// The stored byte: a Boolean stored as 2 reads back as 2 in place.
void REALGetArrayValue(REALarrayBoolean a, int64_t index, int8_t *out);
void REALGetArrayValue(REALarraySingle a, int64_t index, float *out);
void REALGetArrayValue(REALarrayDouble a, int64_t index, double *out);
void REALGetArrayValue(REALarrayCurrency a, int64_t index, int64_t *out);
void REALGetArrayValue(REALarrayColor a, int64_t index, uint32_t *out);
void REALGetArrayValue(REALarrayString a, int64_t index, REALstring *out);
void REALGetArrayValue(REALarrayObject a, int64_t index, REALobject *out);
void REALGetArrayValue(REALarrayFolderitem a, int64_t index, REALfolderItem *out);
void REALGetArrayValue(REALarrayMemoryBlock a, int64_t index, REALmemoryBlock *out);
void REALGetArrayValue(REALarrayDictionary a, int64_t index, REALdictionary *out);
void REALGetArrayValue(REALarrayDate a, int64_t index, REALdate *out);
void REALGetArrayValue(REALarrayDateTime a, int64_t index, REALdateTime *out);

// --- Set: nothing for nil or out of bounds ---
// A string or object slot holds a reference of its own to its handle.

void REALSetArrayValue(REALarrayInteger a, int64_t index, int64_t value);
void REALSetArrayValue(REALarrayInt8 a, int64_t index, int8_t value);
void REALSetArrayValue(REALarrayUInt8 a, int64_t index, uint8_t value);
void REALSetArrayValue(REALarrayInt16 a, int64_t index, int16_t value);
void REALSetArrayValue(REALarrayUInt16 a, int64_t index, uint16_t value);
void REALSetArrayValue(REALarrayInt32 a, int64_t index, int32_t value);
void REALSetArrayValue(REALarrayUInt32 a, int64_t index, uint32_t value);
void REALSetArrayValue(REALarrayInt64 a, int64_t index, int64_t value);
void REALSetArrayValue(REALarrayUInt64 a, int64_t index, uint64_t value);
// The byte is stored unchanged (not reduced to 0 or 1).
void REALSetArrayValue(REALarrayBoolean a, int64_t index, int8_t value);
void REALSetArrayValue(REALarraySingle a, int64_t index, float value);
void REALSetArrayValue(REALarrayDouble a, int64_t index, double value);
void REALSetArrayValue(REALarrayString a, int64_t index, REALstring value);
void REALSetArrayValue(REALarrayObject a, int64_t index, REALobject value);
void REALSetArrayValue(REALarrayFolderitem a, int64_t index, REALfolderItem value);
void REALSetArrayValue(REALarrayDictionary a, int64_t index, REALdictionary value);
void REALSetArrayValue(REALarrayDate a, int64_t index, REALdate value);
void REALSetArrayValue(REALarrayDateTime a, int64_t index, REALdateTime value);

// --- Insert: straight to the host's inserter, which checks nil and index ---

void REALInsertArrayValue(REALarrayInteger a, int64_t index, int64_t value);
void REALInsertArrayValue(REALarrayInt8 a, int64_t index, int8_t value);
void REALInsertArrayValue(REALarrayUInt8 a, int64_t index, uint8_t value);
void REALInsertArrayValue(REALarrayInt16 a, int64_t index, int16_t value);
void REALInsertArrayValue(REALarrayUInt16 a, int64_t index, uint16_t value);
void REALInsertArrayValue(REALarrayInt32 a, int64_t index, int32_t value);
void REALInsertArrayValue(REALarrayUInt32 a, int64_t index, uint32_t value);
void REALInsertArrayValue(REALarrayInt64 a, int64_t index, int64_t value);
void REALInsertArrayValue(REALarrayUInt64 a, int64_t index, uint64_t value);
// Inserts true (1) for any non-zero value.
void REALInsertArrayValue(REALarrayBoolean a, int64_t index, int8_t value);
void REALInsertArrayValue(REALarraySingle a, int64_t index, float value);
void REALInsertArrayValue(REALarrayDouble a, int64_t index, double value);
void REALInsertArrayValue(REALarrayString a, int64_t index, REALstring value);
void REALInsertArrayValue(REALarrayObject a, int64_t index, REALobject value);
void REALInsertArrayValue(REALarrayFolderitem a, int64_t index, REALfolderItem value);
void REALInsertArrayValue(REALarrayMemoryBlock a, int64_t index, REALmemoryBlock value);
void REALInsertArrayValue(REALarrayDictionary a, int64_t index, REALdictionary value);
void REALInsertArrayValue(REALarrayDate a, int64_t index, REALdate value);
void REALInsertArrayValue(REALarrayDateTime a, int64_t index, REALdateTime value);

// --- Append: insert after the last element; a nil array is ignored, and an
// array whose upper bound is INT64_MAX raises OutOfBoundsException ---

void REALAppendArrayValue(REALarrayInteger a, int64_t value);
void REALAppendArrayValue(REALarrayInt8 a, int8_t value);
void REALAppendArrayValue(REALarrayUInt8 a, uint8_t value);
void REALAppendArrayValue(REALarrayInt16 a, int16_t value);
void REALAppendArrayValue(REALarrayUInt16 a, uint16_t value);
void REALAppendArrayValue(REALarrayInt32 a, int32_t value);
void REALAppendArrayValue(REALarrayUInt32 a, uint32_t value);
void REALAppendArrayValue(REALarrayInt64 a, int64_t value);
void REALAppendArrayValue(REALarrayUInt64 a, uint64_t value);
void REALAppendArrayValue(REALarrayBoolean a, int8_t value);
void REALAppendArrayValue(REALarraySingle a, float value);
void REALAppendArrayValue(REALarrayDouble a, double value);
void REALAppendArrayValue(REALarrayString a, REALstring value);
void REALAppendArrayValue(REALarrayObject a, REALobject value);
void REALAppendArrayValue(REALarrayFolderitem a, REALfolderItem value);
void REALAppendArrayValue(REALarrayMemoryBlock a, REALmemoryBlock value);
void REALAppendArrayValue(REALarrayDictionary a, REALdictionary value);

// --- Direct readers ---

// The element; 0 for nil or out of bounds.
int64_t REALGetArrayInt(REALarrayInteger a, int64_t index);
// The element with a reference for the caller; nil for nil or out of bounds.
REALstring REALGetArrayString(REALarrayString a, int64_t index);
REALobject REALGetArrayObject(REALarrayObject a, int64_t index);
// The host's own answer for the element (no bounds check here); nil for nil.
REALobject REALGetArrayVariant(REALarrayObject a, int64_t index);

// --- Internals: the host's array object, read in place (rbArray_internals.cpp) ---
// Each reader runs the self-test on first use. While direct access is off,
// and for a nil array, they answer nil or 0.

// The address of element 0.
void *GetArrayBasePointerInternal(REALarray a);
// The object's reference count.
int64_t GetArrayReferenceCount(REALarray a);
// The number of elements the storage has room for.
int64_t GetArrayAllocatedSize(REALarray a);
// The self-test, started at most once per process: switches direct access on
// only when a known array reads back the same through the host's services
// and in place.
void TestArray();
// The checks on a given array (upper bound 1234), through the host's
// services; they settle the test for the process: direct access ends on
// exactly when every check passed.
void TestArray(REALarrayInteger a);
