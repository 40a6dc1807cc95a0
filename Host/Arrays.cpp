// Arrays: one dimension, element storage contiguous at the data pointer,
// laid out in the object as the host version's range does.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

constexpr size_t kArrayObjectBytes = 48;  // instance bytes: fields up to offset 96
constexpr int64_t kMaxElements = int64_t(1) << 28;

size_t widthOf(int32_t type) {
  switch (type) {
    case kTypeUInt8: case kTypeInt8: case kTypeBoolean: return 1;
    case kTypeUInt16: case kTypeInt16: return 2;
    case kTypeInt32: case kTypeSingle: case kTypeUInt32: return 4;
    case kTypeDouble: case kTypeString: case kTypeObject: case kTypeUInt64: case kTypeInt64: case kTypeText: return 8;
    default: return 0;
  }
}

bool holdsStrings(int32_t type) { return type == kTypeString; }
bool holdsObjects(int32_t type) { return type == kTypeObject || type == kTypeText; }

template <typename T>
void put(char *memory, size_t offset, T value) {
  std::memcpy(memory + offset, &value, sizeof value);
}

// Writes the layout fields the library reads in place.
void writeFields(const ObjectRec &rec) {
  const ArrayRec &a = *rec.array;
  char *m = rec.memory;
  std::memset(m + kHeaderSize, 0, kArrayObjectBytes);
  put<int32_t>(m, 48, a.type);
  put<char *>(m, 56, a.data);
  if (a.wide) {
    put<int64_t>(m, 64, 1);
    put<int64_t>(m, 72, a.capacity);
    put<int32_t>(m, 84, static_cast<int32_t>(a.count - 1));
  } else {
    put<int32_t>(m, 64, 1);
    put<int32_t>(m, 68, static_cast<int32_t>(a.capacity));
    put<int32_t>(m, 76, static_cast<int32_t>(a.count - 1));
  }
}

char *slot(ArrayRec &a, int64_t index) { return a.data + static_cast<size_t>(index) * a.width; }

void *readHandle(ArrayRec &a, int64_t index) {
  void *h;
  std::memcpy(&h, slot(a, index), sizeof h);
  return h;
}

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
  if (!a) {
    violation(std::string(entry) + " was given a nil array.");
    return nullptr;
  }
  ObjectRec *rec = liveObject(a, entry);
  if (!rec) return nullptr;
  if (!rec->array) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + ", not an array.");
    return nullptr;
  }
  for (int32_t t : types)
    if (rec->array->type == t) return rec;
  violation(std::string(entry) + " was given an array of element type " + std::to_string(rec->array->type) +
            ", which it does not handle.");
  return nullptr;
}

bool inRange(int64_t index, int64_t limit, const char *entry) {
  if (index >= 0 && index < limit) return true;
  violation(std::string(entry) + " was given the index " + std::to_string(index) + " outside 0 to " +
            std::to_string(limit - 1) + ".");
  return false;
}

// Room for one more element; false when none is left.
bool grow(ObjectRec &rec) {
  ArrayRec &a = *rec.array;
  if (a.count < a.capacity) return true;
  if (a.capacity >= kMaxElements) return false;
  int64_t capacity = std::min<int64_t>(kMaxElements, std::max<int64_t>(4, a.capacity * 2));
  char *data = static_cast<char *>(std::calloc(static_cast<size_t>(capacity), a.width));
  if (!data) return false;
  if (a.data) std::memcpy(data, a.data, static_cast<size_t>(a.count) * a.width);
  std::free(a.data);
  a.data = data;
  a.capacity = capacity;
  return true;
}

// Opens a slot at index (0 to count) and answers it, or null.
char *insertSlot(ObjectRec &rec, int64_t index, const char *entry) {
  ArrayRec &a = *rec.array;
  if (!inRange(index, a.count + 1, entry)) return nullptr;
  if (!grow(rec)) {
    violation(std::string(entry) + " could not grow the array.");
    return nullptr;
  }
  char *at = slot(a, index);
  std::memmove(at + a.width, at, static_cast<size_t>(a.count - index) * a.width);
  std::memset(at, 0, a.width);
  ++a.count;
  writeFields(rec);
  return at;
}

