// Variants: every ...ToVariant entry and the framework Variant's typed
// value properties, converting as the host language converts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using testing::IsEmpty;

// Makes variants from each kind of value and reads them back through the typed value properties,
// first as the same type and then as others. The small readers here check that the entry succeeded
// and return a plain value, so a test can compare it in one line. Every variant goes through
// keep(), which leaves its reference in made until TearDown; the leak check there counts on that
// release coming first.
class VariantTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override {
    for (REALobject v : made) standin::REALUnlockObject(v);
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  // Returns its argument so that it can wrap a call inside an expression. The caller must not
  // unlock the variant as well.
  REALobject keep(REALobject v) {
    EXPECT_NE(v, nullptr);
    made.push_back(v);
    return v;
  }
  RBInteger integer(REALobject v, const char *property = "IntegerValue") {
    // An unlikely start value, so that an entry which writes nothing does not pass as a zero.
    RBInteger out = -99;
    EXPECT_TRUE(standin::REALGetPropValueInteger(v, property, &out)) << property;
    return out;
  }
  double dbl(REALobject v) {
    double out = -99;
    EXPECT_EQ(standin::REALGetPropValueDouble(v, "DoubleValue", &out), 1L);
    return out;
  }
  std::string text(REALobject v) {
    REALstring s = nullptr;
    EXPECT_EQ(standin::REALGetPropValueString(v, "StringValue", &s), 1L);
    // The bytes are copied out before the string's reference is given back.
    std::string t = host.bytes(s);
    standin::REALUnlockString(s);
    return t;
  }
  bool boolean(REALobject v) {
    RBBoolean b = 7;
    EXPECT_TRUE(standin::REALGetPropValueBool(v, "BooleanValue", &b));
    return b != 0;
  }
  std::vector<REALobject> made;
};

