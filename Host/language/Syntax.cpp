/*
 * Reads one declaration by recursive descent over the lexer's tokens, and writes parsed
 * declarations back as text. Each parse function hands a small body to parse(), which builds a
 * Parser for the text and lets run() execute it. The Parser's methods share a token cursor and a
 * failure flag: the first fail() fixes the error, after which take, takeWord and name consume
 * nothing and the callers unwind. A value comes out only if nothing failed and the body used up
 * all the tokens.
 */
#include "Syntax.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace host_language {
namespace {

// One more than the largest int64_t, so this magnitude is valid only with a minus sign.
constexpr uint64_t kInt64MinMagnitude = uint64_t(1) << 63;
// Far beyond any real declaration; bounds the work a hostile text causes.
constexpr unsigned kMaxRank = 32;
// 16777216. The messages in type() and parseField spell the limit out as digits, so they have to
// change along with it.
constexpr size_t kMaxFixedLength = size_t(1) << 24;

// Words that change what follows; none of them names a parameter.
bool isWord(const Token &t, std::string_view word) { return t.kind == Tok::Name && sameName(t.text, word); }

// Each word here must also stand in isReserved, or name() would accept a misplaced modifier as a
// name.
bool isModifier(const Token &t) {
  for (const char *w : {"ByRef", "ByVal", "Optional", "ParamArray", "Assigns", "Extends"})
    if (isWord(t, w)) return true;
  return false;
}

bool isReserved(const Token &t) {
  for (const char *w : {"As", "ByRef", "ByVal", "Optional", "ParamArray", "Assigns", "Extends", "True", "False",
                        "Nil", "Sub", "Function"})
    if (isWord(t, w)) return true;
  return false;
}

// Lexes in the constructor, but a lexer error surfaces only in run(), before any body runs. Bodies
// may therefore rely on a token list that ends with End.
class Parser {
 public:
  explicit Parser(std::string_view text) : lexed_(lex(text)) {}

  bool ok() const { return lexed_.ok && !failed_; }
  const SyntaxError &error() const { return failed_ ? error_ : lexed_.error; }

  // Leftover tokens turn an otherwise good parse into an error: in "A As Integer B" the body stops
  // before B, and B is reported. That is why bodies need not check for the end themselves.
  template <class T, class F>
  Parsed<T> run(F body) {
    Parsed<T> out;
    if (!lexed_.ok) {
      out.error = lexed_.error;
      return out;
    }
    T value{};
    body(value);
    if (!failed_ && peek().kind != Tok::End) fail("unexpected '" + peek().text + "'");
    if (failed_) out.error = error_;
    else out.value = std::move(value);
    return out;
  }

  const Token &peek(size_t ahead = 0) const {
    // Clamped to the final End token, so looking ahead past the end keeps answering End.
    size_t i = std::min(at_ + ahead, lexed_.tokens.size() - 1);
    return lexed_.tokens[i];
  }
  bool take(Tok k) {
    if (failed_ || peek().kind != k) return false;
    ++at_;
    return true;
  }
  bool takeWord(std::string_view w) {
    if (failed_ || !isWord(peek(), w)) return false;
    ++at_;
    return true;
  }
  void expect(Tok k, const char *what) {
    if (!take(k)) fail(std::string("expected ") + what + where());
  }
  std::string where() const {
    return peek().kind == Tok::End ? " at the end" : " before '" + peek().text + "'";
  }
  // The first error wins, so callers may go on and fail again without hiding the cause. The offset
  // is that of the current token, so fail() has to come before the cursor moves on.
  void fail(std::string message) {
    if (failed_) return;
    failed_ = true;
    error_ = {peek().offset, std::move(message)};
  }

  // Refuses reserved words, so a missing name in "As Integer" is reported instead of "As" being
  // taken for it. Answers an empty string on failure.
  std::string name(const char *what) {
    if (failed_) return {};
    if (peek().kind != Tok::Name || isReserved(peek())) {
      fail(std::string("expected ") + what + where());
      return {};
    }
    return lexed_.tokens[at_++].text;
  }

