// Arrays: one dimension, element storage contiguous at the data pointer,
// laid out in the object as the host version's range does.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "HostEntries.h"
#include "Arrays.h"
#include "HostState.h"
#include "REALarrayEntries.h"
#include "REALhostVersions.h"

// The typed entries the SDK's glue asks for beyond the library's own list,
// in its shape: X(A, op, Type, V, HostV).
#define ZKV_HOST_ONLY_ARRAY_VALUE_ENTRIES(X, A)        \
  X(A, Get, Int8, char, char)                          \
  X(A, Get, UInt8, unsigned char, unsigned char)       \
  X(A, Set, Boolean, bool, RBBoolean)                  \
  X(A, Set, Currency, REALcurrency, REALcurrency)      \
  X(A, Insert, Currency, REALcurrency, REALcurrency)   \
  X(A, Set, Color, RBColor, RBColor)                   \
  X(A, Insert, Color, RBColor, RBColor)                \
  X(A, Get, UInteger, RBUInteger, RBUInteger)          \
  X(A, Set, UInteger, RBUInteger, RBUInteger)          \
  X(A, Insert, UInteger, RBUInteger, RBUInteger)       \
  X(A, Get, Text, REALtext, REALtext)                  \
  X(A, Set, Text, REALtext, REALtext)                  \
  X(A, Insert, Text, REALtext, REALtext)

