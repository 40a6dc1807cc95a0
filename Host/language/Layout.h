// Structures laid out as a C compiler lays out the plug-in's own struct, and
// enumeration members counted as the language counts them. The owner of a
// structure (module, class or the plug-in itself) knows its other structures
// and enumerations; it answers their shapes through `NamedShape`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Syntax.h"

namespace host_language {

struct Shape {
  size_t size = 0;
  size_t alignment = 1;
};

// The shape of a structure or enumeration type the owner knows; nothing for
// any other name, which is then a class (an object handle).
using NamedShape = std::function<std::optional<Shape>(const TypeRef &)>;

struct FieldLayout {
  FieldDecl field;
  size_t offset = 0;
  size_t size = 0;  // of all elements
  size_t alignment = 1;
};

struct StructureLayout {
  std::vector<FieldLayout> fields;
  size_t size = 0;
  size_t alignment = 1;
};

struct LayoutResult {
  std::optional<StructureLayout> layout;
  std::string error;  // names the field
};

// The shape of one field's type (one element).
std::optional<Shape> shapeOf(const TypeRef &type, const NamedShape &named, std::string &error);
LayoutResult layOut(const std::vector<FieldDecl> &fields, const NamedShape &named);

struct EnumMemberValue {
  std::string name;
  int64_t value = 0;  // unsigned types keep their bits
  bool isUnsigned = false;
  uint64_t bits() const { return uint64_t(value); }
};

struct EnumResult {
  std::optional<std::vector<EnumMemberValue>> members;
  std::string error;
};

// A member without "= N" counts on from the previous one, the first from 0;
// every value must fit the integer type (blank: Integer).
EnumResult enumValues(const std::vector<EnumMemberDecl> &members, const std::string &integerTypeName);

}  // namespace host_language
