/*
 * Splits a declaration into tokens in one pass from left to right. run() skips blanks and calls
 * next(), which picks a reader by the first byte; the readers share the cursor at_ and append to
 * out_. The first error clears out_.ok, which ends the loop, so tokens read before it may remain
 * in the result. utf8Length decides what counts as a valid character, both in names and in
 * strings.
 */
#include "Lexer.h"

namespace host_language {
namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// High half first: byte 0x1F gives digits 1 and 15, written "0x1F".
std::string hexByte(unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[c >> 4] + kDigits[c & 15];
}

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  Lexed run() {
    while (out_.ok) {
      skipBlanks();
      if (at_ >= s_.size()) break;
      next();
    }
    // The End token sits at the text's length, so an error about missing input points just past
    // the last byte.
    if (out_.ok) out_.tokens.push_back({Tok::End, "", s_.size(), 0});
    // Moves the result out, so a Lexer is good for one run.
    return std::move(out_);
  }

 private:
  void fail(size_t at, std::string message) {
    out_.ok = false;
    out_.error = {at, std::move(message)};
  }
  // The length is taken from at_, so the cursor must already stand behind the token.
  void push(Tok k, size_t from, std::string text) {
    out_.tokens.push_back({k, std::move(text), from, at_ - from});
  }
  void skipBlanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
  }
  // Answers 0 past the end, which matches no digit, letter or quote, so lookahead needs no bounds
  // checks of its own.
  unsigned char peek(size_t ahead = 0) const {
    return at_ + ahead < s_.size() ? static_cast<unsigned char>(s_[at_ + ahead]) : 0;
  }
  // A name character at at_: its byte length, 0 when none.
  size_t nameChar(bool first) const {
    unsigned char c = peek();
    if (isAsciiLetter(c) || c == '_' || (!first && isDigit(c))) return 1;
    if (c >= 0x80) return utf8Length(s_, at_);
    return 0;
  }

  void next() {
    size_t from = at_;
    unsigned char c = peek();
    // Tested before nameChar, which also answers 0 for a bad sequence and would let the byte reach
    // the "unexpected character" message.
    if (c >= 0x80 && utf8Length(s_, at_) == 0) return fail(at_, "invalid UTF-8 byte " + hexByte(c));
    if (c < 0x20 || c == 0x7F) return fail(at_, "control byte " + hexByte(c));
    if (nameChar(true)) {
      while (size_t n = nameChar(false)) at_ += n;
      return push(Tok::Name, from, std::string(s_.substr(from, at_ - from)));
    }
    if (isDigit(c)) return number(from);
    if (c == '"') return string(from);
    if (c == '&') return radix(from);
    static constexpr struct { char c; Tok t; } kPunct[] = {{'(', Tok::LParen}, {')', Tok::RParen}, {',', Tok::Comma},
                                                          {'=', Tok::Equals}, {'.', Tok::Dot},    {'*', Tok::Star},
                                                          {'-', Tok::Minus},  {'+', Tok::Plus}};
    for (auto p : kPunct)
      if (c == static_cast<unsigned char>(p.c)) {
        ++at_;
        return push(p.t, from, std::string(1, p.c));
      }
    fail(at_, std::string("unexpected character '") + char(c) + "'");
  }

  void digits() {
    while (isDigit(peek())) ++at_;
  }
  void number(size_t from) {
    digits();
    // The dot belongs to the number only with a digit behind it; in "1." it is left to become a
    // Dot token.
    if (peek() == '.' && isDigit(peek(1))) {
      ++at_;
      digits();
    }
    if ((peek() == 'e' || peek() == 'E') &&
        (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
      // Steps over "e", or over "e" and its sign, to the first exponent digit: one byte in "2e3",
      // two in "2e-3".
      at_ += isDigit(peek(1)) ? 1 : 2;
      digits();
    }
    // Without this, "12ab" would split into a number and a name. It also catches an incomplete
    // exponent such as "2e".
    if (nameChar(false)) return fail(at_, "a number runs into a name");
    push(Tok::Number, from, std::string(s_.substr(from, at_ - from)));
  }
  void string(size_t from) {
    std::string value;
    ++at_;
    for (;;) {
      // Reported at the opening quote, since the end of the text says little about where the
      // string began.
      if (at_ >= s_.size()) return fail(from, "unterminated string");
      unsigned char c = peek();
      if (c == '"') {
        // A quote followed by another is one quote in the value; a single one ends the string.
        // "a""b" yields a"b.
        if (peek(1) != '"') break;
        value += '"';
        at_ += 2;
        continue;
      }
      if (c < 0x20 || c == 0x7F) return fail(at_, "control byte " + hexByte(c) + " in a string");
      size_t n = c < 0x80 ? 1 : utf8Length(s_, at_);
      if (n == 0) return fail(at_, "invalid UTF-8 byte " + hexByte(c) + " in a string");
      value.append(s_.substr(at_, n));
      at_ += n;
    }
    ++at_;
    push(Tok::String, from, std::move(value));
  }
  void radix(size_t from) {
    unsigned char r = peek(1);
    // Setting bit 0x20 lowercases an ASCII letter, so &H and &h read alike.
    char lower = char(r | 0x20);
    if (lower != 'h' && lower != 'o' && lower != 'b' && lower != 'c') return fail(at_, "'&' without h, o, b or c");
    at_ += 2;
    // Hex digits are gathered for every base and checked afterwards, so "&b12" is reported for its
    // digit 2 rather than split after the 1.
    size_t start = at_;
    while (isHex(peek())) ++at_;
    if (nameChar(false)) return fail(at_, "a number runs into a name");
    std::string_view body = s_.substr(start, at_ - start);
    if (body.empty()) return fail(from, std::string("no digits after &") + char(r));
    for (char d : body) {
      bool ok = lower == 'h' || lower == 'c' || (lower == 'o' && d >= '0' && d <= '7') ||
                (lower == 'b' && (d == '0' || d == '1'));
      if (!ok) return fail(from, std::string("digit '") + d + "' in &" + char(r));
    }
    if (lower == 'c' && body.size() != 6 && body.size() != 8) return fail(from, "a color takes 6 or 8 hex digits");
    push(lower == 'c' ? Tok::Color : Tok::Radix, from, std::string(s_.substr(from, at_ - from)));
  }

  std::string_view s_;
  size_t at_ = 0;
  Lexed out_;
};

}  // namespace

std::string SyntaxError::describe() const { return "at byte " + std::to_string(offset) + ": " + message; }

size_t utf8Length(std::string_view s, size_t i) {
  // Bytes past the end read as 0, which is no continuation byte, so a sequence cut off by the end
  // of the text counts as invalid.
  auto byte = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  auto cont = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
  unsigned c = byte(0);
  if (c < 0x80) return i < s.size() ? 1 : 0;
  // Lead bytes 0xC0 and 0xC1 are left out: they could only spell ASCII in two bytes.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned c1 = byte(1);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;  // overlong, surrogate
    return cont(1) && cont(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned c1 = byte(1);
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;  // overlong, beyond U+10FFFF
    return cont(1) && cont(2) && cont(3) ? 4 : 0;
  }
  // Reached by stray continuation bytes and by lead bytes that start no valid sequence: 0xC0, 0xC1
  // and 0xF5 upwards.
  return 0;
}

Lexed lex(std::string_view text) { return Lexer(text).run(); }

}  // namespace host_language
