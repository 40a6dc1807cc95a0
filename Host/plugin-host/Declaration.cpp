/*
 * Turns the text of one declaration into a Declaration by cutting it at fixed marks: the
 * parentheses, the commas, '=' and " as ". parseDeclaration takes the name, hands each piece of
 * the parameter list to parseParam, then reads what is left as the return type. Both put type
 * names through typeKindOf, so parameters and return values are classed by the same table. One
 * piece that does not parse makes the whole result nullopt; no partial declaration is returned.
 */
#include "Declaration.h"

#include <algorithm>
#include <cctype>

namespace plugin_host {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Dots pass after the first character so that qualified type names count as names; callers that
// want a plain name must refuse the dot themselves.
bool isName(const std::string &s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

// Splits "x as T" at the last " as " (case-insensitive).
bool splitAs(const std::string &text, std::string &left, std::string &type) {
  // Lower-casing works byte by byte and keeps the length, so a position found in l also holds in
  // text.
  std::string l = lower(text);
  size_t at = l.rfind(" as ");
  if (at == std::string::npos) return false;
  left = trim(text.substr(0, at));
  type = trim(text.substr(at + 4));
  return !left.empty() && !type.empty();
}

std::optional<Param> parseParam(std::string text) {
  Param p;
  // The default is cut off first, so that " as " is searched only in the part before '='.
  if (size_t eq = text.find('='); eq != std::string::npos) {
    p.defaultValue = trim(text.substr(eq + 1));
    text = text.substr(0, eq);
  }
  std::string left;
  if (!splitAs(trim(text), left, p.type)) return std::nullopt;
  // Peels modifiers off the front until one word, the name, is left: "byref b" sets byref and
  // leaves "b". Their order is free, byval and optional are accepted without being recorded, and
  // an unknown word rejects the parameter.
  for (;;) {
    std::string l = lower(left);
    size_t blank = l.find(' ');
    if (blank == std::string::npos) break;
    std::string word = l.substr(0, blank);
    if (word == "byref") p.byref = true;
    else if (word == "extends") p.extends = true;
    else if (word == "assigns") p.assigns = true;
    else if (word != "byval" && word != "optional") return std::nullopt;
    left = trim(left.substr(blank + 1));
  }
  p.name = left;
  p.kind = typeKindOf(p.type);
  if (!isName(p.name)) return std::nullopt;
  return p;
}

}  // namespace

// Relies on the enum order: the integer kinds must stay together, from Integer to UInt8.
bool isIntegerKind(TypeKind k) { return k >= TypeKind::Integer && k <= TypeKind::UInt8; }

TypeKind typeKindOf(const std::string &type) {
  std::string t = lower(trim(type));
  if (t == "integer" || t == "int64") return TypeKind::Integer;
  if (t == "int32") return TypeKind::Int32;
  if (t == "int16" || t == "short") return TypeKind::Int16;
  if (t == "int8") return TypeKind::Int8;
  if (t == "uint64" || t == "uinteger") return TypeKind::UInt64;
  if (t == "uint32") return TypeKind::UInt32;
  if (t == "uint16") return TypeKind::UInt16;
  if (t == "uint8" || t == "byte") return TypeKind::UInt8;
  if (t == "double") return TypeKind::Double;
  if (t == "single") return TypeKind::Single;
  if (t == "boolean") return TypeKind::Boolean;
  if (t == "string") return TypeKind::String;
  if (t == "ptr") return TypeKind::Ptr;
  static const char *const kOther[] = {"color", "currency", "variant", "cstring", "wstring", "pstring", "ostype",
                                       "cfstringref", "windowptr", "auto", "text"};
  for (const char *o : kOther)
    if (t == o) return TypeKind::Unsupported;
  // An empty name also ends here, since isName refuses it.
  if (t.find('(') != std::string::npos || !isName(t)) return TypeKind::Unsupported;
  return TypeKind::Object;
}

std::optional<Declaration> parseDeclaration(const std::string &text) {
  Declaration d;
  std::string s = trim(text);
  size_t open = s.find('(');
  std::string rest;
  if (open != std::string::npos) {
    size_t close = s.find(')', open);
    if (close == std::string::npos) return std::nullopt;
    d.name = trim(s.substr(0, open));
    std::string list = s.substr(open + 1, close - open - 1);
    // Blank parentheses mean no parameters. Otherwise each comma must have a parameter on both
    // sides: "a as Integer," leaves an empty last piece, which parseParam refuses.
    if (!trim(list).empty()) {
      size_t start = 0;
      for (;;) {
        size_t comma = list.find(',', start);
        auto p = parseParam(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!p) return std::nullopt;
        d.params.push_back(*p);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    rest = trim(s.substr(close + 1));
  } else {
    std::string l = lower(s);
    size_t at = l.find(" as ");
    d.name = trim(at == std::string::npos ? s : s.substr(0, at));
    // Skips only the blank before "as", so rest starts with "as " just as it does after a closing
    // parenthesis.
    rest = at == std::string::npos ? "" : trim(s.substr(at + 1));
  }
  if (!isName(d.name) || d.name.find('.') != std::string::npos) return std::nullopt;
  if (!rest.empty()) {
    if (lower(rest.substr(0, 3)) != "as ") return std::nullopt;
    d.returnType = trim(rest.substr(3));
    d.returnKind = typeKindOf(d.returnType);
  }
  return d;
}

}  // namespace plugin_host