namespace standin {

// Simulates a host's one-dimensional arrays. An array is an object whose ArrayRec payload holds
// the element storage, while writeFields mirrors type, address, capacity and upper bound into the
// object's own memory for code that reads them there. Calls pass through arrayOf, which rejects
// nil, other objects and wrong element types, and then inRange, before they touch a slot. The
// typed entries work in two steps: procFor hands out a function, and that function does the
// checked get, set or insert. String and object elements carry a reference that the array owns and
// gives back in release.
ArrayState &arrayState() { return areaState<ArrayState>(); }

const ArrayConfig &arrayConfig() { return state().config; }
namespace {

constexpr size_t kArrayObjectBytes = 48;  // instance bytes: fields up to offset 96
// 2 to the 28th is 268,435,456 elements. The limit keeps the upper bound and the capacity within
// the 32-bit fields that writeFields stores, and bounds an array of 8-byte elements to 2 GiB.
constexpr int64_t kMaxElements = int64_t(1) << 28;

// Answers 0 for a type it does not list, which createArray treats as unknown. Structures fall in
// that group because their width differs per array, so they are made by makeStructureArray
// instead.
size_t widthOf(int32_t type) {
  switch (type) {
    case kTypeUInt8: case kTypeSInt8: case kTypeBoolean: return 1;
    case kTypeUInt16: case kTypeSInt16: return 2;
    case kTypeSInt32: case kTypeFloat32: case kTypeUInt32: return 4;
    case kTypeFloat64: case kTypeString: case kTypeObject: case kTypeUInt64: case kTypeSInt64: case kTypeText: return 8;
    default: return 0;
  }
}

bool holdsStrings(int32_t type) { return type == kTypeString; }
// Text elements are counted as objects, not strings, so they go through retainObject and
// releaseObject.
bool holdsObjects(int32_t type) { return type == kTypeObject || type == kTypeText; }

// Storage of new elements: nil handles, numbers as the configuration says.
void clearFresh(const ArrayRec &a, char *at, int64_t elements) {
  // Handles must start as nil whatever the configured byte is, because readHandle later takes
  // these bytes as a pointer to release. For numbers the byte shows: with 255, a fresh signed
  // 32-bit element reads -1.
  const bool handles = holdsStrings(a.type) || holdsObjects(a.type);
  std::memset(at, handles ? 0 : arrayConfig().arrayFreshByte, static_cast<size_t>(elements) * a.width);
}

// A name not seen before starts at 0 in the map, so its first call makes it 1.
void countCall(const char *entry) { ++arrayState().calls[entry]; }

template <typename T>
void put(char *memory, size_t offset, T value) {
  // Copying bytes avoids an aligned, typed store into raw instance memory.
  std::memcpy(memory + offset, &value, sizeof value);
}

// Writes the layout fields the library reads in place.
void writeFields(const ObjectRec &rec) {
  // Needs the payload to be attached already. Run it again after any change to data, count or
  // capacity, or the object's fields go stale against the ArrayRec.
  const ArrayRec &a = *arrayIn(rec);
  const ArrayConfig &config = arrayConfig();
  char *m = rec.memory;
  // Clears the block first, so the gaps between the fields of the chosen layout read as zero and
  // nothing of an earlier write remains.
  std::memset(m + kHeaderSize, 0, kArrayObjectBytes);
  put<int32_t>(m, 48, a.type);
  put<char *>(m, 56, config.arrayDataHidden ? nullptr : a.data);
  // The two layouts share offsets 48 and 56 and part ways after them: the wide one uses 64-bit
  // dimension and capacity fields, which pushes the upper bound from offset 76 to 84.
  if (a.wide) {
    put<int64_t>(m, 64, config.arrayDimensionCount);
    put<int64_t>(m, 72, a.capacity);
    // The field holds the upper bound, not the count: 5 elements store 4, and an empty array
    // stores -1.
    put<int32_t>(m, 84, static_cast<int32_t>(a.count - 1));
  } else {
    put<int32_t>(m, 64, static_cast<int32_t>(config.arrayDimensionCount));
    put<int32_t>(m, 68, static_cast<int32_t>(a.capacity));
    put<int32_t>(m, 76, static_cast<int32_t>(a.count - 1));
  }
}

// Does no range check; callers run inRange first. An index equal to count is allowed only where
// insertSlot has already made room for it.
char *slot(ArrayRec &a, int64_t index) { return a.data + static_cast<size_t>(index) * a.width; }

void *readHandle(ArrayRec &a, int64_t index) {
  void *h;
  std::memcpy(&h, slot(a, index), sizeof h);
  return h;
}

// Numeric types fall through both tests and nothing happens, so callers need not ask first whether
// the array holds handles.
void retainElement(int32_t type, void *h, const char *entry) {
  if (holdsStrings(type)) retainString(static_cast<REALstring>(h), entry);
  else if (holdsObjects(type)) retainObject(h, entry);
}

void releaseElement(int32_t type, void *h, const char *entry) {
  if (holdsStrings(type)) releaseString(static_cast<REALstring>(h), entry);
  else if (holdsObjects(type)) releaseObject(h, entry);
}

// The live array rec of a with one of the element types; null (and a
// violation) otherwise.
ObjectRec *arrayOf(const void *a, const char *entry, std::initializer_list<int32_t> types) {
  // Tested before liveObject so that nil gets a message of its own.
  if (!a) {
    violation(std::string(entry) + " was given a nil array.");
    return nullptr;
  }
  ObjectRec *rec = liveObject(a, entry);
  if (!rec) return nullptr;
  // An object can be live and still carry no array payload; its class name goes into the message.
  if (!arrayIn(*rec)) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + ", not an array.");
    return nullptr;
  }
  // The accepted types are what ties an entry's value size to the array's element width, since the
  // copies in getValue, setValue and insertValue use sizeof(V).
  for (int32_t t : types)
    if (arrayIn(*rec)->type == t) return rec;
  violation(std::string(entry) + " was given an array of element type " + std::to_string(arrayIn(*rec)->type) +
            ", which it does not handle.");
  return nullptr;
}

// The limit is exclusive. Reads and writes pass count, while insertSlot passes count + 1 so that
// the position just past the end is valid.
bool inRange(int64_t index, int64_t limit, const char *entry) {
  if (index >= 0 && index < limit) return true;
  violation(std::string(entry) + " was given the index " + std::to_string(index) + " outside 0 to " +
            std::to_string(limit - 1) + ".");
  return false;
}

// Room for one more element; false when none is left.
bool grow(ObjectRec &rec) {
  ArrayRec &a = *arrayIn(rec);
  if (a.count < a.capacity) return true;
  if (a.capacity >= kMaxElements) return false;
  // Doubles, with a floor of 4 and a ceiling of kMaxElements: capacity 1 becomes 4, then 8, then
  // 16.
  int64_t capacity = std::min<int64_t>(kMaxElements, std::max<int64_t>(4, a.capacity * 2));
  char *data = static_cast<char *>(std::calloc(static_cast<size_t>(capacity), a.width));
  if (!data) return false;
  // The old block is freed only after the copy, and a failed allocation returns before this point,
  // leaving the array as it was. Handles move as plain bytes, so their reference counts stay the
  // same.
  if (a.data) std::memcpy(data, a.data, static_cast<size_t>(a.count) * a.width);
  std::free(a.data);
  a.data = data;
  a.capacity = capacity;
  return true;
}

