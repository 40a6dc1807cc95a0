// The vocabulary pinned against the C types the host's handlers use, so the
// table cannot drift from what a plug-in's compiler lays out.
#include <gtest/gtest.h>

#include <cstdint>

#include "language/Syntax.h"
#include "language/Types.h"

namespace hl = host_language;

namespace {

// Each Row pairs a type name with the kind, width, alignment and ownership that builtinType must
// report, and the parameterized BuiltinType suite compares them field by field. Rows written with
// sizeof and alignof follow the compiler that builds the test, while rows with literal numbers pin
// a fixed layout. The Describe tests go through parseType for types that need more than a table
// lookup, and the IntegerType tests cover the narrower lookup that accepts integers alone.
struct Row {
  const char *name;
  hl::Kind kind;
  size_t width;
  size_t alignment;
  hl::Ownership ownership;
};
// Test names show the type, not the row's pointer.
void PrintTo(const Row &r, std::ostream *os) { *os << r.name; }

class BuiltinType : public testing::TestWithParam<Row> {};

TEST_P(BuiltinType, KindWidthAlignmentOwnership) {
  const Row &r = GetParam();
  const hl::TypeInfo *t = hl::builtinType(r.name);
  // ASSERT ends the test here, because the checks below dereference t.
  ASSERT_NE(t, nullptr) << r.name;
  EXPECT_EQ(t->kind, r.kind) << r.name;
  EXPECT_EQ(t->width, r.width) << r.name;
  EXPECT_EQ(t->alignment, r.alignment) << r.name;
  EXPECT_EQ(t->ownership, r.ownership) << r.name;
}

using K = hl::Kind;
using O = hl::Ownership;
// The last two rows repeat Color and Int32 in another letter case, so the lookup has to ignore
// case.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, BuiltinType,
    testing::Values(Row{"Integer", K::Signed, sizeof(int64_t), alignof(int64_t), O::Value},
                    Row{"Int64", K::Signed, 8, 8, O::Value}, Row{"Int32", K::Signed, 4, 4, O::Value},
                    Row{"Int16", K::Signed, 2, 2, O::Value}, Row{"Int8", K::Signed, 1, 1, O::Value},
                    Row{"UInteger", K::Unsigned, 8, 8, O::Value}, Row{"UInt64", K::Unsigned, 8, 8, O::Value},
                    Row{"UInt32", K::Unsigned, 4, 4, O::Value}, Row{"UInt16", K::Unsigned, 2, 2, O::Value},
                    Row{"UInt8", K::Unsigned, 1, 1, O::Value}, Row{"Byte", K::Unsigned, 1, 1, O::Value},
                    Row{"Double", K::Real, sizeof(double), alignof(double), O::Value},
                    Row{"Single", K::Real, sizeof(float), alignof(float), O::Value},
                    Row{"Currency", K::Currency, 8, 8, O::Value}, Row{"Boolean", K::Boolean, 1, 1, O::Value},
                    Row{"Color", K::Color, sizeof(uint32_t), alignof(uint32_t), O::Value},
                    Row{"Ptr", K::Pointer, sizeof(void *), alignof(void *), O::Foreign},
                    Row{"CString", K::Pointer, 8, 8, O::Foreign},
                    Row{"String", K::String, sizeof(void *), alignof(void *), O::HostReference},
                    Row{"Text", K::Text, 8, 8, O::HostReference}, Row{"Variant", K::Variant, 8, 8, O::HostReference},
                    Row{"Object", K::Object, 8, 8, O::HostReference},
                    Row{"color", K::Color, 4, 4, O::Value}, Row{"INT32", K::Signed, 4, 4, O::Value}));

TEST(Describe, ArraysFixedStringsAndNamedTypes) {
  // Width 8 is not the element's, since a Color alone takes 4 bytes: the array is held through a
  // host reference.
  auto arr = hl::describe(*hl::parseType("Color(,)"));
  EXPECT_EQ(arr.kind, K::Array);
  EXPECT_EQ(arr.width, 8u);
  EXPECT_EQ(arr.ownership, O::HostReference);
  // The characters are the value itself, so the length 5 is the width and the alignment drops to
  // 1, unlike the plain String row.
  auto fixed = hl::describe(*hl::parseType("String * 5"));
  EXPECT_EQ(fixed.kind, K::FixedString);
  EXPECT_EQ(fixed.width, 5u);
  EXPECT_EQ(fixed.alignment, 1u);
  EXPECT_EQ(fixed.ownership, O::Value);
  // A name outside the table still parses and is described as Named, while builtinType gives null
  // for it below.
  auto named = hl::describe(*hl::parseType("Dictionary"));
  EXPECT_EQ(named.kind, K::Named);
  EXPECT_EQ(named.width, 8u);
  EXPECT_EQ(hl::describe(hl::TypeRef{}).kind, K::Void);
  EXPECT_EQ(hl::builtinType("Dictionary"), nullptr);
  EXPECT_EQ(hl::builtinType(""), nullptr);
}

TEST(IntegerType, BlankIsIntegerAndOthersAreRefused) {
  // A blank name selects Integer here, although builtinType gives null for the same blank name.
  EXPECT_EQ(hl::integerType("")->canonical, "Integer");
  EXPECT_EQ(hl::integerType("uint8")->width, 1u);
  EXPECT_EQ(hl::integerType("Double"), nullptr);
  // Color has the layout of a uint32_t and is refused all the same, so a fitting width does not
  // make a type an integer.
  EXPECT_EQ(hl::integerType("Color"), nullptr);
  EXPECT_EQ(hl::integerType("Shape"), nullptr);
}

}  // namespace
