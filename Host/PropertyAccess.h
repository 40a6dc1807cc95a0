// The host's one property access by name: every typed REALGetPropValue* /
// REALSetPropValue* entry and the host's face go through it. A property is
// found on the object's class chain (leaf first, class extensions with
// their class) or among the framework's native properties; its declared
// type comes from the host language's vocabulary. A standard accessor reads
// and writes the instance data at its offset, checked against the declaring
// class's data size; custom accessors are called with the property's own
// C type; handles follow the SDK's rules (a get hands the caller a
// reference, a standard set locks the new value and releases the old).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "HostState.h"
#include "language/Types.h"

namespace standin {

// A value in the property's own C type, as bytes (at most 8).
struct CellValue {
  alignas(8) unsigned char bytes[8] = {};
  template <typename T>
  T as() const {
    static_assert(sizeof(T) <= sizeof bytes);
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  template <typename T>
  static CellValue of(T v) {
    static_assert(sizeof(T) <= sizeof(bytes));
    CellValue c;
    std::memcpy(c.bytes, &v, sizeof v);
    return c;
  }
};

// A framework class's property the host serves natively.
struct NativeProperty {
  const char *className;
  const char *name;
  const char *type;
  // Reads into out (a handle with a reference for the caller); false: none.
  bool (*get)(ObjectRec &rec, CellValue *out);
  // Null: read-only.
  bool (*set)(ObjectRec &rec, const CellValue &value);
};
// The native property of the object's class chain by name, or null
// (FrameworkClasses.cpp).
const NativeProperty *nativeProperty(const ObjectRec &rec, const char *name);

// What a lookup by name found.
struct FoundProperty {
  const REALproperty *property = nullptr;  // a registered one
  const ClassInfo *owner = nullptr;        // its declaring class
  bool extension = false;                  // declared by a class extension
  const NativeProperty *native = nullptr;  // or a framework one
  host_language::TypeInfo type;
  std::string typeName;
  explicit operator bool() const { return property || native; }
};
FoundProperty findPropertyOf(const ObjectRec &rec, const char *name);

// The bytes of a standard accessor's field in the instance, or null (and a
// violation naming the entry, owner and member) when offset and width leave
// the declaring class's data size.
char *standardSlot(ObjectRec &rec, const FoundProperty &f, const char *entry);

// Reads and writes the property in its own C type. False (value untouched)
// when it has no getter / setter, an accessor misbehaved, or a standard
// field lies outside the instance.
bool readCell(REALobject o, ObjectRec &rec, const FoundProperty &f, CellValue *out, const char *entry);
bool writeCell(REALobject o, ObjectRec &rec, const FoundProperty &f, const CellValue &value, const char *entry);

}  // namespace standin
