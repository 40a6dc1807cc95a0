// Declarations as plug-ins write them, each read into its tree and spelled
// back; malformed ones answer an error that says what is wrong, and where.
#include <gtest/gtest.h>

#include "language/Syntax.h"

namespace hl = host_language;

namespace {

// Feeds declaration texts to the parse functions and checks the trees, spellings and errors that
// come back. A parse result tests true when it holds a tree and otherwise carries an error. Two
// table-driven suites cover parseSignature: one compares the output of spell() with an expected
// normal form, the other looks for a fragment of the error description. The plain tests after them
// inspect the fields of single trees, from literals and parameters to constants, structure fields,
// enumeration members and types.
struct ValidCase {
  const char *text;
  const char *spelled;  // spell() of the tree
};
// Test names show the declaration (printable ASCII, other bytes as \xNN),
// not the case's pointers.
void PrintText(const char *text, std::ostream *os) {
  // Read as unsigned char, because a byte from 0x80 up would be negative where char is signed; it
  // would then fail the range test correctly but give a negative index into the digits below.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
    if (*p >= 0x20 && *p < 0x7F) {
      *os << char(*p);
    } else {
      // The high four bits choose the first digit and the low four the second: byte 0xC3 gives 12
      // and 3, printed as \xC3.
      const char *digits = "0123456789ABCDEF";
      *os << "\\x" << digits[*p >> 4] << digits[*p & 15];
    }
  }
}
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ValidCase. Without it the struct would be printed as raw bytes, which hold pointer values
// that can differ from run to run.
void PrintTo(const ValidCase &c, std::ostream *os) { PrintText(c.text, os); }

class ValidSignature : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidSignature, ReadsAndSpellsBack) {
  auto parsed = hl::parseSignature(GetParam().text);
  ASSERT_TRUE(parsed) << GetParam().text << ": " << parsed.error.describe();
  EXPECT_EQ(hl::spell(*parsed), GetParam().spelled);
}

// The expected texts show the normal form. Keywords get one capitalization while names and types
// keep theirs, blanks and tabs become single spaces, array marks move from the name to the type,
// and a leading Sub or Function is dropped. Literals stay as written, and so does the difference
// between no parentheses and empty ones.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ValidSignature,
    testing::Values(
        ValidCase{"Twice(x as Integer) as Integer", "Twice(x As Integer) As Integer"},
        ValidCase{"NoArgs", "NoArgs"},
        ValidCase{"Empty()", "Empty()"},
        ValidCase{"Name as String", "Name As String"},
        ValidCase{"Fill(a() as Integer, n as Integer)", "Fill(a As Integer(), n As Integer)"},
        ValidCase{"Grid(m(,) as Double) as Double(,)", "Grid(m As Double(,)) As Double(,)"},
        ValidCase{"Cube(m as Double(,,)) as Integer()", "Cube(m As Double(,,)) As Integer()"},
        ValidCase{"Sum(ParamArray values as Integer) as Integer", "Sum(ParamArray values As Integer) As Integer"},
        ValidCase{"Opt(a as Integer, optional b as Integer)", "Opt(a As Integer, Optional b As Integer)"},
        ValidCase{"Level(i as Integer, assigns v as Integer)", "Level(i As Integer, Assigns v As Integer)"},
        ValidCase{"Path(extends f as FolderItem) as String", "Path(Extends f As FolderItem) As String"},
        ValidCase{"Swap(ByRef a as Shape, ByVal b as Int32)", "Swap(ByRef a As Shape, ByVal b As Int32)"},
        ValidCase{"Tabs(\ta\tas\tInteger)\tas\tBoolean", "Tabs(a As Integer) As Boolean"},
        ValidCase{"Flag(b as Boolean = True)", "Flag(b As Boolean = True)"},
        ValidCase{"Mask(m as UInt32 = &hFF)", "Mask(m As UInt32 = &hFF)"},
        ValidCase{"Bits(m as UInt8 = &b1010, o as Integer = &o17)", "Bits(m As UInt8 = &b1010, o As Integer = &o17)"},
        ValidCase{"Paint(c as Color = &cFF0080)", "Paint(c As Color = &cFF0080)"},
        ValidCase{"Fade(c as Color = &cFF008040)", "Fade(c As Color = &cFF008040)"},
        ValidCase{"Say(s as String = \"a \"\"b\"\", (c)\")", "Say(s As String = \"a \"\"b\"\", (c)\")"},
        ValidCase{"Neg(x as Integer = -9223372036854775808)", "Neg(x As Integer = -9223372036854775808)"},
        ValidCase{"Big(x as UInt64 = 18446744073709551615)", "Big(x As UInt64 = 18446744073709551615)"},
        ValidCase{"Real(x as Double = -1.5e-3)", "Real(x As Double = -1.5e-3)"},
        ValidCase{"Obj(o as Dictionary = Nil)", "Obj(o As Dictionary = Nil)"},
        ValidCase{"Mode(m as Speed = Speed.Fast)", "Mode(m As Speed = Speed.Fast)"},
        ValidCase{"Größe(wert as Integer) as Integer", "Größe(wert As Integer) As Integer"},
        ValidCase{"名前(値 as String) as String", "名前(値 As String) As String"},
        ValidCase{"Nested(p as Outer.Inner.Point) as Outer.Mode", "Nested(p As Outer.Inner.Point) As Outer.Mode"},
        ValidCase{"Sub Work(a as Int16)", "Work(a As Int16)"},
        ValidCase{"Function Count() As UInt16", "Count() As UInt16"},
        ValidCase{"Fixed(s as String*8)", "Fixed(s As String * 8)"},
        ValidCase{"OPT(A AS INTEGER, OPTIONAL B AS COLOR)", "OPT(A As INTEGER, Optional B As COLOR)"}));

