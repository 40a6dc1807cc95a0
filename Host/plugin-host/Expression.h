// The EXPR of --call: Name, Name(args), Owner.Name(args), new Class,
// new Class.Method(args); arguments are literals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plugin_host {

struct Literal {
  enum class Kind { Integer, Double, Boolean, String, Nil };
  Kind kind = Kind::Nil;
  int64_t integer = 0;
  double number = 0;
  bool boolean = false;
  std::string text;  // UTF-8 for strings
  std::string source;
};

struct Expression {
  bool isNew = false;
  std::string owner;   // class or module; empty for a global method
  std::string member;  // empty for "new Class"
  std::vector<Literal> args;
  std::string source;
};

// Nothing when the text parses; otherwise the one-line problem.
std::optional<std::string> parseExpression(const std::string &text, Expression &out);
// One literal, as in a declaration's default value.
std::optional<Literal> parseLiteral(const std::string &text);

}  // namespace plugin_host
