/*
 * Resolves written type names to their kind, width, alignment and ownership through one constant
 * table, ignoring ASCII case. describe() answers for every input: it settles void, arrays and
 * fixed-length strings first, then asks builtinType(), and falls back to Named. integerType()
 * narrows the same lookup to integer kinds. Pointers handed out refer into the static table, so
 * they stay valid and are not to be freed.
 */
#include "Types.h"

#include <array>

namespace host_language {
namespace {

struct Row {
  std::string_view name;
  TypeInfo info;
};

// Alignment is the width itself, so Int16 is 2 bytes aligned to 2 and Currency 8 bytes aligned to
// 8.
constexpr TypeInfo value(Kind k, size_t width, std::string_view canonical) {
  return {k, width, width, Ownership::Value, canonical};
}
constexpr TypeInfo handle(Kind k, std::string_view canonical) { return {k, 8, 8, Ownership::HostReference, canonical}; }
constexpr TypeInfo foreign(std::string_view canonical) { return {Kind::Pointer, 8, 8, Ownership::Foreign, canonical}; }

// The one table. Byte and Short are the language's older names.
constexpr std::array kTable{
    Row{"Integer", value(Kind::Signed, 8, "Integer")},
    Row{"Int64", value(Kind::Signed, 8, "Int64")},
    Row{"Int32", value(Kind::Signed, 4, "Int32")},
    Row{"Int16", value(Kind::Signed, 2, "Int16")},
    Row{"Short", value(Kind::Signed, 2, "Int16")},
    Row{"Int8", value(Kind::Signed, 1, "Int8")},
    Row{"UInteger", value(Kind::Unsigned, 8, "UInteger")},
    Row{"UInt64", value(Kind::Unsigned, 8, "UInt64")},
    Row{"UInt32", value(Kind::Unsigned, 4, "UInt32")},
    Row{"UInt16", value(Kind::Unsigned, 2, "UInt16")},
    Row{"UInt8", value(Kind::Unsigned, 1, "UInt8")},
    Row{"Byte", value(Kind::Unsigned, 1, "UInt8")},
    Row{"OSType", value(Kind::Unsigned, 4, "OSType")},
    Row{"Double", value(Kind::Real, 8, "Double")},
    Row{"Single", value(Kind::Real, 4, "Single")},
    Row{"Currency", value(Kind::Currency, 8, "Currency")},
    Row{"Boolean", value(Kind::Boolean, 1, "Boolean")},
    Row{"Color", value(Kind::Color, 4, "Color")},
    Row{"Ptr", foreign("Ptr")},
    Row{"CString", foreign("CString")},
    Row{"WString", foreign("WString")},
    Row{"PString", foreign("PString")},
    Row{"CFStringRef", foreign("CFStringRef")},
    Row{"WindowPtr", foreign("WindowPtr")},
    Row{"String", handle(Kind::String, "String")},
    Row{"Text", handle(Kind::Text, "Text")},
    Row{"Variant", handle(Kind::Variant, "Variant")},
    Row{"Auto", handle(Kind::Variant, "Auto")},
    Row{"Object", handle(Kind::Object, "Object")},
};

// Works on ASCII letters alone and ignores the locale, so bytes of a multi-byte character must
// match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::string TypeRef::spelling() const {
  std::string s = name;
  if (fixedLength != 0) s += " * " + std::to_string(fixedLength);
  // One comma fewer than the rank: rank 1 gives "()", rank 3 gives "(,,)". The zero test also
  // keeps the unsigned rank - 1 from wrapping.
  if (rank != 0) s += "(" + std::string(rank - 1, ',') + ")";
  return s;
}

const TypeInfo *builtinType(std::string_view name) {
  for (const Row &r : kTable)
    if (sameName(r.name, name)) return &r.info;
  return nullptr;
}

TypeInfo describe(const TypeRef &type) {
  if (type.empty()) return {Kind::Void, 0, 1, Ownership::Value, ""};
  // Tested before fixedLength, so an array of String * 8 is one 8-byte handle rather than 8 inline
  // bytes.
  if (type.isArray()) return {Kind::Array, 8, 8, Ownership::HostReference, ""};
  if (type.fixedLength != 0) return {Kind::FixedString, type.fixedLength, 1, Ownership::Value, "String"};
  if (const TypeInfo *t = builtinType(type.name)) return *t;
  return {Kind::Named, 8, 8, Ownership::HostReference, ""};
}

bool isInteger(Kind k) { return k == Kind::Signed || k == Kind::Unsigned; }

const TypeInfo *integerType(std::string_view name) {
  // An empty name means Integer. "Byte" and "OSType" pass as Unsigned, while "Boolean" is in the
  // table but yields nullptr because its kind is not an integer.
  const TypeInfo *t = builtinType(name.empty() ? std::string_view("Integer") : name);
  return t && isInteger(t->kind) ? t : nullptr;
}

}  // namespace host_language