struct BadCase {
  const char *text;
  const char *message;  // part of the error
};
// The malformed texts include bytes that are not valid UTF-8, so they too must be escaped before
// they reach a test name or report.
void PrintTo(const BadCase &c, std::ostream *os) { PrintText(c.text, os); }

class MalformedSignature : public testing::TestWithParam<BadCase> {};

TEST_P(MalformedSignature, AnswersAPreciseError) {
  auto parsed = hl::parseSignature(GetParam().text);
  // When a malformed text is accepted, the failure message spells out the tree, which shows how it
  // was misread.
  ASSERT_FALSE(parsed) << GetParam().text << " was read as " << hl::spell(*parsed);
  // Searches for a fragment, so a case can leave out the position or include it, as the one with
  // "at byte 3" does.
  EXPECT_NE(parsed.error.describe().find(GetParam().message), std::string::npos) << parsed.error.describe();
}

// Byte positions count from 0: in Bad\xff the three letters take 0 to 2, so the error is at 3. The
// UTF-8 cases cover a stray byte, a lead byte without its continuation, an overlong form and an
// encoded surrogate. In a new case, a hex escape must not be followed directly by a hex digit, or
// the C++ compiler reads that digit into the escape.
INSTANTIATE_TEST_SUITE_P(
    Declarations, MalformedSignature,
    testing::Values(BadCase{"Unbalanced(a as Integer", "expected ',' or ')' at the end"},
                    BadCase{"NoType(a, b)", "expected 'As' and a type for a"},
                    BadCase{"X(s as String = \"unterminated)", "unterminated string"},
                    BadCase{"X(a as Integer = &hFFFFFFFFFFFFFFFFFF)", "integer out of range"},
                    BadCase{"X(a as Integer = 18446744073709551616)", "integer out of range"},
                    BadCase{"X(a as Integer = -9223372036854775809)", "integer out of range"},
                    BadCase{"Two Words(a as Integer)", "unexpected 'Words'"},
                    BadCase{"Bad\xff(a as Integer)", "at byte 3: invalid UTF-8 byte 0xFF"},
                    BadCase{"Bad\xc3(a as Integer)", "invalid UTF-8"},
                    BadCase{"Over\xc0\xaflong()", "invalid UTF-8"},
                    BadCase{"Surrogate\xed\xa0\x80()", "invalid UTF-8"},
                    BadCase{"Line\nBreak()", "control byte 0x0A"},
                    BadCase{"Carriage\r()", "control byte 0x0D"},
                    BadCase{"Tick`()", "unexpected character '`'"},
                    BadCase{"X(ParamArray a as Integer, b as Integer)", "ParamArray a is not the last parameter"},
                    BadCase{"X(assigns a as Integer, b as Integer)", "Assigns a is not the last parameter"},
                    BadCase{"X(a as Integer, extends b as FolderItem)", "Extends b is not the first parameter"},
                    BadCase{"X(byref byval a as Integer)", "ByRef and ByVal exclude each other"},
                    BadCase{"X(optional optional a as Integer)", "'optional' twice"},
                    BadCase{"X(a as Integer, A as Double)", "parameter A twice"},
                    BadCase{"X(a as Integer) as", "expected a type name at the end"},
                    BadCase{"X(a() as Integer())", "array rank written twice"},
                    BadCase{"X(a as Integer(1))", "expected ')' or ',' in an array type"},
                    BadCase{"X(a as Integer = )", "expected a value before ')'"},
                    BadCase{"X(c as Color = &cFFF)", "a color takes 6 or 8 hex digits"},
                    BadCase{"X(c as Integer = &h)", "no digits after &h"},
                    BadCase{"X(c as Integer = &o8)", "digit '8' in &o"},
                    BadCase{"X(c as Integer = &q1)", "'&' without h, o, b or c"},
                    BadCase{"X(c as Integer = 12abc)", "a number runs into a name"},
                    BadCase{"X(s as Integer*4)", "only String takes '* N'"},
                    BadCase{"X(s as String*0)", "String * N wants N from 1"},
                    BadCase{"X(as as Integer)", "expected a parameter name"},
                    BadCase{"X(a as Integer,)", "expected a parameter name before ')'"},
                    BadCase{"(a as Integer)", "expected a name before '('"},
                    BadCase{"", "expected a name at the end"},
                    BadCase{"X(a as Integer) trailing", "unexpected 'trailing'"},
                    BadCase{"X(a as Integer = True False)", "expected ',' or ')' before 'False'"},
                    BadCase{"X(ParamArray a as Integer = 1)", "a ParamArray has no default"},
                    BadCase{"X(a as Integer = -\"s\")", "expected a value"}));

