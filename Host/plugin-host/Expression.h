// The EXPR of --call: Name, Name(args), Owner.Name(args), new Class,
// new Class.Method(args), Owner.Prop, Owner.Prop = value (also after new),
// Owner.Method(args) = value for a method with an Assigns parameter; owners
// may be dotted (Outer.Inner.Method()); arguments and values are literals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plugin_host {

struct Literal {
  // Name: a dotted name (an enumeration member or a constant, Mode.Fast);
  // Fields: a structure's fields as a JSON object, its text in text.
  // List: an array's elements, [1, 2, 3].
  enum class Kind { Integer, Double, Boolean, String, Nil, Color, Name, Fields, List };
  Kind kind = Kind::Nil;
  int64_t integer = 0;     // an Integer that fits Int64
  uint64_t uinteger = 0;   // the same when not negative; also above the Int64 range
  bool negative = false;
  bool fitsInt64 = true;
  double number = 0;
  bool boolean = false;
  uint32_t color = 0;  // 0xAARRGGBB, from &cRRGGBB or &cRRGGBBAA
  bool colorHasAlpha = false;
  std::vector<Literal> items;  // List
  std::string text;  // UTF-8 for strings
  std::string source;
};

struct Expression {
  bool isNew = false;
  std::vector<std::string> names;  // as written between the dots
  bool hasArguments = false;       // "(...)" was written
  // The names split as the common case reads them: the last names the
  // member, the rest the owner (after new, one name is the class).
  std::string owner;   // class or module; empty for a global method
  std::string member;  // empty for "new Class"
  std::vector<Literal> args;
  std::optional<Literal> assigned;  // "Owner.Prop = value"
  std::string source;
};

// Nothing when the text parses; otherwise the one-line problem.
std::optional<std::string> parseExpression(const std::string &text, Expression &out);
// One literal, as in a declaration's default value.
std::optional<Literal> parseLiteral(const std::string &text);

}  // namespace plugin_host
