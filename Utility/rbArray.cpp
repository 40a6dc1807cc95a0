// Typed array access: nil and bounds checks of our own, then the element
// storage in place when the self-test allows it, the host's services else.
#include "rbArray.h"

#include <cstdint>
#include <cstring>

#include "rbDebug.h"
#include "rbException.h"
#include "rbExceptionCommon.h"

namespace {

// The typed handles all point at the same host array object, and the
// element objects of the object-like arrays are objects to the host.
template <typename To, typename From>
To HandleCast(From h) {
  // The handle's value stays as it is: no reference is taken and nothing checks that the object is
  // of the target type.
  return reinterpret_cast<To>(h);
}

// False (after the log line or the raise) for a nil array or an index
// outside 0 to UBound.
template <typename H>
bool Reachable(H a, int64_t index, const char *label) {
  // A nil array raises no exception. Outside debugging the call just does nothing, and a getter
  // leaves the caller's value as it was.
  if (!a) {
    if (getDebugging()) LogMessage(label, "Array is nil");
    return false;
  }
  // Compared with the upper bound itself: UBound + 1 does not exist for a
  // host answering INT64_MAX.
  const int64_t upperBound = REALGetArrayUBound(a);
  // An empty array has the upper bound -1, so even index 0 fails as 0 > -1. With an upper bound of
  // 4, indexes 0 to 4 pass.
  if (index < 0 || index > upperBound) {
    // The limit wraps at INT64_MAX; the message takes 1 off it the same way.
    RaiseOutOfBoundsException(index, 0, static_cast<int64_t>(static_cast<uint64_t>(upperBound) + 1u), "index", "");
    // The false is needed after the raise too: it is what makes the caller leave without touching
    // the storage.
    return false;
  }
  return true;
}

// Byte offset of a checked index (0 to UBound): unsigned, no signed product.
template <typename V>
size_t Offset(int64_t index) {
  // Index 3 of an Int32 array gives 3 * 4 = 12. The cast to unsigned is right only because
  // Reachable has turned negative indexes away.
  return static_cast<size_t>(index) * sizeof(V);
}

// Copying the bytes asks nothing of the alignment or declared type of the host's storage. V must
// be as wide as the host's element, since it sets both the step and the number of bytes read.
template <typename V>
V Load(const void *base, int64_t index) {
  V value;
  std::memcpy(&value, static_cast<const char *>(base) + Offset<V>(index), sizeof value);
  return value;
}

// Writes the bare bytes. For handles the reference counts are SetHandle's business, around this
// call.
template <typename V>
void Store(void *base, int64_t index, V value) {
  std::memcpy(static_cast<char *>(base) + Offset<V>(index), &value, sizeof value);
}

void Lock(REALstring s) { REALLockString(s); }
void Lock(REALobject o) { REALLockObject(o); }
void Unlock(REALstring s) { REALUnlockString(s); }
void Unlock(REALobject o) { REALUnlockObject(o); }
// Dictionary, Date and DateTime elements are objects to the host.
template <typename V>
void Lock(V h) {
  // Strings and plain objects take the overloads above, which win over a template on an equal
  // match; the other handle types come here.
  REALLockObject(HandleCast<REALobject>(h));
}

// Numbers: copied in place, or through the host's typed getter and setter.
template <typename H, typename V>
void GetNumber(H a, int64_t index, V *out, void (*hostGet)(REALarray, int64_t, V *)) {
  if (!Reachable(a, index, "REALGetArrayValue")) return;
  // The base is asked for on each call and not kept, because the storage moves when the array
  // grows. Null means in-place access is not on offer and the host's getter does the work.
  if (void *base = GetArrayBasePointer(a)) *out = Load<V>(base, index);
  else hostGet(AsArray(a), index, out);
}

// The host's parameter type HV is deduced apart from V, so a setter whose type differs can be
// passed and the value is converted in the call. Boolean relies on this freedom to name the Int8
// setter.
template <typename H, typename V, typename HV>
void SetNumber(H a, int64_t index, V value, void (*hostSet)(REALarray, int64_t, HV)) {
  if (!Reachable(a, index, "REALSetArrayValue")) return;
  if (void *base = GetArrayBasePointer(a)) Store<V>(base, index, value);
  else hostSet(AsArray(a), index, static_cast<HV>(value));
}

// Handles read in place get a reference for the caller.
template <typename V>
bool GetHandleInPlace(const void *base, int64_t index, V *out) {
  // False means no base and sends the caller to the host; it is not an error. A slot holding nil
  // still gives true, with null in out.
  if (!base) return false;
  const V h = Load<V>(base, index);
  *out = h;
  // The array keeps its own reference, so the caller's handle needs one more to outlive a later
  // change of the slot. The caller has to release it.
  if (h) Lock(h);
  return true;
}

// String and Object: the host's getter writes through the caller's pointer.
template <typename H, typename V>
void GetHandle(H a, int64_t index, V *out, void (*hostGet)(REALarray, int64_t, V *)) {
  if (!Reachable(a, index, "REALGetArrayValue")) return;
  // The check above must come first: GetHandleInPlace reads at whatever index it is given.
  if (!GetHandleInPlace(GetArrayBasePointer(a), index, out)) hostGet(AsArray(a), index, out);
}

// The other object types: the host's Object getter fills a temporary.
template <typename H, typename V>
void GetObjectLike(H a, int64_t index, V *out) {
  if (!Reachable(a, index, "REALGetArrayValue")) return;
  if (GetHandleInPlace(GetArrayBasePointer(a), index, out)) return;
  // Starting from null means that out becomes null, not a stray value, if the host writes nothing.
  // No lock is added on this path; the handle is passed on just as the host gave it.
  REALobject element = nullptr;
  REALGetArrayValueObject(AsArray(a), index, &element);
  *out = HandleCast<V>(element);
}

// In place: lock the new handle first, so that storing the handle a slot
// already holds keeps it alive; store it before the old one is let go, as
// the old one's destructor may run in the release and grow the array (the
// storage moves) or write the slot itself. The host's setter does its own
// reference keeping.
template <typename H, typename V, typename HV>
void SetHandle(H a, int64_t index, V value, void (*hostSet)(REALarray, int64_t, HV)) {
  if (!Reachable(a, index, "REALSetArrayValue")) return;
  if (void *base = GetArrayBasePointer(a)) {
    // Say the slot holds the last reference to a handle and the same handle is stored again: the
    // count goes 1, 2, 1. Released first, it would reach 0 and the object would be gone before the
    // store.
    if (value) Lock(value);
    const V old = Load<V>(base, index);
    Store<V>(base, index, value);
    // This has to stay the last step, as base may point to storage that has moved once the release
    // has run.
    if (old) Unlock(old);
  } else {
    hostSet(AsArray(a), index, value);
  }
}

// After an upper bound of INT64_MAX there is no index to insert at.
template <typename H, typename V>
void Append(H a, V value) {
  // A nil array is passed over silently here, without the log line that Reachable writes.
  if (!a) return;
  const int64_t upperBound = REALGetArrayUBound(a);
  if (upperBound == INT64_MAX) {
    RaiseOutOfBoundsException("The array is full: its upper bound is 9223372036854775807.");
    return;
  }
  // An empty array has the upper bound -1, so the first value goes in at index 0; with five
  // elements it goes in at 5. The test above has to run before this sum, which would overflow at
  // INT64_MAX. The types of a and value pick the typed insert further down.
  REALInsertArrayValue(a, upperBound + 1, value);
}

}  // namespace