TEST(Literal, ValuesOfEveryKind) {
  struct Case {
    const char *text;
    hl::Literal::Kind kind;
  };
  // One text for each kind; a fresh parse per case keeps a failure tied to the text named in its
  // message.
  for (Case c : {Case{"True", hl::Literal::Kind::Boolean}, Case{"nil", hl::Literal::Kind::Nil},
                 Case{"&hFF", hl::Literal::Kind::Integer}, Case{"1.25", hl::Literal::Kind::Real},
                 Case{"\"x\"", hl::Literal::Kind::String}, Case{"&c010203", hl::Literal::Kind::Color},
                 Case{"Mode.Fast", hl::Literal::Kind::Name}}) {
    auto l = hl::parseLiteral(c.text);
    ASSERT_TRUE(l) << c.text << ": " << l.error.describe();
    EXPECT_EQ(l->kind, c.kind) << c.text;
    // The spelling is the source text itself, not a normalized one: nil keeps its small n and &hFF
    // its base.
    EXPECT_EQ(l->spelling, c.text);
  }
  EXPECT_EQ(*hl::parseLiteral("&hFF")->asInt64(), 255);
  EXPECT_EQ(*hl::parseLiteral("&b101")->asInt64(), 5);
  // Octal 777 is 7*64 + 7*8 + 7 = 511.
  EXPECT_EQ(*hl::parseLiteral("&o777")->asInt64(), 511);
  EXPECT_EQ(*hl::parseLiteral("-12")->asInt64(), -12);
  // Both conversions return an empty optional when the value is out of range: -12 has no unsigned
  // form, and the largest 64-bit unsigned number has no signed one.
  EXPECT_FALSE(hl::parseLiteral("-12")->asUInt64());
  EXPECT_FALSE(hl::parseLiteral("18446744073709551615")->asInt64());
  EXPECT_EQ(*hl::parseLiteral("18446744073709551615")->asUInt64(), UINT64_MAX);
  // The value decides, not the minus sign: negative zero is still 0 and converts to unsigned.
  EXPECT_EQ(*hl::parseLiteral("-0")->asUInt64(), 0u);
  // The text field holds the content without the outer quotes and with each doubled quote reduced
  // to one, so six source characters become three.
  EXPECT_EQ(hl::parseLiteral("\"a\"\"b\"")->text, "a\"b");
  EXPECT_DOUBLE_EQ(hl::parseLiteral("-2.5e2")->real, -250.0);
  EXPECT_TRUE(hl::parseLiteral("TRUE")->boolean);
  EXPECT_FALSE(hl::parseLiteral("false")->boolean);
}