template <typename V>
void getValue(const char *entry, const void *a, int64_t index, V *out, std::initializer_list<int32_t> types) {
  guardedVoid(entry, [&] {
    if (!out) {
      violation(std::string(entry) + " was given no place for the value.");
      return;
    }
    *out = V();
    ObjectRec *rec = arrayOf(a, entry, types);
    if (!rec || !inRange(index, rec->array->count, entry)) return;
    if constexpr (std::is_same_v<V, bool>) {
      *out = *slot(*rec->array, index) != 0;
    } else {
      std::memcpy(out, slot(*rec->array, index), sizeof(V));
    }
  });
}

template <typename V>
void setValue(const char *entry, const void *a, int64_t index, V value, std::initializer_list<int32_t> types) {
  guardedVoid(entry, [&] {
    ObjectRec *rec = arrayOf(a, entry, types);
    if (!rec || !inRange(index, rec->array->count, entry)) return;
    std::memcpy(slot(*rec->array, index), &value, sizeof(V));
  });
}

template <typename V>
void insertValue(const char *entry, const void *a, int64_t index, V value, std::initializer_list<int32_t> types) {
  guardedVoid(entry, [&] {
    ObjectRec *rec = arrayOf(a, entry, types);
    if (!rec) return;
    if (char *at = insertSlot(*rec, index, entry)) std::memcpy(at, &value, sizeof(V));
  });
}

void *getHandle(const char *entry, const void *a, int64_t index, std::initializer_list<int32_t> types) {
  ObjectRec *rec = arrayOf(a, entry, types);
  if (!rec || !inRange(index, rec->array->count, entry)) return nullptr;
  void *h = readHandle(*rec->array, index);
  retainElement(rec->array->type, h, entry);
  return h;
}

bool validElement(int32_t type, const void *h, const char *entry) {
  if (!h) return true;
  if (holdsStrings(type)) return liveString(static_cast<REALstring>(const_cast<void *>(h)), entry) != nullptr;
  ObjectRec *rec = liveObject(h, entry);
  if (!rec) return false;
  if (type == kTypeText && !isA(*rec, "Text")) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + " for a Text array.");
    return false;
  }
  return true;
}

// The handle entries: string and object elements are retained while held.
template <typename H>
void getHandleValue(const char *entry, const void *a, int64_t index, H *out, std::initializer_list<int32_t> types) {
  guardedVoid(entry, [&] {
    if (!out) return violation(std::string(entry) + " was given no place for the value.");
    *out = static_cast<H>(getHandle(entry, a, index, types));
  });
}

void setHandle(const char *entry, const void *a, int64_t index, void *value, std::initializer_list<int32_t> types) {
  guardedVoid(entry, [&] {
    ObjectRec *rec = arrayOf(a, entry, types);
    if (!rec || !inRange(index, rec->array->count, entry)) return;
    if (!validElement(rec->array->type, value, entry)) return;
    void *old = readHandle(*rec->array, index);
    retainElement(rec->array->type, value, entry);
    std::memcpy(slot(*rec->array, index), &value, sizeof value);
    releaseElement(rec->array->type, old, entry);
  });
}

void insertHandle(const char *entry, const void *a, int64_t index, void *value, std::initializer_list<int32_t> types) {
  guardedVoid(entry, [&] {
    ObjectRec *rec = arrayOf(a, entry, types);
    if (!rec || !validElement(rec->array->type, value, entry)) return;
    char *at = insertSlot(*rec, index, entry);
    if (!at) return;
    retainElement(rec->array->type, value, entry);
    std::memcpy(at, &value, sizeof value);
  });
}