  // "()" or "(,,)" after a name or type: the rank; 0 when none.
  unsigned rank() {
    if (peek().kind != Tok::LParen) return 0;
    // ahead ends on the token after the commas, which makes it the rank as well: "()" gives 1,
    // "(,,)" gives 3. The whole group is ahead + 1 tokens long.
    size_t ahead = 1;
    while (peek(ahead).kind == Tok::Comma) ++ahead;
    // Nothing has been consumed yet, so the caller can still read the parenthesis in another way
    // or reject it.
    if (peek(ahead).kind != Tok::RParen) return 0;
    if (ahead > kMaxRank) {
      fail("array rank beyond " + std::to_string(kMaxRank));
      return 0;
    }
    at_ += ahead + 1;
    return unsigned(ahead);
  }

  TypeRef type() {
    TypeRef t;
    t.name = name("a type name");
    while (!failed_ && peek().kind == Tok::Dot) {
      ++at_;
      t.name += "." + name("a name after '.'");
    }
    if (failed_) return t;
    // The fixed length is read before the rank, so an array of fixed strings is written "String *
    // 8()".
    if (take(Tok::Star)) {
      if (!sameName(t.name, "String")) return fail("only String takes '* N'"), t;
      std::optional<uint64_t> n = count();
      if (!n || *n == 0 || *n > kMaxFixedLength) return fail("String * N wants N from 1 to 16777216"), t;
      t.fixedLength = size_t(*n);
    }
    t.rank = rank();
    // rank() leaves a parenthesis it does not understand in place. Caught here, "Integer(5)" gets
    // a message about array types instead of a general one about a stray token.
    if (!failed_ && peek().kind == Tok::LParen) fail("expected ')' or ',' in an array type");
    return t;
  }

  std::optional<uint64_t> count() {
    // Insisting on a plain Number token rules out signs and the & forms, which literal() would
    // accept. A real such as "1.5" passes here and is refused by its kind below.
    if (peek().kind != Tok::Number) return std::nullopt;
    std::optional<Literal> l = literal();
    if (!l || l->kind != Literal::Kind::Integer) return std::nullopt;
    return l->asUInt64();
  }

  std::optional<Literal> literal() {
    Literal l;
    size_t from = peek().offset;
    bool sign = peek().kind == Tok::Minus || peek().kind == Tok::Plus;
    l.negative = peek().kind == Tok::Minus;
    if (sign) ++at_;
    const Token &t = peek();
    // Consumes the token, so it runs after the conversion has succeeded; a failing conversion then
    // still reports the offset of the number. The slice starts at the sign, so "- 5" keeps its
    // blank.
    auto spelled = [&] {
      l.spelling = source(from, t.offset + t.length);
      ++at_;
    };
    switch (t.kind) {
      case Tok::Number:
        if (!number(t.text, l)) return std::nullopt;
        spelled();
        return l;
      case Tok::Radix:
        if (!radix(t.text, l)) return std::nullopt;
        spelled();
        return l;
      case Tok::Color:
        // A sign goes with numbers only. Before a color, string or word, the break leads to the
        // "expected a value" error below.
        if (sign) break;
        colour(t.text, l);
        spelled();
        return l;
      case Tok::String:
        if (sign) break;
        l.kind = Literal::Kind::String;
        l.text = t.text;
        spelled();
        return l;
      case Tok::Name:
        if (sign) break;
        if (isWord(t, "True") || isWord(t, "False")) {
          l.kind = Literal::Kind::Boolean;
          l.boolean = isWord(t, "True");
          spelled();
          return l;
        }
        if (isWord(t, "Nil")) {
          l.kind = Literal::Kind::Nil;
          spelled();
          return l;
        }
        {
          // A constant or an enumeration member: Mode.Fast.
          l.kind = Literal::Kind::Name;
          l.text = name("a value");
          while (!failed_ && take(Tok::Dot)) l.text += "." + name("a name after '.'");
          if (failed_) return std::nullopt;
          // Rebuilt from its parts rather than sliced from the source, so "Mode . Fast" is spelled
          // "Mode.Fast".
          l.spelling = l.text;
          return l;
        }
      default:
        break;
    }
    fail(std::string("expected a value") + where());
    return std::nullopt;
  }