TEST(Literal, ColorsKeepAlphaInTheTopByte) {
  auto opaque = hl::parseLiteral("&cFF8040");
  EXPECT_EQ(opaque->color, 0x00FF8040u);
  EXPECT_FALSE(opaque->colorHasAlpha);
  auto translucent = hl::parseLiteral("&cFF804020");
  // Alpha is written last but stored first: the digits FF 80 40 20 become 0x20FF8040, so the red,
  // green and blue bytes stay where they are in a color without alpha.
  EXPECT_EQ(translucent->color, 0x20FF8040u);
  // The flag is needed because the number alone cannot tell a color written without alpha from one
  // written with alpha 00.
  EXPECT_TRUE(translucent->colorHasAlpha);
}

TEST(Signature, ParametersCarryTheirModifiersAndDefaults) {
  auto s = hl::parseSignature("Set(extends o as Thing, optional byref n as Int32 = 3, assigns v as String) as Boolean");
  ASSERT_TRUE(s) << s.error.describe();
  // The checks below index up to params[2], so a wrong count has to end the test here.
  ASSERT_EQ(s->params.size(), 3u);
  EXPECT_TRUE(s->params[0].extends);
  EXPECT_TRUE(s->params[1].optional);
  EXPECT_TRUE(s->params[1].byRef);
  // This parameter has both the Optional word and a default, so the check does not show which of
  // the two makes it omittable. The Assigns parameter below has neither and must be supplied.
  EXPECT_TRUE(s->params[1].omittable());
  EXPECT_EQ(*s->params[1].defaultValue->asInt64(), 3);
  EXPECT_TRUE(s->params[2].assigns);
  EXPECT_FALSE(s->params[2].omittable());
  EXPECT_EQ(s->result.name, "Boolean");
}

// Both texts must be refused: the word can serve neither as a parameter's name nor as its type.
TEST(Signature, ModifierWordsStillNameTypes) {
  // "Optional" followed by "As" is no modifier: the parameter name is missing.
  EXPECT_FALSE(hl::parseSignature("X(optional as Integer)"));
  auto s = hl::parseSignature("X(a as Optional)");
  ASSERT_FALSE(s);  // reserved word as a type name
}

TEST(Property, NameAndType) {
  auto p = hl::parseProperty("Count As UInt32");
  ASSERT_TRUE(p) << p.error.describe();
  EXPECT_EQ(p->name, "Count");
  EXPECT_EQ(p->type.name, "UInt32");
  auto arr = hl::parseProperty("Values() as Double");
  ASSERT_TRUE(arr);
  // The rank counts dimensions, not commas: empty parentheses give 1 and "(,)" gives 2.
  // Parentheses after the name are recorded on the type.
  EXPECT_EQ(arr->type.rank, 1u);
  auto withDefault = hl::parseProperty("Shade as Color = &c00FF00");
  ASSERT_TRUE(withDefault);
  EXPECT_EQ(withDefault->defaultValue->color, 0x0000FF00u);
  EXPECT_FALSE(hl::parseProperty("Two Words as Integer"));
  // A property needs its type written out, unlike a constant, whose type may be left off.
  EXPECT_FALSE(hl::parseProperty("Count"));
  EXPECT_FALSE(hl::parseName("Two Words"));
  // Blanks and tabs around a name are trimmed, but one inside it is an error, as the line above
  // shows. Letters beyond ASCII are allowed.
  EXPECT_EQ(*hl::parseName("  Größe\t"), "Größe");
  EXPECT_FALSE(hl::parseName("As"));
  EXPECT_FALSE(hl::parseName("1st"));
}