TEST_F(VariantTest, EveryTypeRoundTripsAndReportsItsType) {
  // Type is the number the host reports, and some kinds share one: UInt32 gives 2 like Int32, yet
  // its text is still unsigned. Currency counts ten-thousandths, so 123456 reads as 12.3456. The
  // OSType's bytes 54 45 58 54 become the letters TEXT in that order.
  const struct {
    REALobject v;
    RBInteger type;
    std::string text;
  } cases[] = {
      {keep(standin::BooleanToVariant(1)), 11, "True"},
      {keep(standin::Int32ToVariant(-5)), 2, "-5"},
      {keep(standin::Int64ToVariant(INT64_MIN)), 3, "-9223372036854775808"},
      {keep(standin::IntegerToVariant(42)), 3, "42"},
      {keep(standin::UInt32ToVariant(4000000000u)), 2, "4000000000"},
      {keep(standin::UInt64ToVariant(UINT64_MAX)), 3, "18446744073709551615"},
      {keep(standin::SingleToVariant(1.5f)), 4, "1.5"},
      {keep(standin::DoubleToVariant(-2.25)), 5, "-2.25"},
      {keep(standin::CurrencyToVariant(123456)), 6, "12.3456"},
      {keep(standin::ColorToVariant(0x00FF8000u)), 16, "&h00FF8000"},
      {keep(standin::CStringToVariant("c")), 8, "c"},
      {keep(standin::WStringToVariant(L"w\u00e9")), 8, "w\xC3\xA9"},
      {keep(standin::OSTypeToVariant(0x54455854u)), 8, "TEXT"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(integer(c.v, "Type"), c.type) << c.text;
    EXPECT_EQ(text(c.v), c.text);
  }
  const unsigned char pascal[] = {2, 'p', 's'};
  EXPECT_EQ(text(keep(standin::PStringToVariant(pascal))), "ps");
  REALstring s = standin::REALBuildString("held", 4);
  REALobject sv = keep(standin::StringToVariant(s));
  EXPECT_EQ(host.refCount(s), 2);  // the variant locks it
  standin::REALUnlockString(s);
  // The test's own reference is gone by now, so the text comes from the one the variant holds.
  EXPECT_EQ(text(sv), "held");
  REALtext t = host.makeText("text");
  REALobject tv = keep(standin::PluginNewVariantText(t));
  host.releaseText(t);
  EXPECT_EQ(integer(tv, "Type"), 37);
  EXPECT_EQ(text(tv), "text");
  int anchor = 0;
  REALobject pv = keep(standin::PtrToVariant(&anchor));
  EXPECT_EQ(integer(pv, "Type"), 26);
  REALobject object = standin::PluginNewInstance("Dictionary");
  // Starts out as a nil pointer; setting ObjectValue then turns it into an object variant of type
  // 9.
  REALobject ov = keep(standin::PtrToVariant(nullptr));
  ASSERT_TRUE(standin::REALSetPropValueObject(ov, "ObjectValue", object));
  standin::REALUnlockObject(object);
  REALobject back = nullptr;
  EXPECT_EQ(standin::REALGetPropValueObject(ov, "ObjectValue", &back), 1L);
  EXPECT_EQ(back, object);
  standin::REALUnlockObject(back);
  EXPECT_EQ(integer(ov, "Type"), 9);
}

TEST_F(VariantTest, ValuesConvertAsTheLanguageConverts) {
  REALobject big = keep(standin::Int64ToVariant(0x123456789ALL));
  int8_t i8 = 0;
  int16_t i16 = 0;
  EXPECT_TRUE(standin::REALGetPropValueInt16(big, "Int16Value", &i16));
  // The low 16 bits of 0x123456789A are 0x789A, or 30874; the low 8 bits read below are 0x9A, or
  // -102.
  EXPECT_EQ(i16, static_cast<int16_t>(0x789A));  // the low bits
  char c8 = 0;
  EXPECT_TRUE(standin::REALGetPropValueInt8(big, "Int8Value", &c8));
  i8 = static_cast<int8_t>(c8);
  EXPECT_EQ(i8, static_cast<int8_t>(0x9A));
  EXPECT_EQ(integer(keep(standin::DoubleToVariant(-2.9))), -2);  // toward zero
  // Too large for 64 bits: the result stops at the maximum and does not wrap.
  EXPECT_EQ(integer(keep(standin::DoubleToVariant(1e300))), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(integer(keep(standin::DoubleToVariant(std::nan("")))), 0);
  // Leading blanks are skipped and reading ends at the first character that is no digit.
  EXPECT_EQ(integer(keep(standin::CStringToVariant("  42abc"))), 42);
  EXPECT_EQ(integer(keep(standin::CStringToVariant("&hFF"))), 255);
  EXPECT_EQ(integer(keep(standin::CStringToVariant("nothing"))), 0);
  EXPECT_EQ(dbl(keep(standin::CStringToVariant("-1.5e2"))), -150.0);
  EXPECT_EQ(dbl(keep(standin::CurrencyToVariant(25000))), 2.5);
  REALcurrency money = 0;
  // 1.23456 times 10000 is 12345.6, which is rounded to 12346 and not cut off.
  EXPECT_TRUE(standin::REALGetPropValueCurrency(keep(standin::DoubleToVariant(1.23456)), "CurrencyValue", &money));
  EXPECT_EQ(money, 12346);
  EXPECT_TRUE(standin::REALGetPropValueCurrency(keep(standin::IntegerToVariant(3)), "CurrencyValue", &money));
  EXPECT_EQ(money, 30000);
  EXPECT_TRUE(boolean(keep(standin::CStringToVariant("true"))));
  EXPECT_FALSE(boolean(keep(standin::CStringToVariant("no"))));
  // Truncated to an integer 0.5 would be 0, so the test for true must look at the double itself.
  EXPECT_TRUE(boolean(keep(standin::DoubleToVariant(0.5))));
  EXPECT_EQ(integer(keep(standin::BooleanToVariant(1))), 1);
  RBColor color = 0;
  EXPECT_TRUE(standin::REALGetPropValueColor(keep(standin::IntegerToVariant(0x1FF00FF)), "ColorValue", &color));
  // All the bits are kept, including the 01 above the three colour bytes.
  EXPECT_EQ(color, 0x1FF00FFu);
  // Setting a value property changes the variant's type.
  REALobject v = keep(standin::IntegerToVariant(1));
  ASSERT_TRUE(standin::REALSetPropValueDouble(v, "DoubleValue", 0.25));
  EXPECT_EQ(integer(v, "Type"), 5);
  // A nil string still makes it a string variant, type 8.
  ASSERT_TRUE(standin::REALSetPropValueString(v, "StringValue", nullptr));
  EXPECT_EQ(integer(v, "Type"), 8);
  EXPECT_FALSE(standin::REALSetPropValueInteger(v, "Type", 2));  // read-only
}

TEST_F(VariantTest, StructuresComeBackOnlyAtTheirOwnSize) {
  struct Pair {
    int32_t a, b;
  } in{3, -4}, out{0, 0};
  REALobject v = keep(standin::PluginStructureToVariant(&in, sizeof in));
  EXPECT_EQ(integer(v, "Type"), 36);
  // One byte short of the struct's size must be refused, and out.a is still 0 where a copy would
  // have made it 3.
  EXPECT_FALSE(standin::PluginStructureFromVariant(v, &out, sizeof out - 1));
  EXPECT_EQ(out.a, 0);
  EXPECT_TRUE(standin::PluginStructureFromVariant(v, &out, sizeof out));
  EXPECT_EQ(out.b, -4);
  // The right size is not enough: a variant that holds an integer gives no structure.
  EXPECT_FALSE(standin::PluginStructureFromVariant(keep(standin::IntegerToVariant(1)), &out, sizeof out));
}

}  // namespace