  bool number(const std::string &s, Literal &l) {
    if (s.find_first_of(".eE") != std::string::npos) {
      errno = 0;
      char *end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      // strtod reports overflow and underflow alike through ERANGE, which is why errno is cleared
      // before the call. Stopping short of the end also counts as failure.
      if (errno == ERANGE || end != s.c_str() + s.size()) return fail("number out of range: " + s), false;
      l.kind = Literal::Kind::Real;
      l.real = l.negative ? -v : v;
      return true;
    }
    uint64_t v = 0;
    for (char d : s) {
      uint64_t digit = uint64_t(d - '0');
      // Tests before multiplying, so v cannot wrap. At the top of the range, 1844674407370955161
      // may still take a final digit 5, since (max - 5) / 10 equals it, but not a 6.
      if (v > (std::numeric_limits<uint64_t>::max() - digit) / 10) return fail("integer out of range: " + s), false;
      v = v * 10 + digit;
    }
    return integer(v, l, s);
  }

  bool radix(const std::string &s, Literal &l) {
    char r = char(s[1] | 0x20);
    // Bits per digit, by which v is shifted for each one: &hFF goes from 0 to 15 to 255.
    unsigned bits = r == 'h' ? 4 : r == 'o' ? 3 : 1;
    uint64_t v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      uint64_t d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      // Fails if the next shift would push out a set bit. Leading zeros therefore cost nothing,
      // however many there are.
      if (v >> (64 - bits)) return fail("integer out of range: " + s), false;
      v = (v << bits) | d;
    }
    return integer(v, l, s);
  }

  bool integer(uint64_t magnitude, Literal &l, const std::string &s) {
    if (l.negative && magnitude > kInt64MinMagnitude) return fail("integer out of range: -" + s), false;
    l.kind = Literal::Kind::Integer;
    l.magnitude = magnitude;
    // Makes "-0" a plain 0. enumValues counts on from a negative value by decrementing its
    // magnitude, which would wrap around from 0.
    if (magnitude == 0) l.negative = false;
    return true;
  }

  static void colour(const std::string &s, Literal &l) {
    uint64_t v = std::strtoull(s.c_str() + 2, nullptr, 16);
    l.kind = Literal::Kind::Color;
    // Ten characters are "&c" and eight digits. The flag tells a written alpha of 0 from a color
    // without alpha, as both leave the top byte 0.
    l.colorHasAlpha = s.size() == 10;
    // The alpha is written last but stored first: &c11223344 becomes 0x44112233.
    l.color = l.colorHasAlpha ? uint32_t(((v & 0xFF) << 24) | (v >> 8)) : uint32_t(v);
  }

  std::string source(size_t from, size_t to) const { return std::string(text_.substr(from, to - from)); }
  // Must be called before run(), with the text the tokens came from, because source() cuts
  // spellings out of it by token offset. Just a view is kept, so the text has to outlive the
  // parse.
  void setText(std::string_view text) { text_ = text; }