// Opens a slot at index (0 to count) and answers it, or null.
char *insertSlot(ObjectRec &rec, int64_t index, const char *entry) {
  ArrayRec &a = *arrayIn(rec);
  // With 3 elements, indexes 0 to 3 are accepted, and 3 appends.
  if (!inRange(index, a.count + 1, entry)) return nullptr;
  if (!grow(rec)) {
    violation(std::string(entry) + " could not grow the array.");
    return nullptr;
  }
  // Computed after grow, which may have moved the storage.
  char *at = slot(a, index);
  // Shifts the tail up by one slot; the ranges overlap, hence memmove. Inserting at 1 among 3
  // elements moves elements 1 and 2, and inserting at the end moves zero bytes.
  std::memmove(at + a.width, at, static_cast<size_t>(a.count - index) * a.width);
  // The slot still holds the bytes of the element just moved up. Clearing it keeps a handle from
  // appearing twice with a single reference behind it.
  clearFresh(a, at, 1);
  ++a.count;
  // Publishes the new upper bound and, if grow replaced the block, its new address and capacity.
  writeFields(rec);
  return at;
}

template <typename V>
void getValue(const char *entry, const void *a, int64_t index, V *out, std::initializer_list<int32_t> types) {
  *out = V();
  // The output was reset to V() beforehand, so a refused call yields a zero value.
  ObjectRec *rec = arrayOf(a, entry, types);
  if (!rec || !inRange(index, arrayIn(*rec)->count, entry)) return;
  std::memcpy(out, slot(*arrayIn(*rec), index), sizeof(V));
}

template <typename V>
void setValue(const char *entry, const void *a, int64_t index, V value, std::initializer_list<int32_t> types) {
  ObjectRec *rec = arrayOf(a, entry, types);
  if (!rec || !inRange(index, arrayIn(*rec)->count, entry)) return;
  std::memcpy(slot(*arrayIn(*rec), index), &value, sizeof(V));
}

template <typename V>
void insertValue(const char *entry, const void *a, int64_t index, V value, std::initializer_list<int32_t> types) {
  ObjectRec *rec = arrayOf(a, entry, types);
  if (!rec) return;
  char *at = insertSlot(*rec, index, entry);
  if (!at) return;
  std::memcpy(at, &value, sizeof(V));
}

void *getHandle(const char *entry, const void *a, int64_t index, std::initializer_list<int32_t> types) {
  ObjectRec *rec = arrayOf(a, entry, types);
  if (!rec || !inRange(index, arrayIn(*rec)->count, entry)) return nullptr;
  void *h = readHandle(*arrayIn(*rec), index);
  // The caller gets a reference of its own, so the element outlives a later overwrite or the death
  // of the array. The caller must release it.
  retainElement(arrayIn(*rec)->type, h, entry);
  return h;
}

bool validElement(int32_t type, const void *h, const char *entry) {
  // Nil is a legal element of string, object and Text arrays.
  if (!h) return true;
  if (holdsStrings(type)) return liveString(static_cast<REALstring>(const_cast<void *>(h)), entry) != nullptr;
  ObjectRec *rec = liveObject(h, entry);
  if (!rec) return false;
  // Uses the array's type, not the entry's. The Object entries also accept Text arrays, so this
  // test is what keeps an object of another class out when it arrives through them.
  if (type == kTypeText && !isA(*rec, "Text")) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + " for a Text array.");
    return false;
  }
  return true;
}

// The handle entries: string and object elements are retained while held.
template <typename H>
void getHandleValue(const char *entry, const void *a, int64_t index, H *out, std::initializer_list<int32_t> types) {
  *out = static_cast<H>(getHandle(entry, a, index, types));
}

void setHandle(const char *entry, const void *a, int64_t index, void *value, std::initializer_list<int32_t> types) {
  ObjectRec *rec = arrayOf(a, entry, types);
  if (!rec || !inRange(index, arrayIn(*rec)->count, entry)) return;
  if (!validElement(arrayIn(*rec)->type, value, entry)) return;
  // The old handle is read before it is overwritten and released last. Retaining the new one first
  // matters when both are the same: releasing first could destroy an element whose only reference
  // is this slot.
  void *old = readHandle(*arrayIn(*rec), index);
  retainElement(arrayIn(*rec)->type, value, entry);
  std::memcpy(slot(*arrayIn(*rec), index), &value, sizeof value);
  releaseElement(arrayIn(*rec)->type, old, entry);
}

