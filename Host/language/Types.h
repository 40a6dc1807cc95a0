// The host language's type vocabulary: for every type name the kind of
// value, its width and alignment in instance data, structures and handler
// arguments, and who owns it. The one table the stand-in host and
// plugin-host both read, so that a type cannot be 4 bytes in one and
// unsupported in the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host_language {

enum class Kind {
  Void,
  Signed,       // Integer, Int64 ... Int8
  Unsigned,     // UInteger, UInt64 ... UInt8
  Real,         // Double, Single
  Currency,     // int64_t, the value times 10000
  Boolean,      // one byte, 0 false
  Color,        // uint32_t 0xAARRGGBB (alpha 0 = opaque)
  Pointer,      // Ptr and the foreign text pointers: not the host's to release
  String,       // REALstring handle
  Text,         // REALtext handle
  Variant,      // an object handle of the framework class Variant
  Object,       // any class: REALobject handle
  Array,        // REALarray handle, any rank and element type
  FixedString,  // String * N: N bytes inline
  Named         // a structure, enumeration or class the declaring owner knows
};

enum class Ownership {
  Value,          // plain bits, nothing to release
  HostReference,  // a locked handle: the holder releases its reference
  Foreign         // an address the host neither locks nor releases
};

// A type as written: "Integer", "Double(,)", "String * 8", "Outer.Shape".
struct TypeRef {
  std::string name;     // as written, dotted parts joined by '.'
  unsigned rank = 0;    // array rank: 0 none, "T()" 1, "T(,)" 2 ...
  size_t fixedLength = 0;  // N of "String * N", else 0
  bool empty() const { return name.empty(); }
  bool isArray() const { return rank != 0; }
  // The spelling the reports print: "Double(,)", "String * 8".
  std::string spelling() const;
};

struct TypeInfo {
  Kind kind = Kind::Named;
  size_t width = 8;
  size_t alignment = 8;
  Ownership ownership = Ownership::HostReference;
  std::string_view canonical;  // "Integer", "Color" ...; empty for Named and Array
};

// The scalar and reference types the language itself defines, by name (ASCII
// case does not matter); nullptr for any other name.
const TypeInfo *builtinType(std::string_view name);
// A type as written: arrays are handles, String * N is inline, built-in names
// come from the table, anything else is Named (the owner resolves structures
// and enumerations; a class is an object handle, which Named's defaults are).
TypeInfo describe(const TypeRef &type);

bool isInteger(Kind k);
// Integer kinds of the given name, for enumerations ("" means Integer).
const TypeInfo *integerType(std::string_view name);

bool sameName(std::string_view a, std::string_view b);  // ASCII case-insensitive

}  // namespace host_language
