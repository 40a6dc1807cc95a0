// The one reader of the host language's declarations, as plug-ins write them
// into their records: methods, events and delegates ("Name(params) As T"),
// properties ("Name As T"), constants ("Name [As T] = literal"), structure
// fields ("Name [(N)] As T") and enumeration members ("Name [= N]"). Each
// parse answers the tree or one precise error; nothing in the text can make
// it read out of bounds or recurse without limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lexer.h"
#include "Types.h"

namespace host_language {

struct Literal {
  enum class Kind { Integer, Real, String, Boolean, Color, Nil, Name };
  Kind kind = Kind::Nil;
  std::string spelling;  // as written, sign included
  // Integer: the magnitude and its sign (&h, &o, &b are never negative).
  bool negative = false;
  uint64_t magnitude = 0;
  double real = 0;
  std::string text;      // String: the value; Name: the dotted name
  bool boolean = false;
  uint32_t color = 0;    // 0xAARRGGBB
  bool colorHasAlpha = false;

  // The integer as the signed or unsigned 64-bit value, when it fits.
  std::optional<int64_t> asInt64() const;
  std::optional<uint64_t> asUInt64() const;
};

struct Parameter {
  std::string name;
  TypeRef type;
  bool byRef = false;
  bool byVal = false;
  bool optional = false;
  bool paramArray = false;
  bool assigns = false;
  bool extends = false;
  std::optional<Literal> defaultValue;
  // The parameter takes no argument when it is left out.
  bool omittable() const { return optional || defaultValue.has_value(); }
};

// Methods, events and delegates.
struct Signature {
  std::string name;
  std::vector<Parameter> params;
  TypeRef result;  // empty: none
  bool hasParens = false;
};

struct PropertyDecl {
  std::string name;
  TypeRef type;
  std::optional<Literal> defaultValue;
};

struct ConstantDecl {
  std::string name;
  TypeRef type;  // empty when not written
  Literal value;
};

struct FieldDecl {
  std::string name;
  TypeRef type;
  size_t count = 1;  // "Name(N) As T": N + 1 elements inline
  bool isArray = false;
};

struct EnumMemberDecl {
  std::string name;
  std::optional<Literal> value;
};

template <class T>
struct Parsed {
  std::optional<T> value;
  SyntaxError error;
  explicit operator bool() const { return value.has_value(); }
  const T &operator*() const { return *value; }
  const T *operator->() const { return &*value; }
};

Parsed<Signature> parseSignature(std::string_view text);
Parsed<PropertyDecl> parseProperty(std::string_view text);
Parsed<ConstantDecl> parseConstant(std::string_view text);
Parsed<FieldDecl> parseField(std::string_view text);
Parsed<EnumMemberDecl> parseEnumMember(std::string_view text);
Parsed<TypeRef> parseType(std::string_view text);
Parsed<std::string> parseName(std::string_view text);
Parsed<Literal> parseLiteral(std::string_view text);

// Declarations written back in one spelling, for reports.
std::string spell(const Parameter &p);
std::string spell(const Signature &s);

}  // namespace host_language