void insertHandle(const char *entry, const void *a, int64_t index, void *value, std::initializer_list<int32_t> types) {
  ObjectRec *rec = arrayOf(a, entry, types);
  // The value is checked before the slot is opened, so a refused value leaves the array unchanged.
  if (!rec || !validElement(arrayIn(*rec)->type, value, entry)) return;
  char *at = insertSlot(*rec, index, entry);
  if (!at) return;
  // Retained only once the slot exists; a bad index or failed growth returns earlier and leaves no
  // stray reference.
  retainElement(arrayIn(*rec)->type, value, entry);
  std::memcpy(at, &value, sizeof value);
}

// The element types each typed entry accepts. The library's Boolean setter
// goes through the Int8 setter; Currency and Color read 64-bit and 32-bit
// integer storage.
const std::initializer_list<int32_t> kStorageInteger = {kTypeSInt64};
// The suffix of each list's name must match an entry's type name, because ZKV_HOST_ARRAY_TRAITS
// pastes the two together. At namespace scope the lists keep their backing arrays for the whole
// run, so types() may return them by reference.
const std::initializer_list<int32_t> kStorageInt8 = {kTypeSInt8, kTypeBoolean};
const std::initializer_list<int32_t> kStorageUInt8 = {kTypeUInt8};
const std::initializer_list<int32_t> kStorageInt16 = {kTypeSInt16};
const std::initializer_list<int32_t> kStorageUInt16 = {kTypeUInt16};
const std::initializer_list<int32_t> kStorageInt32 = {kTypeSInt32};
const std::initializer_list<int32_t> kStorageUInt32 = {kTypeUInt32};
const std::initializer_list<int32_t> kStorageInt64 = {kTypeSInt64};
const std::initializer_list<int32_t> kStorageUInt64 = {kTypeUInt64};
// Narrower than the Int8 list: a Boolean entry refuses a signed 8-bit array, while an Int8 entry
// takes both.
const std::initializer_list<int32_t> kStorageBoolean = {kTypeBoolean};
const std::initializer_list<int32_t> kStorageSingle = {kTypeFloat32};
const std::initializer_list<int32_t> kStorageDouble = {kTypeFloat64};
const std::initializer_list<int32_t> kStorageCurrency = {kTypeSInt64, kTypeUInt64};
const std::initializer_list<int32_t> kStorageColor = {kTypeUInt32, kTypeSInt32};
const std::initializer_list<int32_t> kStorageString = {kTypeString};
// Text arrays can be used through the Object entries, but kStorageText does not let object arrays
// through the Text entries.
const std::initializer_list<int32_t> kStorageObject = {kTypeObject, kTypeText};
const std::initializer_list<int32_t> kStorageUInteger = {kTypeUInt64};
const std::initializer_list<int32_t> kStorageText = {kTypeText};

// One typed entry: handles (strings, objects) are retained while held.
template <typename V>
void GetElement(const char *entry, const void *a, int64_t index, V *out, std::initializer_list<int32_t> types) {
  // The choice is made at compile time because the branch not taken would not compile: a void
  // pointer cannot be static_cast to a number.
  if constexpr (std::is_pointer_v<V>) getHandleValue(entry, a, index, out, types);
  else getValue(entry, a, index, out, types);
}

template <typename V>
void SetElement(const char *entry, const void *a, int64_t index, V value, std::initializer_list<int32_t> types) {
  // The casts strip any const from the handle type so that one untyped setHandle serves strings,
  // objects and Text.
  if constexpr (std::is_pointer_v<V>) setHandle(entry, a, index, const_cast<void *>(static_cast<const void *>(value)), types);
  else setValue(entry, a, index, value, types);
}

template <typename V>
void InsertElement(const char *entry, const void *a, int64_t index, V value, std::initializer_list<int32_t> types) {
  if constexpr (std::is_pointer_v<V>) insertHandle(entry, a, index, const_cast<void *>(static_cast<const void *>(value)), types);
  else insertValue(entry, a, index, value, types);
}

}  // namespace

