#include "Expression.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "language/Syntax.h"
#include "language/Types.h"

namespace plugin_host {
namespace {

// Deeper than any array a declaration can have the rank of.
constexpr int kMaxArrayNesting = 32;

class Reader {
 public:
  explicit Reader(const std::string &text) : s_(text) {}
  void blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool atEnd() {
    blanks();
    return i_ >= s_.size();
  }
  bool take(char c) {
    blanks();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  std::string name() {
    blanks();
    size_t start = i_;
    // Letters beyond ASCII are letters too, as the language's names have them.
    auto letter = [&](bool first) -> size_t {
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (std::isalpha(c) || c == '_' || (!first && std::isdigit(c))) return 1;
      return c >= 0x80 ? host_language::utf8Length(s_, i_) : 0;
    };
    if (i_ < s_.size() && letter(true)) {
      while (i_ < s_.size()) {
        size_t n = letter(false);
        if (n == 0) break;
        i_ += n;
      }
    }
    return s_.substr(start, i_ - start);
  }
  size_t at() const { return i_; }
  std::optional<std::string> literal(Literal &out);

 private:
  std::optional<std::string> string(Literal &out);
  std::optional<std::string> number(Literal &out);
  std::optional<std::string> radix(Literal &out);
  std::optional<std::string> fields(Literal &out);
  std::optional<std::string> list(Literal &out);
  const std::string &s_;
  int depth_ = 0;
  size_t i_ = 0;
};

// Expects the cursor on the opening quote, which the loop's first step skips, and leaves it behind
// the closing one. The escape \0 adds a real zero byte, so text must be used with its length.
std::optional<std::string> Reader::string(Literal &out) {
  out.kind = Literal::Kind::String;
  for (++i_; i_ < s_.size(); ++i_) {
    char c = s_[i_];
    if (c == '"') return ++i_, std::nullopt;
    if (c != '\\') {
      out.text += c;
      continue;
    }
    if (++i_ >= s_.size()) break;
    switch (s_[i_]) {
      case '"': out.text += '"'; break;
      case '\\': out.text += '\\'; break;
      case 'n': out.text += '\n'; break;
      case 't': out.text += '\t'; break;
      case 'r': out.text += '\r'; break;
      case '0': out.text += '\0'; break;
      default: return std::string("unknown escape \\") + s_[i_] + " in a string";
    }
  }
  return std::string("a string without its closing quote");
}

std::optional<std::string> Reader::number(Literal &out) {
  size_t start = i_;
  if (s_[i_] == '-' || s_[i_] == '+') ++i_;
  bool real = false;
  // Letters are collected too, so "12ab" is refused as a whole instead of being read as 12. A sign
  // continues the number only after an exponent letter, as in "1e-5"; "1-2" stops after the 1.
  while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                            ((s_[i_] == '-' || s_[i_] == '+') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E')))) {
    real = real || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E';
    ++i_;
  }
  std::string text = s_.substr(start, i_ - start);
  char *end = nullptr;
  errno = 0;
  if (real) {
    out.kind = Literal::Kind::Double;
    out.number = std::strtod(text.c_str(), &end);
  } else if (!text.empty() && text[0] == '-') {
    out.kind = Literal::Kind::Integer;
    out.integer = std::strtoll(text.c_str(), &end, 10);
    // Taken from the value and not from the sign, so "-0" is not negative.
    out.negative = out.integer < 0;
    out.uinteger = uint64_t(out.integer);
  } else {
    // Digits only: strtoull would take a sign of its own.
    out.kind = Literal::Kind::Integer;
    bool digits = text.find_first_not_of("+0123456789") == std::string::npos;
    out.uinteger = digits ? std::strtoull(text.c_str(), &end, 10) : 0;
    // Pointing end at the start of the text makes the common check below report it as no number.
    if (!digits) end = const_cast<char *>(text.c_str());
    // 9223372036854775808 is one above the Int64 range: uinteger keeps it, fitsInt64 becomes false
    // and integer stays 0.
    out.fitsInt64 = out.uinteger <= uint64_t(INT64_MAX);
    out.integer = out.fitsInt64 ? int64_t(out.uinteger) : 0;
  }
  // Tested before errno, so range errors are reported only for text that was converted to its end.
  if (text.empty() || *end != '\0') return "'" + text + "' is no number";
  if (errno == ERANGE) return "'" + text + "' is out of range";
  return std::nullopt;
}

// &hFF, &o17, &b101 and the colours &cRRGGBB, &cRRGGBBAA: the language's
// own spellings, read by its reader.
std::optional<std::string> Reader::radix(Literal &out) {
  size_t start = i_;
  ++i_;
  while (i_ < s_.size() && std::isalnum(static_cast<unsigned char>(s_[i_]))) ++i_;
  std::string text = s_.substr(start, i_ - start);
  auto parsed = host_language::parseLiteral(text);
  if (!parsed) return "'" + text + "' is no literal: " + parsed.error.message;
  if (parsed->kind == host_language::Literal::Kind::Color) {
    out.kind = Literal::Kind::Color;
    out.color = parsed->color;
    out.colorHasAlpha = parsed->colorHasAlpha;
    return std::nullopt;
  }
  out.kind = Literal::Kind::Integer;
  out.uinteger = parsed->magnitude;
  out.fitsInt64 = parsed->asInt64().has_value();
  out.integer = out.fitsInt64 ? *parsed->asInt64() : 0;
  return std::nullopt;
}

// A structure as a JSON object of field values: {"x": 1, "y": 2.5}.
std::optional<std::string> Reader::fields(Literal &out) {
  size_t start = i_;
  int depth = 0;
  bool quoted = false;
  for (; i_ < s_.size(); ++i_) {
    char c = s_[i_];
    if (quoted) {
      if (c == '\\') ++i_;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    else if (c == '{') ++depth;
    else if (c == '}' && --depth == 0) break;
  }
  if (i_ >= s_.size()) return std::string("a structure's '{' without its '}'");
  ++i_;
  std::string text = s_.substr(start, i_ - start);
  nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return "'" + text + "' is no JSON object of field values";
  out.kind = Literal::Kind::Fields;
  out.text = object.dump();
  return std::nullopt;
}

// An array's elements: [1, 2, 3], [] for none; [[1, 2], [3, 4]] for one of
// two dimensions, nested at most as deep as an array's rank can be.
std::optional<std::string> Reader::list(Literal &out) {
  out.kind = Literal::Kind::List;
  ++i_;
  if (depth_ >= kMaxArrayNesting) return "arrays nested deeper than " + std::to_string(kMaxArrayNesting);
  if (take(']')) return std::nullopt;
  for (;;) {
    Literal item;
    ++depth_;
    auto problem = literal(item);
    --depth_;
    if (problem) return problem;
    out.items.push_back(item);
    if (take(']')) return std::nullopt;
    if (!take(',')) return std::string("expected ',' or ']' in an array");
  }
}

std::optional<std::string> Reader::literal(Literal &out) {
  blanks();
  size_t start = i_;
  if (i_ >= s_.size()) return std::string("an argument is missing");
  std::optional<std::string> problem;
  char c = s_[i_];
  if (c == '"') {
    problem = string(out);
  } else if (c == '&') {
    problem = radix(out);
  } else if (c == '{') {
    problem = fields(out);
  } else if (c == '[') {
    problem = list(out);
  } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
    problem = number(out);
  } else {
    std::string word = name();
    // The language's keywords are not case-sensitive: True, FALSE, Nil.
    if (host_language::sameName(word, "true") || host_language::sameName(word, "false")) {
      out.kind = Literal::Kind::Boolean;
      out.boolean = host_language::sameName(word, "true");
    } else if (host_language::sameName(word, "nil")) {
      out.kind = Literal::Kind::Nil;
    } else if (!word.empty() && i_ < s_.size() && s_[i_] == '.') {
      // Mode.Fast, Owner.kLimit: resolved against the parameter's type.
      out.kind = Literal::Kind::Name;
      out.text = word;
      while (take('.')) {
        std::string next = name();
        if (next.empty()) return "'" + out.text + ".' needs a name after the dot";
        out.text += "." + next;
      }
    } else {
      return "'" + (word.empty() ? std::string(1, c) : word) + "' is no literal (integer, double, true, false, \"string\", nil)";
    }
  }
  out.source = s_.substr(start, i_ - start);
  return problem;
}

}  // namespace

std::optional<std::string> parseExpression(const std::string &text, Expression &out) {
  out = Expression{};
  out.source = text;
  Reader r(text);
  std::string first = r.name();
  if (first == "new") {
    out.isNew = true;
    first = r.name();
    if (first.empty()) return std::string("malformed expression: 'new' needs a class name");
  }
  if (first.empty()) return "malformed expression '" + text + "': it must start with a name";
  out.names.push_back(first);
  while (r.take('.')) {
    std::string next = r.name();
    if (next.empty()) return "malformed expression '" + text + "': a member name must follow '.'";
    out.names.push_back(next);
  }
  auto join = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? "." : "") + out.names[i];
    return s;
  };
  if (out.names.size() == 1) {
    (out.isNew ? out.owner : out.member) = first;
  } else {
    out.owner = join(out.names.size() - 1);
    out.member = out.names.back();
  }
  auto assigned = [&]() -> std::optional<std::string> {
    Literal l;
    if (auto problem = r.literal(l)) return "malformed expression '" + text + "': " + *problem;
    out.assigned = l;
    return std::nullopt;
  };
  if (r.take('=')) {
    if (out.member.empty()) return "malformed expression '" + text + "': '=' needs a property before it";
    if (auto problem = assigned()) return problem;
  } else if (r.take('(')) {
    if (out.member.empty()) return "malformed expression '" + text + "': 'new " + out.owner + "' takes no arguments";
    out.hasArguments = true;
    if (!r.take(')')) {
      for (;;) {
        Literal l;
        if (auto problem = r.literal(l)) return "malformed expression '" + text + "': " + *problem;
        out.args.push_back(l);
        if (r.take(')')) break;
        if (!r.take(',')) return "malformed expression '" + text + "': expected ',' or ')'";
      }
    }
    // Level(2) = 9: the language's form of a call with an Assigns parameter.
    if (r.take('='))
      if (auto problem = assigned()) return problem;
  }
  if (!r.atEnd()) return "malformed expression '" + text + "': unexpected text at column " + std::to_string(r.at() + 1);
  return std::nullopt;
}

std::optional<Literal> parseLiteral(const std::string &text) {
  Reader r(text);
  Literal l;
  // A problem or any text after the literal gives nullopt; the reason is dropped.
  if (r.literal(l) || !r.atEnd()) return std::nullopt;
  return l;
}

}  // namespace plugin_host