  Parameter parameter() {
    Parameter p;
    // A modifier is a modifier when a name follows it, so "Optional" may
    // still be written as a type or be absent.
    while (!failed_ && isModifier(peek()) && peek(1).kind == Tok::Name && !isWord(peek(1), "As")) {
      const Token &m = peek();
      // Points at the flag that belongs to the word, so one test for repetition serves all six
      // modifiers.
      bool *flag = isWord(m, "ByRef")      ? &p.byRef
                   : isWord(m, "ByVal")    ? &p.byVal
                   : isWord(m, "Optional") ? &p.optional
                   : isWord(m, "ParamArray") ? &p.paramArray
                   : isWord(m, "Assigns")  ? &p.assigns
                                           : &p.extends;
      if (*flag) fail("'" + m.text + "' twice");
      *flag = true;
      ++at_;
    }
    if (p.byRef && p.byVal) fail("ByRef and ByVal exclude each other");
    if (p.paramArray && (p.optional || p.byRef)) fail("ParamArray takes neither Optional nor ByRef");
    p.name = name("a parameter name");
    // The rank may follow the name or the type, "a() As Integer" or "a As Integer()". Either way
    // it ends up in the type, and writing it in both places is an error.
    unsigned nameRank = rank();
    if (!takeWord("As")) {
      fail("expected 'As' and a type for " + (p.name.empty() ? std::string("a parameter") : p.name) + where());
      return p;
    }
    p.type = type();
    if (nameRank != 0) {
      if (p.type.rank != 0) fail("array rank written twice for " + p.name);
      p.type.rank = nameRank;
    }
    if (take(Tok::Equals)) {
      p.defaultValue = literal();
      if (p.paramArray) fail("a ParamArray has no default");
    }
    return p;
  }

  // Expects the opening parenthesis to be consumed already and takes the closing one itself. After
  // a comma another parameter is required, so "(a As Integer,)" fails.
  void parameters(std::vector<Parameter> &out) {
    if (take(Tok::RParen)) return;
    for (;;) {
      out.push_back(parameter());
      if (failed_) return;
      if (take(Tok::RParen)) break;
      expect(Tok::Comma, "',' or ')'");
      if (failed_) return;
    }
    // Position rules wait until the list is complete, since which parameter is last is not known
    // earlier.
    for (size_t i = 0; i < out.size(); ++i) {
      const Parameter &p = out[i];
      bool last = i + 1 == out.size();
      if (p.paramArray && !last) return fail("ParamArray " + p.name + " is not the last parameter");
      if (p.assigns && !last) return fail("Assigns " + p.name + " is not the last parameter");
      if (p.extends && i != 0) return fail("Extends " + p.name + " is not the first parameter");
      for (size_t j = 0; j < i; ++j)
        if (sameName(out[j].name, p.name)) return fail("parameter " + p.name + " twice");
    }
  }

  void signature(Signature &s) {
    // A leading Sub or Function is dropped only if another name token follows. Alone, it reaches
    // name() and is refused there as reserved.
    if ((isWord(peek(), "Sub") || isWord(peek(), "Function")) && peek(1).kind == Tok::Name) ++at_;
    s.name = name("a name");
    if (take(Tok::LParen)) {
      // Keeps "Name" and "Name()" apart, as both have an empty parameter list; spell() relies on
      // it.
      s.hasParens = true;
      parameters(s.params);
    }
    if (takeWord("As")) s.result = type();
  }

 private:
  Lexed lexed_;
  size_t at_ = 0;
  bool failed_ = false;
  SyntaxError error_;
  std::string_view text_;
};

template <class T, class F>
Parsed<T> parse(std::string_view text, F body) {
  Parser p(text);
  p.setText(text);
  return p.template run<T>([&](T &v) { body(p, v); });
}

}  // namespace