// An object without a payload also gives null, since dynamic_cast passes a null pointer through.
// The object keeps ownership of the result.
ArrayRec *arrayIn(const ObjectRec &rec) { return dynamic_cast<ArrayRec *>(rec.payload.get()); }

// Frees storage only and releases no elements. After release has run, data is null and this does
// nothing.
ArrayRec::~ArrayRec() { std::free(data); }

// Elements are released while their storage still exists. Afterwards count is 0 and data is null,
// so a repeated call finds nothing to give back.
void ArrayRec::release(ObjectRec &owner) {
  for (int64_t i = 0; i < count; ++i)
    if (holdsStrings(type) || holdsObjects(type)) releaseElement(type, readHandle(*this, i), "The array destructor");
  std::free(data);
  data = nullptr;
  count = 0;
  // Offset 56 is the data address in both layouts; clearing it leaves no pointer to freed storage
  // in the object.
  std::memset(owner.memory + 56, 0, 8);
}

namespace plain {
REALarray RuntimeArrayCreateSingleDimBoundedArray(REALArrayType elementType, RBInteger upperBound) {
  // Counted before validation, so refused requests count too. Host code that calls createArray
  // directly is not counted.
  countCall(currentEntry());
  return createArray(elementType, upperBound);
}
}  // namespace plain

// An array of the element type with upperBound + 1 elements, one reference
// for the caller; the body of the create entry, for the host's own use too.
REALarray createArray(REALArrayType elementType, RBInteger upperBound) {
  const ArrayConfig &config = arrayConfig();
  size_t width = widthOf(elementType);
  if (width == 0) {
    violation("RuntimeArrayCreateSingleDimBoundedArray was given the unknown element type " + std::to_string(elementType) + ".");
    return nullptr;
  }
  // -1 is the valid bound of an empty array.
  if (upperBound < -1) {
    violation("RuntimeArrayCreateSingleDimBoundedArray was given the upper bound " + std::to_string(upperBound) + ".");
    return nullptr;
  }
  // The highest bound let through is kMaxElements - 1, which means exactly kMaxElements elements.
  if (upperBound >= kMaxElements) {
    violation("RuntimeArrayCreateSingleDimBoundedArray was given the upper bound " + std::to_string(upperBound) + ", more than " +
              std::to_string(kMaxElements) + " elements.");
    return nullptr;
  }
  auto a = std::make_unique<ArrayRec>();
  a->type = elementType;
  a->width = width;
  // A bound of 4 with arrayExtraElements at 1 gives 6 elements instead of 5. The clamp keeps a
  // negative setting from taking the count below 0.
  a->count = std::clamp<int64_t>(upperBound + 1 + config.arrayExtraElements, 0, kMaxElements);
  // At least one element is allocated because calloc may answer null for zero bytes, which would
  // look like a failed allocation. It also gives an empty array a data address.
  a->capacity = std::max<int64_t>(a->count, 1);
  a->data = static_cast<char *>(std::calloc(static_cast<size_t>(a->capacity), width));
  if (!a->data) return nullptr;
  clearFresh(*a, a->data, a->capacity);
  // The library reads the layout of the version it was told: 0.0 without the entry.
  double reported = removed("REALGetRBVersion") ? 0.0 : state().config.hostVersion;
  // The inequality acts as an exclusive or: otherArrayLayout flips whichever layout the reported
  // version calls for.
  a->wide = (reported >= kHostWideArrays) != config.otherArrayLayout;
  REALobject o = allocateObject(findClass("Array"), kArrayObjectBytes);
  if (!o) {
    std::free(a->data);
    return nullptr;
  }
  ObjectRec *rec = objectRec(o);
  // The payload must be attached before writeFields, which finds the ArrayRec through the object.
  rec->payload = std::move(a);
  writeFields(*rec);
  if (config.arrayHostReference) {
    retainObject(o, "RuntimeArrayCreateSingleDimBoundedArray");
    // Remembers the extra reference so that releaseHostReferences can give it back.
    arrayState().held.push_back(o);
  }
  return reinterpret_cast<REALarray>(o);
}