// --- Every handle type ---

#define ZKV_ARRAY_HANDLE_OVERLOADS(A, T)                                                  \
  int64_t REALGetArrayUBound(REALarray##T a) { return a ? REALGetArrayUBound(AsArray(a)) : -1; } \
  void *GetArrayBasePointer(REALarray##T a) { return GetArrayBasePointerInternal(AsArray(a)); }
// Gives each typed handle its own pair of functions that forward to the untyped array. A nil array
// answers -1, the same as an empty one, so code that must tell them apart tests the handle first,
// as Reachable does. The base pointer function has no nil test; the accessors here call it after
// Reachable.
ZKV_ARRAY_HANDLE_TYPES(ZKV_ARRAY_HANDLE_OVERLOADS, _)
#undef ZKV_ARRAY_HANDLE_OVERLOADS

// --- Create ---

#define ZKV_ARRAY_CREATE_DEFINITION(A, name, T, code) \
  REALarray##T REALCreateArray##name(int64_t upperBound) { return HandleCast<REALarray##T>(REALCreateArray(code, upperBound)); }
ZKV_ARRAY_CREATE_MEMBERS(ZKV_ARRAY_CREATE_DEFINITION, _)
#undef ZKV_ARRAY_CREATE_DEFINITION

// --- Get ---

void REALGetArrayValue(REALarrayInteger a, int64_t i, int64_t *out) { GetNumber(a, i, out, &REALGetArrayValueInteger); }
// V is deduced from out and from the host getter alike, so a getter of another width or sign does
// not compile. Integer, Int64 and Currency all use int64_t, though, and the compiler would not
// notice those three being swapped.
void REALGetArrayValue(REALarrayInt16 a, int64_t i, int16_t *out) { GetNumber(a, i, out, &REALGetArrayValueInt16); }
void REALGetArrayValue(REALarrayUInt16 a, int64_t i, uint16_t *out) { GetNumber(a, i, out, &REALGetArrayValueUInt16); }
void REALGetArrayValue(REALarrayInt32 a, int64_t i, int32_t *out) { GetNumber(a, i, out, &REALGetArrayValueInt32); }
void REALGetArrayValue(REALarrayUInt32 a, int64_t i, uint32_t *out) { GetNumber(a, i, out, &REALGetArrayValueUInt32); }
void REALGetArrayValue(REALarrayInt64 a, int64_t i, int64_t *out) { GetNumber(a, i, out, &REALGetArrayValueInt64); }
void REALGetArrayValue(REALarrayUInt64 a, int64_t i, uint64_t *out) { GetNumber(a, i, out, &REALGetArrayValueUInt64); }
void REALGetArrayValue(REALarraySingle a, int64_t i, float *out) { GetNumber(a, i, out, &REALGetArrayValueSingle); }
void REALGetArrayValue(REALarrayDouble a, int64_t i, double *out) { GetNumber(a, i, out, &REALGetArrayValueDouble); }
// The 64-bit value is handed over as stored; no scaling is done here.
void REALGetArrayValue(REALarrayCurrency a, int64_t i, int64_t *out) { GetNumber(a, i, out, &REALGetArrayValueCurrency); }
void REALGetArrayValue(REALarrayColor a, int64_t i, uint32_t *out) { GetNumber(a, i, out, &REALGetArrayValueColor); }

// GetNumber does not fit, because the host's getter writes a bool while callers hold an int8_t.
// The same two paths are therefore written out, with a temporary for the host's one.
void REALGetArrayValue(REALarrayBoolean a, int64_t index, int8_t *out) {
  if (!Reachable(a, index, "REALGetArrayValue")) return;
  if (void *base = GetArrayBasePointer(a)) {
    *out = Load<int8_t>(base, index);
    return;
  }
  // The temporary starts from the caller's byte, so out must hold a value on entry; if the host
  // writes nothing, that value stays, reduced to 0 or 1.
  bool value = *out != 0;
  REALGetArrayValueBoolean(AsArray(a), index, &value);
  *out = value;
}

void REALGetArrayValue(REALarrayString a, int64_t i, REALstring *out) { GetHandle(a, i, out, &REALGetArrayValueString); }
void REALGetArrayValue(REALarrayObject a, int64_t i, REALobject *out) { GetHandle(a, i, out, &REALGetArrayValueObject); }
// These five go through the Object getter and are cast to the type of the array handle; the
// element's real class is not checked.
void REALGetArrayValue(REALarrayFolderitem a, int64_t i, REALfolderItem *out) { GetObjectLike(a, i, out); }
void REALGetArrayValue(REALarrayMemoryBlock a, int64_t i, REALmemoryBlock *out) { GetObjectLike(a, i, out); }
void REALGetArrayValue(REALarrayDictionary a, int64_t i, REALdictionary *out) { GetObjectLike(a, i, out); }
void REALGetArrayValue(REALarrayDate a, int64_t i, REALdate *out) { GetObjectLike(a, i, out); }
void REALGetArrayValue(REALarrayDateTime a, int64_t i, REALdateTime *out) { GetObjectLike(a, i, out); }

// --- Set ---

void REALSetArrayValue(REALarrayInteger a, int64_t i, int64_t v) { SetNumber(a, i, v, &REALSetArrayValueInteger); }
void REALSetArrayValue(REALarrayInt8 a, int64_t i, int8_t v) { SetNumber(a, i, v, &REALSetArrayValueInt8); }
void REALSetArrayValue(REALarrayUInt8 a, int64_t i, uint8_t v) { SetNumber(a, i, v, &REALSetArrayValueUInt8); }
void REALSetArrayValue(REALarrayInt16 a, int64_t i, int16_t v) { SetNumber(a, i, v, &REALSetArrayValueInt16); }
void REALSetArrayValue(REALarrayUInt16 a, int64_t i, uint16_t v) { SetNumber(a, i, v, &REALSetArrayValueUInt16); }
void REALSetArrayValue(REALarrayInt32 a, int64_t i, int32_t v) { SetNumber(a, i, v, &REALSetArrayValueInt32); }
void REALSetArrayValue(REALarrayUInt32 a, int64_t i, uint32_t v) { SetNumber(a, i, v, &REALSetArrayValueUInt32); }
void REALSetArrayValue(REALarrayInt64 a, int64_t i, int64_t v) { SetNumber(a, i, v, &REALSetArrayValueInt64); }
void REALSetArrayValue(REALarrayUInt64 a, int64_t i, uint64_t v) { SetNumber(a, i, v, &REALSetArrayValueUInt64); }
// The host has no Boolean setter: the byte goes through the Int8 one.
void REALSetArrayValue(REALarrayBoolean a, int64_t i, int8_t v) { SetNumber(a, i, v, &REALSetArrayValueInt8); }
void REALSetArrayValue(REALarraySingle a, int64_t i, float v) { SetNumber(a, i, v, &REALSetArrayValueSingle); }
void REALSetArrayValue(REALarrayDouble a, int64_t i, double v) { SetNumber(a, i, v, &REALSetArrayValueDouble); }
// In place the array takes a reference of its own, so the caller still owns the one it came with.
// A null value is allowed there and empties the slot.
void REALSetArrayValue(REALarrayString a, int64_t i, REALstring v) { SetHandle(a, i, v, &REALSetArrayValueString); }
void REALSetArrayValue(REALarrayObject a, int64_t i, REALobject v) { SetHandle(a, i, v, &REALSetArrayValueObject); }
void REALSetArrayValue(REALarrayFolderitem a, int64_t i, REALfolderItem v) { SetHandle(a, i, v, &REALSetArrayValueObject); }
// Dictionary, Date and DateTime are set as objects.
void REALSetArrayValue(REALarrayDictionary a, int64_t i, REALdictionary v) {
  // Unlock has no template for other handle types, as Lock has, so the cast to an object array
  // lets SetHandle work with a type that both know.
  REALSetArrayValue(HandleCast<REALarrayObject>(a), i, HandleCast<REALobject>(v));
}
void REALSetArrayValue(REALarrayDate a, int64_t i, REALdate v) {
  REALSetArrayValue(HandleCast<REALarrayObject>(a), i, HandleCast<REALobject>(v));
}
void REALSetArrayValue(REALarrayDateTime a, int64_t i, REALdateTime v) {
  REALSetArrayValue(HandleCast<REALarrayObject>(a), i, HandleCast<REALobject>(v));
}

// --- Insert ---

void REALInsertArrayValue(REALarrayInteger a, int64_t i, int64_t v) { REALInsertArrayValueInteger(AsArray(a), i, v); }
// The inserts go straight to the host with no test of the handle or the index, unlike the getters
// and setters above. Append does its own nil test and works out the index before it calls them.
void REALInsertArrayValue(REALarrayInt8 a, int64_t i, int8_t v) { REALInsertArrayValueInt8(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayUInt8 a, int64_t i, uint8_t v) { REALInsertArrayValueUInt8(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayInt16 a, int64_t i, int16_t v) { REALInsertArrayValueInt16(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayUInt16 a, int64_t i, uint16_t v) { REALInsertArrayValueUInt16(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayInt32 a, int64_t i, int32_t v) { REALInsertArrayValueInt32(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayUInt32 a, int64_t i, uint32_t v) { REALInsertArrayValueUInt32(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayInt64 a, int64_t i, int64_t v) { REALInsertArrayValueInt64(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayUInt64 a, int64_t i, uint64_t v) { REALInsertArrayValueUInt64(AsArray(a), i, v); }
// The host takes a real Boolean here, so any byte other than 0 goes in as true: 2 and -1 both do.
void REALInsertArrayValue(REALarrayBoolean a, int64_t i, int8_t v) { REALInsertArrayValueBoolean(AsArray(a), i, v != 0); }
void REALInsertArrayValue(REALarraySingle a, int64_t i, float v) { REALInsertArrayValueSingle(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayDouble a, int64_t i, double v) { REALInsertArrayValueDouble(AsArray(a), i, v); }
// No lock is taken around an insert; the reference keeping is left to the host, also for the
// object types below.
void REALInsertArrayValue(REALarrayString a, int64_t i, REALstring v) { REALInsertArrayValueString(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayObject a, int64_t i, REALobject v) { REALInsertArrayValueObject(AsArray(a), i, v); }
void REALInsertArrayValue(REALarrayFolderitem a, int64_t i, REALfolderItem v) {
  REALInsertArrayValueObject(AsArray(a), i, v);
}
void REALInsertArrayValue(REALarrayMemoryBlock a, int64_t i, REALmemoryBlock v) {
  REALInsertArrayValueObject(AsArray(a), i, v);
}
void REALInsertArrayValue(REALarrayDictionary a, int64_t i, REALdictionary v) {
  REALInsertArrayValueObject(AsArray(a), i, HandleCast<REALobject>(v));
}
void REALInsertArrayValue(REALarrayDate a, int64_t i, REALdate v) {
  REALInsertArrayValueObject(AsArray(a), i, HandleCast<REALobject>(v));
}
void REALInsertArrayValue(REALarrayDateTime a, int64_t i, REALdateTime v) {
  REALInsertArrayValueObject(AsArray(a), i, HandleCast<REALobject>(v));
}

// --- Append ---

void REALAppendArrayValue(REALarrayInteger a, int64_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayInt8 a, int8_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayUInt8 a, uint8_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayInt16 a, int16_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayUInt16 a, uint16_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayInt32 a, int32_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayUInt32 a, uint32_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayInt64 a, int64_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayUInt64 a, uint64_t v) { Append(a, v); }
void REALAppendArrayValue(REALarrayBoolean a, int8_t v) { Append(a, v); }
void REALAppendArrayValue(REALarraySingle a, float v) { Append(a, v); }
void REALAppendArrayValue(REALarrayDouble a, double v) { Append(a, v); }
void REALAppendArrayValue(REALarrayString a, REALstring v) { Append(a, v); }
void REALAppendArrayValue(REALarrayObject a, REALobject v) { Append(a, v); }
void REALAppendArrayValue(REALarrayFolderitem a, REALfolderItem v) { Append(a, v); }
void REALAppendArrayValue(REALarrayMemoryBlock a, REALmemoryBlock v) { Append(a, v); }
void REALAppendArrayValue(REALarrayDictionary a, REALdictionary v) { Append(a, v); }

// --- Direct readers ---

int64_t REALGetArrayInt(REALarrayInteger a, int64_t index) {
  // A refused read gives 0, which an element may hold as well, so a caller that must know the
  // difference checks the bounds beforehand.
  if (!Reachable(a, index, "REALGetArrayInt")) return 0;
  if (void *base = GetArrayBasePointer(a)) return Load<int64_t>(base, index);
  int64_t value = 0;
  REALGetArrayValueInteger(AsArray(a), index, &value);
  return value;
}

// Returns the handle instead of filling a pointer; null stands for a nil array, a bad index or an
// empty slot. In place the caller receives a reference to release, as from GetHandleInPlace.
REALstring REALGetArrayString(REALarrayString a, int64_t index) {
  if (!Reachable(a, index, "REALGetArrayString")) return nullptr;
  REALstring s = nullptr;
  if (GetHandleInPlace(GetArrayBasePointer(a), index, &s)) return s;
  // The cast to REALobject selects the host's own function of this name. Passing the typed array
  // handle would call this very function again without end.
  return REALGetArrayString(AsObject(AsArray(a)), index);
}

REALobject REALGetArrayObject(REALarrayObject a, int64_t index) {
  if (!Reachable(a, index, "REALGetArrayObject")) return nullptr;
  REALobject o = nullptr;
  if (GetHandleInPlace(GetArrayBasePointer(a), index, &o)) return o;
  return REALGetArrayObject(AsObject(AsArray(a)), index);
}

// Unlike REALGetArrayObject, this leaves the index to the host and does not read in place, so only
// a nil array is caught here.
REALobject REALGetArrayVariant(REALarrayObject a, int64_t index) {
  if (!a) {
    if (getDebugging()) LogMessage("REALGetArrayVariant", "Array is nil");
    return nullptr;
  }
  return REALGetArrayObject(AsObject(AsArray(a)), index);
}
