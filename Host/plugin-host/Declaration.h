// Method declarations of the host language, read far enough to call them:
// "Name(a as Integer, byref b as Double = 0) as String".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plugin_host {

enum class TypeKind {
  Void,
  Integer,  // Int64
  Int32,
  Int16,
  Int8,
  UInt64,
  UInt32,
  UInt16,
  UInt8,
  Double,
  Single,
  Boolean,
  String,
  Object,
  Ptr,
  Unsupported
};

// The integer kinds: Integer, Int32 ... UInt8.
bool isIntegerKind(TypeKind k);

struct Param {
  std::string name;
  std::string type;
  TypeKind kind = TypeKind::Unsupported;
  bool byref = false;
  bool extends = false;
  bool assigns = false;
  std::optional<std::string> defaultValue;
};

struct Declaration {
  std::string name;
  std::vector<Param> params;
  std::string returnType;  // empty: none
  TypeKind returnKind = TypeKind::Void;
};

// Nothing when the text is no declaration this reader understands.
std::optional<Declaration> parseDeclaration(const std::string &text);
// The kind of a type name (case does not matter); any other plain name is
// a class (an object handle), arrays and the other scalars are Unsupported.
TypeKind typeKindOf(const std::string &type);

}  // namespace plugin_host