const std::initializer_list<int32_t> kStringTypes = {kTypeString};
const std::initializer_list<int32_t> kObjectTypes = {kTypeObject, kTypeText};

}  // namespace

void destroyArray(ObjectRec &rec) {
  std::unique_ptr<ArrayRec> a = std::move(rec.array);
  for (int64_t i = 0; i < a->count; ++i)
    if (holdsStrings(a->type) || holdsObjects(a->type)) releaseElement(a->type, readHandle(*a, i), "The array destructor");
  std::free(a->data);
  std::memset(rec.memory + 56, 0, 8);
}

REALarray REALCreateArray(int32_t elementType, int64_t upperBound) {
  return guarded("REALCreateArray", REALarray(nullptr), [&]() -> REALarray {
    size_t width = widthOf(elementType);
    if (width == 0) {
      violation("REALCreateArray was given the unknown element type " + std::to_string(elementType) + ".");
      return nullptr;
    }
    if (upperBound < -1) {
      violation("REALCreateArray was given the upper bound " + std::to_string(upperBound) + ".");
      return nullptr;
    }
    if (upperBound >= kMaxElements) {
      violation("REALCreateArray was given the upper bound " + std::to_string(upperBound) + ", more than " +
                std::to_string(kMaxElements) + " elements.");
      return nullptr;
    }
    auto a = std::make_unique<ArrayRec>();
    a->type = elementType;
    a->width = width;
    a->count = upperBound + 1;
    a->capacity = std::max<int64_t>(a->count, 1);
    a->data = static_cast<char *>(std::calloc(static_cast<size_t>(a->capacity), width));
    if (!a->data) return nullptr;
    const HostConfig &config = state().config;
    // The library reads the layout of the version it was told: 0.0 without the entry.
    double reported = removed("REALGetRBVersion") ? 0.0 : config.hostVersion;
    a->wide = (reported >= 2021.0) != config.otherArrayLayout;
    REALobject o = allocateObject(findClass("Array"), kArrayObjectBytes);
    if (!o) {
      std::free(a->data);
      return nullptr;
    }
    ObjectRec *rec = objectRec(o);
    rec->array = std::move(a);
    writeFields(*rec);
    return static_cast<REALarray>(o);
  });
}

int64_t REALGetArrayUBound(REALarray a) {
  return guarded("REALGetArrayUBound", int64_t(-1), [&]() -> int64_t {
    ObjectRec *rec = arrayOf(a, "REALGetArrayUBound",
                             {kTypeInt32, kTypeSingle, kTypeDouble, kTypeString, kTypeObject, kTypeUInt8, kTypeInt8,
                              kTypeUInt16, kTypeInt16, kTypeUInt32, kTypeUInt64, kTypeInt64, kTypeBoolean, kTypeText});
    return rec ? rec->array->count - 1 : -1;
  });
}

REALstring REALGetArrayString(REALarray a, int64_t index) {
  return guarded("REALGetArrayString", REALstring(nullptr), [&] {
    return static_cast<REALstring>(getHandle("REALGetArrayString", a, index, kStringTypes));
  });
}

REALobject REALGetArrayObject(REALarray a, int64_t index) {
  return guarded("REALGetArrayObject", REALobject(nullptr), [&] {
    return static_cast<REALobject>(getHandle("REALGetArrayObject", a, index, kObjectTypes));
  });
}

#define ZKV_GET(T, V, ...) \
  void REALGetArrayValue##T(REALarray##T a, int64_t index, V *out) { getValue<V>("REALGetArrayValue" #T, a, index, out, {__VA_ARGS__}); }
#define ZKV_SET(T, V, ...) \
  void REALSetArrayValue##T(REALarray##T a, int64_t index, V value) { setValue<V>("REALSetArrayValue" #T, a, index, value, {__VA_ARGS__}); }
#define ZKV_INSERT(T, V, ...) \
  void REALInsertArrayValue##T(REALarray##T a, int64_t index, V value) { insertValue<V>("REALInsertArrayValue" #T, a, index, value, {__VA_ARGS__}); }

