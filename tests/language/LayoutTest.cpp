// Structure layouts checked against the C compiler's layout of the same
// struct, and enumeration values counted on as the language counts them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "language/Layout.h"

namespace hl = host_language;

namespace {

// Each layout test parses declaration texts into fields, hands them to layOut, and compares the
// sizes and offsets it returns with sizeof and offsetof of a matching C++ struct, or with fixed
// numbers. The enumeration tests do the same with member texts, enumValues, and expected values or
// error messages. The two list helpers report a text that does not parse and leave it out, so one
// bad text also gives the caller a shorter list.
std::vector<hl::FieldDecl> fields(std::initializer_list<const char *> texts) {
  std::vector<hl::FieldDecl> out;
  for (const char *t : texts) {
    auto f = hl::parseField(t);
    EXPECT_TRUE(f) << t << ": " << f.error.describe();
    if (f) out.push_back(*f);
  }
  return out;
}

// Order and widths must match the texts of the test below, because offsets are compared by
// position. Narrow members before wide ones force padding: with 8-byte pointers and doubles
// aligned to 8, b starts at 8, color at 20, name at 25 and text at 32, and single ends at 44 with
// the size rounded up to 48.
struct Mixed {
  int8_t a;
  double b;
  int16_t c;
  uint32_t color;
  bool flag;
  char name[5];
  void *text;
  float single;
};

TEST(Layout, AsTheCompilerLaysOutTheSameStruct) {
  auto r = hl::layOut(fields({"a As Int8", "b As Double", "c As Int16", "color As Color", "flag As Boolean",
                              "name As String*5", "text As String", "single As Single"}),
                      nullptr);
  ASSERT_TRUE(r.layout) << r.error;
  const auto &l = *r.layout;
  EXPECT_EQ(l.size, sizeof(Mixed));
  EXPECT_EQ(l.alignment, alignof(Mixed));
  const size_t offsets[] = {offsetof(Mixed, a),    offsetof(Mixed, b),    offsetof(Mixed, c),
                            offsetof(Mixed, color), offsetof(Mixed, flag), offsetof(Mixed, name),
                            offsetof(Mixed, text), offsetof(Mixed, single)};
  // Stops the test on a wrong count, since the loop below indexes both lists up to 7.
  ASSERT_EQ(l.fields.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(l.fields[i].offset, offsets[i]) << l.fields[i].field.name;
}

struct WithArray {
  uint8_t tag;
  int32_t values[4];
  uint16_t tail;
};

TEST(Layout, InlineArraysTakeEveryElement) {
  // The number in parentheses is the last index, not the count: values(3) has elements 0 to 3, 16
  // bytes. It aligns as one Int32 does, so it starts at 4 and tail follows at 20.
  auto r = hl::layOut(fields({"tag As UInt8", "values(3) As Int32", "tail As UInt16"}), nullptr);
  ASSERT_TRUE(r.layout) << r.error;
  EXPECT_EQ(r.layout->size, sizeof(WithArray));
  EXPECT_EQ(r.layout->fields[1].offset, offsetof(WithArray, values));
  EXPECT_EQ(r.layout->fields[1].size, sizeof(WithArray::values));
  EXPECT_EQ(r.layout->fields[2].offset, offsetof(WithArray, tail));
}

struct Inner {
  int16_t x;
  int8_t y;
};
struct Outer {
  int8_t lead;
  Inner inner;
  int32_t mode;  // an Int32 enumeration
  int64_t count;
};

TEST(Layout, NestedStructuresAndEnumerationsComeFromTheOwner) {
  auto inner = hl::layOut(fields({"x As Int16", "y As Int8"}), nullptr);
  ASSERT_TRUE(inner.layout);
  // Answers size and alignment for type names that layOut does not know itself; nullopt means the
  // owner has no such structure or enumeration. It refers to inner by reference, so inner must
  // outlive the call. Inner gives 4 bytes aligned to 2, hence offset 2 after lead, then mode at 8
  // and count at 16.
  hl::NamedShape named = [&](const hl::TypeRef &t) -> std::optional<hl::Shape> {
    if (t.name == "Inner") return hl::Shape{inner.layout->size, inner.layout->alignment};
    if (t.name == "Mode") return hl::Shape{4, 4};
    return std::nullopt;
  };
  auto r = hl::layOut(fields({"lead As Int8", "inner As Inner", "mode As Mode", "count As Integer"}), named);
  ASSERT_TRUE(r.layout) << r.error;
  EXPECT_EQ(r.layout->size, sizeof(Outer));
  EXPECT_EQ(r.layout->fields[1].offset, offsetof(Outer, inner));
  EXPECT_EQ(r.layout->fields[2].offset, offsetof(Outer, mode));
  EXPECT_EQ(r.layout->fields[3].offset, offsetof(Outer, count));
}

TEST(Layout, EmptyStructureHasSizeZero) {
  // Compared with 0 rather than a sizeof, because an empty struct in C++ has a size of at least 1.
  auto r = hl::layOut({}, nullptr);
  ASSERT_TRUE(r.layout);
  EXPECT_EQ(r.layout->size, 0u);
}

TEST(Layout, UnknownNamesAreObjectHandles) {
  auto r = hl::layOut(fields({"a As Int8", "o As Dictionary"}), nullptr);
  ASSERT_TRUE(r.layout);
  // A handle is as wide as a pointer, 8 bytes here, so the one-byte field before it is padded to 8
  // and the whole comes to 16.
  EXPECT_EQ(r.layout->fields[1].offset, 8u);
  EXPECT_EQ(r.layout->size, 16u);
}

std::vector<hl::EnumMemberDecl> members(std::initializer_list<const char *> texts) {
  std::vector<hl::EnumMemberDecl> out;
  for (const char *t : texts) {
    auto m = hl::parseEnumMember(t);
    EXPECT_TRUE(m) << t;
    if (m) out.push_back(*m);
  }
  return out;
}

TEST(Enum, MembersCountOnFromThePrevious) {
  auto r = hl::enumValues(members({"A", "B", "C = 10", "D", "E = -2", "F", "G"}), "");
  ASSERT_TRUE(r.members) << r.error;
  // An explicit value restarts the count, also downwards: D is 10 + 1, F is -2 + 1, and G arrives
  // at 0 again. Two members may therefore share a value; only names must differ.
  const int64_t want[] = {0, 1, 10, 11, -2, -1, 0};
  ASSERT_EQ(r.members->size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ((*r.members)[i].value, want[i]) << (*r.members)[i].name;
}

TEST(Enum, ValuesMustFitTheIntegerType) {
  struct Case {
    std::initializer_list<const char *> texts;
    const char *type;
    const char *error;  // empty: fits
  };
  // An implied value is checked like a written one: B after 255 is 256, too large for UInt8. After
  // the largest UInt64 there is no next number to count to, hence the separate message. Names are
  // compared without regard to case, so a repeats A.
  const Case cases[] = {
      {{"A = 255"}, "UInt8", ""},
      {{"A = 255", "B"}, "UInt8", "member B does not fit UInt8"},
      {{"A = -1"}, "UInt16", "member A does not fit UInt16"},
      {{"A = 127", "B"}, "Int8", "member B does not fit Int8"},
      {{"A = -128"}, "Int8", ""},
      {{"A = 18446744073709551615"}, "UInt64", ""},
      {{"A = 18446744073709551615", "B"}, "UInt64", "member B counts past the largest value"},
      {{"A = 9223372036854775807", "B"}, "Integer", "member B does not fit Integer"},
      {{"A", "a"}, "", "member a twice"},
      {{"A"}, "Double", "the type Double is no integer type"},
  };
  for (const Case &c : cases) {
    auto r = hl::enumValues(members(c.texts), c.type);
    if (*c.error == 0) EXPECT_TRUE(r.members) << *c.texts.begin() << " " << c.type << ": " << r.error;
    else EXPECT_EQ(r.error, c.error) << *c.texts.begin() << " " << c.type;
  }
  auto big = hl::enumValues(members({"A = 18446744073709551615"}), "UInt64");
  // Read as an unsigned bit pattern, because 18446744073709551615 is beyond the range of int64_t.
  EXPECT_EQ((*big.members)[0].bits(), UINT64_MAX);
}

}  // namespace