TEST(Constant, EveryLiteralKind) {
  struct Case {
    const char *text;
    const char *name;
    const char *type;
    hl::Literal::Kind kind;
  };
  // Where no type is written, the type name is empty and only the kind of the literal tells what
  // the constant holds. The sign is part of the literal, so -128 is a single Integer value.
  for (Case c : {Case{"kDemangled = \"foo(int)\"", "kDemangled", "", hl::Literal::Kind::String},
                 Case{"kPi As Double = 3.14159", "kPi", "Double", hl::Literal::Kind::Real},
                 Case{"kRed as Color = &cFF0000", "kRed", "Color", hl::Literal::Kind::Color},
                 Case{"kOn = True", "kOn", "", hl::Literal::Kind::Boolean},
                 Case{"kMask = &hFFFF", "kMask", "", hl::Literal::Kind::Integer},
                 Case{"kLow as Int8 = -128", "kLow", "Int8", hl::Literal::Kind::Integer}}) {
    auto k = hl::parseConstant(c.text);
    ASSERT_TRUE(k) << c.text << ": " << k.error.describe();
    EXPECT_EQ(k->name, c.name);
    EXPECT_EQ(k->type.name, c.type);
    EXPECT_EQ(k->value.kind, c.kind);
  }
  // Each text breaks one rule: no value, an empty value, two values, no name, As without a type,
  // and a hex number wider than 64 bits.
  for (const char *bad : {"kX", "kX =", "kX = 1 2", "= 5", "kX as = 1", "kX = &hFFFFFFFFFFFFFFFFFF"})
    EXPECT_FALSE(hl::parseConstant(bad)) << bad;
}

TEST(Field, ScalarsFixedStringsAndInlineArrays) {
  auto f = hl::parseField("Name As String*16");
  ASSERT_TRUE(f) << f.error.describe();
  // The length of a fixed string is kept on the type, whereas the element count of an inline array
  // is kept on the field.
  EXPECT_EQ(f->type.fixedLength, 16u);
  auto a = hl::parseField("Values(3) As Int32");
  ASSERT_TRUE(a) << a.error.describe();
  EXPECT_TRUE(a->isArray);
  // The declaration gives the last index, so Values(3) counts 4 elements, 0 to 3.
  EXPECT_EQ(a->count, 4u);
  // An inline array needs a last index from 0 up, written after the name and not after the type,
  // because its storage is part of the structure. The two large numbers check that counts and
  // lengths have an upper limit.
  for (const char *bad : {"Values() As Int32", "X As Integer()", "X", "X(-1) As Integer", "X(16777216) As Byte",
                          "X As String * 99999999"})
    EXPECT_FALSE(hl::parseField(bad)) << bad;
}

TEST(EnumMember, NameAndOptionalInteger) {
  auto m = hl::parseEnumMember("Fast = &h10");
  ASSERT_TRUE(m) << m.error.describe();
  EXPECT_EQ(*m->value->asInt64(), 16);
  auto plain = hl::parseEnumMember("Slow");
  ASSERT_TRUE(plain);
  // An absent value differs from a value of 0: it leaves the number to be counted on from the
  // member before.
  EXPECT_FALSE(plain->value);
  // Only whole numbers are accepted, and an equals sign must be followed by one.
  for (const char *bad : {"Slow = 1.5", "Slow = \"x\"", "Two Words", "Slow =", "= 3"})
    EXPECT_FALSE(hl::parseEnumMember(bad)) << bad;
}

TEST(Type, Spelling) {
  // A type keeps the capitalization it was written with; only the spacing is normalized, as the
  // next check shows for the length of a fixed string.
  EXPECT_EQ(hl::parseType("double(,)")->spelling(), "double(,)");
  EXPECT_EQ(hl::parseType("String*4")->spelling(), "String * 4");
  EXPECT_EQ(hl::parseType("A.B.C")->name, "A.B.C");
  EXPECT_FALSE(hl::parseType("A..B"));
  EXPECT_FALSE(hl::parseType("Integer(,"));
  // A rank beyond any real declaration is refused rather than built.
  EXPECT_FALSE(hl::parseType("Integer(" + std::string(40, ',') + ")"));
}

}  // namespace