std::optional<int64_t> Literal::asInt64() const {
  if (kind != Kind::Integer) return std::nullopt;
  // The smallest value is returned directly, because its magnitude has no positive int64_t to
  // negate. Larger negative magnitudes were already refused by integer().
  if (negative) return magnitude == kInt64MinMagnitude ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
  if (magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
  return int64_t(magnitude);
}

// Refuses negative values instead of wrapping them, so count() cannot turn one into a huge length.
std::optional<uint64_t> Literal::asUInt64() const {
  if (kind != Kind::Integer || (negative && magnitude != 0)) return std::nullopt;
  return magnitude;
}

Parsed<Signature> parseSignature(std::string_view text) {
  return parse<Signature>(text, [](Parser &p, Signature &s) { p.signature(s); });
}

Parsed<PropertyDecl> parseProperty(std::string_view text) {
  return parse<PropertyDecl>(text, [](Parser &p, PropertyDecl &d) {
    d.name = p.name("a property name");
    unsigned r = p.rank();
    if (!p.takeWord("As")) return p.fail("expected 'As' and a type" + p.where());
    d.type = p.type();
    if (r != 0) d.type.rank = r;
    if (p.take(Tok::Equals)) d.defaultValue = p.literal();
  });
}

Parsed<ConstantDecl> parseConstant(std::string_view text) {
  return parse<ConstantDecl>(text, [](Parser &p, ConstantDecl &d) {
    d.name = p.name("a constant name");
    if (p.takeWord("As")) d.type = p.type();
    p.expect(Tok::Equals, "'=' and a value");
    // Runs even if the "=" was missing. A second failure changes nothing, as fail() keeps the
    // first error and run() then drops the value.
    if (std::optional<Literal> v = p.literal()) d.value = *v;
  });
}

Parsed<FieldDecl> parseField(std::string_view text) {
  return parse<FieldDecl>(text, [](Parser &p, FieldDecl &d) {
    d.name = p.name("a field name");
    if (p.take(Tok::LParen)) {
      std::optional<uint64_t> upper = p.count();
      // N is the highest index, not the count: "Buf(15)" holds 16 elements. The bound stops one
      // below the limit so that N + 1 still meets it. Empty parentheses give no number and fail
      // here too.
      if (!upper || *upper >= kMaxFixedLength) return p.fail("a field's bound wants a number from 0 to 16777215");
      p.expect(Tok::RParen, "')'");
      d.count = size_t(*upper) + 1;
      d.isArray = true;
    }
    if (!p.takeWord("As")) return p.fail("expected 'As' and a type" + p.where());
    d.type = p.type();
    // Elements are counted after the field's name, so "Buf As Integer()" is refused.
    if (d.type.rank != 0) p.fail("a structure field holds no dynamic array");
  });
}

Parsed<EnumMemberDecl> parseEnumMember(std::string_view text) {
  return parse<EnumMemberDecl>(text, [](Parser &p, EnumMemberDecl &d) {
    d.name = p.name("a member name");
    if (p.take(Tok::Equals)) {
      std::optional<Literal> v = p.literal();
      // Constant names are refused along with the other kinds, so enumValues can take magnitude
      // and sign as they are. An empty v means that literal() has already recorded its error.
      if (v && v->kind != Literal::Kind::Integer) return p.fail("an enumeration member's value is an integer");
      d.value = v;
    }
  });
}

Parsed<TypeRef> parseType(std::string_view text) {
  return parse<TypeRef>(text, [](Parser &p, TypeRef &t) { t = p.type(); });
}

// Accepts a single undotted name: for "A.B" the body stops after A, and run() rejects the rest.
Parsed<std::string> parseName(std::string_view text) {
  return parse<std::string>(text, [](Parser &p, std::string &n) { n = p.name("a name"); });
}

Parsed<Literal> parseLiteral(std::string_view text) {
  return parse<Literal>(text, [](Parser &p, Literal &l) {
    if (std::optional<Literal> v = p.literal()) l = *v;
  });
}

// Modifiers come out in this fixed order whatever the source had: "ByRef Optional a As Integer"
// becomes "Optional ByRef a As Integer". A default value keeps its written spelling.
std::string spell(const Parameter &p) {
  std::string s;
  if (p.extends) s += "Extends ";
  if (p.assigns) s += "Assigns ";
  if (p.optional) s += "Optional ";
  if (p.paramArray) s += "ParamArray ";
  if (p.byRef) s += "ByRef ";
  if (p.byVal) s += "ByVal ";
  s += p.name + " As " + p.type.spelling();
  if (p.defaultValue) s += " = " + p.defaultValue->spelling;
  return s;
}

// A leading Sub or Function does not reappear, since signature() stores no trace of it.
std::string spell(const Signature &sig) {
  std::string s = sig.name;
  if (sig.hasParens) {
    s += "(";
    for (size_t i = 0; i < sig.params.size(); ++i) s += (i ? ", " : "") + spell(sig.params[i]);
    s += ")";
  }
  if (!sig.result.empty()) s += " As " + sig.result.spelling();
  return s;
}

}  // namespace host_language