namespace plain {
// Answers -1 for anything that is not an array, the same number as for an empty one; the violation
// is what tells them apart.
RBInteger RuntimeUBound(void *a) {
  countCall(currentEntry());
  ObjectRec *rec = arrayOf(a, currentEntry(),
                           {kTypeSInt32, kTypeFloat32, kTypeFloat64, kTypeString, kTypeObject, kTypeUInt8, kTypeSInt8,
                            kTypeUInt16, kTypeSInt16, kTypeUInt32, kTypeUInt64, kTypeSInt64, kTypeBoolean, kTypeText,
                            kTypeStructure});
  if (!rec) return int64_t(-1);
  // The substitute answer applies only after the array has been accepted. Without one, 5 elements
  // answer 4.
  return arrayState().uBoundAnswer.value_or(arrayIn(*rec)->count - 1);
}

// Answers 0 when the array or index is refused, and takes signed 32-bit arrays only.
int RuntimeDirectReadIntArray(REALintArray a, RBInteger index) {
  countCall(currentEntry());
  int32_t out = 0;
  getValue(currentEntry(), a, index, &out, kStorageInt32);
  return int(out);
}
}  // namespace plain

// A structure array's element, copied whole into the caller's storage.
namespace plain {
void RuntimeDirectReadStructureArray(REALarray a, RBInteger index, void *structure) {
  countCall(currentEntry());
  ObjectRec *rec = arrayOf(a, currentEntry(), {kTypeStructure});
  if (!rec || !inRange(index, arrayIn(*rec)->count, currentEntry())) return;
  if (!structure) {
    violation(std::string(currentEntry()) + " was given no storage for the structure.");
    return;
  }
  // Copies the array's own element width. No size is passed in, so the caller's storage must be at
  // least that large.
  std::memcpy(structure, slot(*arrayIn(*rec), index), arrayIn(*rec)->width);
}

// The string comes with a reference for the caller to release; nil means a nil element or a
// refused call.
REALstring RuntimeDirectReadStringArray(REALobject a, RBInteger index) {
  countCall(currentEntry());
  return static_cast<REALstring>(getHandle(currentEntry(), a, index, kStorageString));
}

REALobject RuntimeDirectReadObjectArray(REALobject a, RBInteger index) {
  countCall(currentEntry());
  return static_cast<REALobject>(getHandle(currentEntry(), a, index, kStorageObject));
}
}  // namespace plain

namespace {

// One typed entry of the contract: its name, the label its functions run
// under (faults are armed on the entry), its value type and element types.
#define ZKV_HOST_ARRAY_TRAITS(Unused, op, T, V, HostV)                                              \
  struct op##T##Entry {                                                                           \
    static constexpr const char *name = "Plugin" #T "Array" #op "Proc";                          \
    static constexpr const char *function = "the function of Plugin" #T "Array" #op "Proc";      \
    using Value = HostV;                                                                          \
    static const std::initializer_list<int32_t> &types() { return kStorage##T; }                  \
  };
// Makes one traits struct per entry. For Set and Currency it is SetCurrencyEntry, named
// "PluginCurrencyArraySetProc", with kStorageCurrency as its types.
ZKV_ARRAY_VALUE_ENTRIES(ZKV_HOST_ARRAY_TRAITS, _)
ZKV_HOST_ONLY_ARRAY_VALUE_ENTRIES(ZKV_HOST_ARRAY_TRAITS, _)
#undef ZKV_HOST_ARRAY_TRAITS

// The functions the host answers for an array, in the contract's argument
// orders: get returns the element, set takes the value before the index.
template <typename E> typename E::Value getFunction(REALarray a, RBInteger index) {
  // Starts as a zero or nil value, which is what the caller sees if the guarded body ends early.
  typename E::Value out{};
  guardedVoid(E::function, [&] { GetElement<typename E::Value>(E::name, a, index, &out, E::types()); });
  return out;
}

template <typename E> void setFunction(REALarray a, typename E::Value value, RBInteger index) {
  // The guard runs under the function's label, while violations raised by the checks carry the
  // entry's name.
  guardedVoid(E::function, [&] { SetElement<typename E::Value>(E::name, a, index, value, E::types()); });
}

template <typename E> void insertFunction(REALarray a, RBInteger index, typename E::Value value) {
  guardedVoid(E::function, [&] { InsertElement<typename E::Value>(E::name, a, index, value, E::types()); });
}

// The typed entry itself: a function for an array of an element type it
// serves; null (and a violation) for anything else.
template <typename E> void *procFor(REALarray a, void *function) {
  countCall(E::name);
  // This check covers only the array the entry was asked about. The function receives an array
  // again on each call and checks that one itself.
  return arrayOf(a, E::name, E::types()) ? function : nullptr;
}

}  // namespace