ZKV_GET(Integer, int64_t, kTypeInt64)
ZKV_SET(Integer, int64_t, kTypeInt64)
ZKV_INSERT(Integer, int64_t, kTypeInt64)
// The Boolean setter of the library goes through the Int8 setter.
ZKV_SET(Int8, int8_t, kTypeInt8, kTypeBoolean)
ZKV_INSERT(Int8, int8_t, kTypeInt8)
ZKV_SET(UInt8, uint8_t, kTypeUInt8)
ZKV_INSERT(UInt8, uint8_t, kTypeUInt8)
ZKV_GET(Int16, int16_t, kTypeInt16)
ZKV_SET(Int16, int16_t, kTypeInt16)
ZKV_INSERT(Int16, int16_t, kTypeInt16)
ZKV_GET(UInt16, uint16_t, kTypeUInt16)
ZKV_SET(UInt16, uint16_t, kTypeUInt16)
ZKV_INSERT(UInt16, uint16_t, kTypeUInt16)
ZKV_GET(Int32, int32_t, kTypeInt32)
ZKV_SET(Int32, int32_t, kTypeInt32)
ZKV_INSERT(Int32, int32_t, kTypeInt32)
ZKV_GET(UInt32, uint32_t, kTypeUInt32)
ZKV_SET(UInt32, uint32_t, kTypeUInt32)
ZKV_INSERT(UInt32, uint32_t, kTypeUInt32)
ZKV_GET(Int64, int64_t, kTypeInt64)
ZKV_SET(Int64, int64_t, kTypeInt64)
ZKV_INSERT(Int64, int64_t, kTypeInt64)
ZKV_GET(UInt64, uint64_t, kTypeUInt64)
ZKV_SET(UInt64, uint64_t, kTypeUInt64)
ZKV_INSERT(UInt64, uint64_t, kTypeUInt64)
ZKV_GET(Boolean, bool, kTypeBoolean)
ZKV_GET(Single, float, kTypeSingle)
ZKV_SET(Single, float, kTypeSingle)
ZKV_INSERT(Single, float, kTypeSingle)
ZKV_GET(Double, double, kTypeDouble)
ZKV_SET(Double, double, kTypeDouble)
ZKV_INSERT(Double, double, kTypeDouble)
// Currency and Color read 64-bit and 32-bit integer storage.
ZKV_GET(Currency, int64_t, kTypeInt64, kTypeUInt64)
ZKV_GET(Color, uint32_t, kTypeUInt32, kTypeInt32)

#undef ZKV_GET
#undef ZKV_SET
#undef ZKV_INSERT

void REALInsertArrayValueBoolean(REALarrayBoolean a, int64_t index, bool value) {
  insertValue<uint8_t>("REALInsertArrayValueBoolean", a, index, value ? 1 : 0, {kTypeBoolean});
}

void REALGetArrayValueString(REALarrayString a, int64_t index, REALstring *out) {
  getHandleValue("REALGetArrayValueString", a, index, out, kStringTypes);
}

void REALSetArrayValueString(REALarrayString a, int64_t index, REALstring value) {
  setHandle("REALSetArrayValueString", a, index, value, kStringTypes);
}

void REALInsertArrayValueString(REALarrayString a, int64_t index, REALstring value) {
  insertHandle("REALInsertArrayValueString", a, index, value, kStringTypes);
}

void REALGetArrayValueObject(REALarrayObject a, int64_t index, REALobject *out) {
  getHandleValue("REALGetArrayValueObject", a, index, out, kObjectTypes);
}

void REALSetArrayValueObject(REALarrayObject a, int64_t index, REALobject value) {
  setHandle("REALSetArrayValueObject", a, index, value, kObjectTypes);
}

void REALInsertArrayValueObject(REALarrayObject a, int64_t index, REALobject value) {
  insertHandle("REALInsertArrayValueObject", a, index, value, kObjectTypes);
}

}  // namespace standin
