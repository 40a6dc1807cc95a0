// Tokens of the host language's declaration syntax. Text is UTF-8; names may
// hold any letter beyond ASCII; a string doubles its quote ("a""b"); the
// only blanks are space and tab. Invalid UTF-8 and control bytes are errors,
// never tokens, so nothing after the lexer sees them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host_language {

struct SyntaxError {
  size_t offset = 0;  // byte offset into the declaration
  std::string message;
  std::string describe() const;  // "at byte 7: ..."
};

enum class Tok {
  End,
  Name,     // letters, digits, '_'; never starts with a digit
  Number,   // decimal: 12, 1.5, 2e-3
  Radix,    // &h.., &o.., &b..
  Color,    // &c followed by 6 or 8 hex digits
  String,   // text holds the value, quotes undoubled
  LParen,
  RParen,
  Comma,
  Equals,
  Dot,
  Star,
  Minus,
  Plus
};

struct Token {
  Tok kind = Tok::End;
  std::string text;  // the spelling; for String the value
  size_t offset = 0;
  size_t length = 0;  // bytes of the spelling in the source
};

struct Lexed {
  std::vector<Token> tokens;  // always ends with End when ok
  bool ok = true;
  SyntaxError error;
};

Lexed lex(std::string_view text);

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i);

}  // namespace host_language