namespace plain {

// For Get and Int8 this defines PluginInt8ArrayGetProc, which hands out the address of
// getFunction<GetInt8Entry>.
#define ZKV_HOST_ARRAY_VALUE(Unused, op, T, V, HostV)                                                       \
  void *Plugin##T##Array##op##Proc(REALarray a) {                                                          \
    return procFor<op##T##Entry>(a, reinterpret_cast<void *>(&ZKV_HOST_ARRAY_FUNCTION_##op<op##T##Entry>)); \
  }
// These names turn the operation pasted by the macro above into a function template. They are
// looked up when the lists below are expanded, so they must stay defined until then.
#define ZKV_HOST_ARRAY_FUNCTION_Get getFunction
#define ZKV_HOST_ARRAY_FUNCTION_Set setFunction
#define ZKV_HOST_ARRAY_FUNCTION_Insert insertFunction
ZKV_ARRAY_VALUE_ENTRIES(ZKV_HOST_ARRAY_VALUE, _)
ZKV_HOST_ONLY_ARRAY_VALUE_ENTRIES(ZKV_HOST_ARRAY_VALUE, _)
}  // namespace plain
#undef ZKV_HOST_ARRAY_VALUE
#undef ZKV_HOST_ARRAY_FUNCTION_Get
#undef ZKV_HOST_ARRAY_FUNCTION_Set
#undef ZKV_HOST_ARRAY_FUNCTION_Insert

// Arrays of structures are the host's own (a method's "x() As S"
// parameter): elements of the structure's size, zeroed.
REALarray Host::makeStructureArray(size_t elementBytes, int64_t count) {
  HostLock lock(state().mutex);
  // Bounds the total bytes rather than the element count: with 16-byte structures, 16,777,216
  // elements are the most allowed. Dividing avoids an overflowing product, and an empty array
  // divides by 1.
  if (elementBytes == 0 || count < 0 || count >= kMaxElements ||
      elementBytes > static_cast<size_t>(kMaxElements) / static_cast<size_t>(std::max<int64_t>(count, 1)))
    return nullptr;
  auto a = std::make_unique<ArrayRec>();
  a->type = kTypeStructure;
  a->width = elementBytes;
  a->count = count;
  a->capacity = std::max<int64_t>(count, 1);
  a->data = static_cast<char *>(std::calloc(static_cast<size_t>(a->capacity), elementBytes));
  if (!a->data) return nullptr;
  // The layout follows the configured host version alone; otherArrayLayout is not consulted here.
  a->wide = state().config.hostVersion >= kHostWideArrays;
  REALobject o = allocateObject(findClass("Array"), kArrayObjectBytes);
  if (!o) {
    std::free(a->data);
    return nullptr;
  }
  ObjectRec *rec = objectRec(o);
  rec->payload = std::move(a);
  writeFields(*rec);
  return reinterpret_cast<REALarray>(o);
}

bool Host::structureElement(REALarray array, int64_t index, void *bytes, size_t size, bool write) {
  HostLock lock(state().mutex);
  ObjectRec *rec = arrayOf(array, "structureElement", {kTypeStructure});
  // The size must equal the element width exactly. A null buffer or a wrong size answers false
  // without a violation, while a bad array or index reports one.
  if (!rec || !bytes || size != arrayIn(*rec)->width || !inRange(index, arrayIn(*rec)->count, "structureElement")) return false;
  if (write) std::memcpy(slot(*arrayIn(*rec), index), bytes, size);
  else std::memcpy(bytes, slot(*arrayIn(*rec), index), size);
  return true;
}

std::map<std::string, int64_t> Host::takeArrayCalls() {
  HostLock lock(state().mutex);
  // Reading also resets: the next call returns only what was counted since this one.
  return std::exchange(arrayState().calls, {});
}

void Host::releaseHostReferences() {
  HostLock lock(state().mutex);
  // The list is emptied before the first release, so a second call releases nothing twice.
  for (const void *a : std::exchange(arrayState().held, {})) releaseObject(a, "The host");
}

// An empty optional brings back the real upper bound. The substitute affects what RuntimeUBound
// answers, not the range checks or the object's fields.
void Host::answerArrayUBound(std::optional<int64_t> upperBound) {
  HostLock lock(state().mutex);
  arrayState().uBoundAnswer = upperBound;
}

}  // namespace standin
