// Properties of every type by name through the typed entries: standard and
// custom accessors, inherited ones, framework ones; 1 when the property
// exists and its type fits, else 0 with the value untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cwchar>
#include <cstring>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Sets and gets properties by name through the typed entries and compares the results with the
// instance's own memory. This struct is the data block of the class Typed: the property table maps
// each name to an offset in it, and fieldsOf gives the tests a direct view of it. The tests work
// on a TypedChild, which inherits those properties and adds one with custom accessors. SetUp
// registers both classes and makes the object; TearDown releases it before it looks for violations
// and leaks.
struct Fields {
  int8_t i8;
  uint8_t u8;
  int16_t i16;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  uint64_t u64;
  int64_t integer;
  uint64_t uinteger;
  float single;
  double dbl;
  int64_t currency;
  RBBoolean boolean;
  uint32_t color;
  REALstring text;
  REALobject object;
  void *ptr;
  REALtext textValue;
};

// Builds a row with the standard accessors, whose last value is the member's byte offset in
// Fields. With the usual alignment I8 gets 0, I16 gets 2 and I32 gets 8, since two bytes of
// padding follow u16. The type string must match the member's real width, as nothing here checks
// it.
#define FIELD(Name, Type, member) \
  {"", Name, Type, 0, REALstandardGetter, REALstandardSetter, static_cast<int32_t>(offsetof(Fields, member))}
REALproperty gFieldProperties[] = {
    FIELD("I8", "Int8", i8),           FIELD("U8", "UInt8", u8),         FIELD("I16", "Int16", i16),
    FIELD("U16", "UInt16", u16),       FIELD("I32", "Int32", i32),       FIELD("U32", "UInt32", u32),
    FIELD("I64", "Int64", i64),        FIELD("U64", "UInt64", u64),      FIELD("Count", "Integer", integer),
    FIELD("UCount", "UInteger", uinteger), FIELD("S", "Single", single), FIELD("D", "Double", dbl),
    FIELD("Money", "Currency", currency), FIELD("Flag", "Boolean", boolean), FIELD("Tint", "Color", color),
    FIELD("Name", "String", text),     FIELD("Other", "Object", object), FIELD("Where", "Ptr", ptr),
    FIELD("Words", "Text", textValue),
};
#undef FIELD

// The result depends on param, so it also shows that the row's last value reaches the accessor.
int16_t customShort(REALobject, RBInteger param) { return static_cast<int16_t>(-7 * param); }
// Outlives a single test, so a test has to set the property before it reads this.
int16_t gShortSet = 0;
void setCustomShort(REALobject, RBInteger, int16_t value) { gShortSet = value; }
// With custom accessors the last value, 3, is the param they receive and not an offset.
REALproperty gSubProperties[] = {
    {"", "Short", "Int16", 0, reinterpret_cast<REALproc>(&customShort), reinterpret_cast<REALproc>(&setCustomShort), 3},
};

// The pointer leads into the object's own storage, so it may be used only while the object is
// alive.
Fields *fieldsOf(REALobject o) { return static_cast<Fields *>(standin::Host::instance().instanceData(o)); }

class TypedPropertyTest : public host_test::FreshHostTest {
 protected:
  void SetUp() override {
    FreshHostTest::SetUp();
    // The records are static and shared by all tests, so each run starts from a cleared one.
    base = REALclassDefinition{};
    base.version = 13;
    base.name = "Typed";
    // Gives every instance room for the whole struct; the offsets in the property table rely on
    // it.
    base.dataSize = sizeof(Fields);
    base.properties = gFieldProperties;
    base.propertyCount = std::size(gFieldProperties);
    sub = REALclassDefinition{};
    sub.version = 13;
    sub.name = "TypedChild";
    sub.superName = "Typed";
    sub.properties = gSubProperties;
    sub.propertyCount = 1;
    // The base class goes first because TypedChild refers to it by name.
    standin::PluginRegisterClass(&base);
    standin::PluginRegisterClass(&sub);
    o = standin::PluginNewInstance("TypedChild");  // inherited properties throughout
    ASSERT_NE(o, nullptr);
  }
  void TearDown() override {
    // Our reference has to go before leaks() is asked, or the object itself would count as one.
    standin::REALUnlockObject(o);
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  // Static so that the records stay at a fixed address beyond the life of one fixture object.
  static inline REALclassDefinition base, sub;
  REALobject o = nullptr;
};

// The values are checked in memory between the setters and the getters, so a setter and a getter
// that share the same mistake cannot hide it for the fields compared there.
TEST_F(TypedPropertyTest, EveryNumericTypeRoundTripsThroughItsOwnEntry) {
  EXPECT_TRUE(standin::REALSetPropValueInt8(o, "I8", char(-5)));
  EXPECT_TRUE(standin::REALSetPropValueBoolean(o, "U8", 200));  // the SDK's UInt8 setter
  EXPECT_TRUE(standin::REALSetPropValueInt16(o, "I16", -300));
  // Above the signed range on purpose: taken as an int16_t, 60000 would come back as -5536. The
  // UInt32 value below does the same for 32 bits.
  EXPECT_TRUE(standin::REALSetPropValueUInt16(o, "U16", 60000));
  EXPECT_TRUE(standin::REALSetPropValueInt(o, "I32", -70000));
  EXPECT_TRUE(standin::REALSetPropValueUInt32(o, "U32", 4000000000u));
  EXPECT_TRUE(standin::REALSetPropValueInt64(o, "I64", INT64_MIN));
  EXPECT_TRUE(standin::REALSetPropValueUInt64(o, "U64", UINT64_MAX));
  EXPECT_TRUE(standin::REALSetPropValueInteger(o, "Count", 42));
  EXPECT_TRUE(standin::REALSetPropValueUInteger(o, "UCount", 43));
  EXPECT_TRUE(standin::REALSetPropValueSingle(o, "S", 1.5f));
  EXPECT_TRUE(standin::REALSetPropValueDouble(o, "D", -2.25));
  EXPECT_TRUE(standin::REALSetPropValueCurrency(o, "Money", 12345));
  // The same entry kept 200 in the UInt8 property above, but here 7 becomes 1: the property's
  // declared type decides, not the entry.
  EXPECT_TRUE(standin::REALSetPropValueBoolean(o, "Flag", 7));
  EXPECT_TRUE(standin::REALSetPropValueColor(o, "Tint", 0x00FF8000u));
  const Fields &f = *fieldsOf(o);
  EXPECT_EQ(f.i8, -5);
  EXPECT_EQ(f.u8, 200);
  EXPECT_EQ(f.i16, -300);
  EXPECT_EQ(f.u16, 60000);
  EXPECT_EQ(f.i32, -70000);
  EXPECT_EQ(f.u32, 4000000000u);
  EXPECT_EQ(f.i64, INT64_MIN);
  EXPECT_EQ(f.u64, UINT64_MAX);
  EXPECT_EQ(f.integer, 42);
  EXPECT_EQ(f.boolean, 1);  // a Boolean stores true as 1
  EXPECT_EQ(f.color, 0x00FF8000u);

  // All start at zero, and no expected value is zero, so an entry that answers true without
  // writing is caught.
  char i8 = 0;
  unsigned char u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  RBInt64 i64 = 0;
  RBUInt64 u64 = 0;
  RBInteger integer = 0;
  RBUInteger uinteger = 0;
  float single = 0;
  double dbl = 0;
  REALcurrency money = 0;
  RBBoolean flag = 0;
  RBColor tint = 0;
  EXPECT_TRUE(standin::REALGetPropValueInt8(o, "I8", &i8));
  EXPECT_TRUE(standin::REALGetPropValueUInt8(o, "U8", &u8));
  EXPECT_TRUE(standin::REALGetPropValueInt16(o, "I16", &i16));
  EXPECT_TRUE(standin::REALGetPropValueUInt16(o, "U16", &u16));
  EXPECT_EQ(standin::REALGetPropValueInt(o, "I32", &i32), 1L);  // a full long
  EXPECT_TRUE(standin::REALGetPropValueUInt32(o, "U32", &u32));
  EXPECT_TRUE(standin::REALGetPropValueInt64(o, "I64", &i64));
  EXPECT_TRUE(standin::REALGetPropValueUInt64(o, "U64", &u64));
  EXPECT_TRUE(standin::REALGetPropValueInteger(o, "Count", &integer));
  EXPECT_TRUE(standin::REALGetPropValueUInteger(o, "UCount", &uinteger));
  EXPECT_TRUE(standin::REALGetPropValueSingle(o, "S", &single));
  EXPECT_EQ(standin::REALGetPropValueDouble(o, "D", &dbl), 1L);
  EXPECT_TRUE(standin::REALGetPropValueCurrency(o, "Money", &money));
  EXPECT_TRUE(standin::REALGetPropValueBool(o, "Flag", &flag));
  EXPECT_TRUE(standin::REALGetPropValueColor(o, "Tint", &tint));
  // Whether plain char is signed depends on the platform, so the cast is needed to compare with
  // -5.
  EXPECT_EQ(static_cast<signed char>(i8), -5);
  EXPECT_EQ(u8, 200);
  EXPECT_EQ(i16, -300);
  EXPECT_EQ(u16, 60000);
  EXPECT_EQ(i32, -70000);
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(i64, INT64_MIN);
  EXPECT_EQ(u64, UINT64_MAX);
  EXPECT_EQ(integer, 42);
  EXPECT_EQ(uinteger, 43u);
  EXPECT_EQ(single, 1.5f);
  EXPECT_EQ(dbl, -2.25);
  EXPECT_EQ(money, 12345);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(tint, 0x00FF8000u);
}

// Integers of any width convert as the language converts them; other
// types answer 0 and leave the value alone.
TEST_F(TypedPropertyTest, IntegersConvertAndOtherTypesDoNotFit) {
  ASSERT_TRUE(standin::REALSetPropValueInteger(o, "Count", 0x12345678ABCDLL));
  int16_t low = 0;
  EXPECT_TRUE(standin::REALGetPropValueInt16(o, "Count", &low));
  // 0xABCD is 43981, which as an int16_t is -21555.
  EXPECT_EQ(low, static_cast<int16_t>(0xABCD));  // the low bits
  ASSERT_TRUE(standin::REALSetPropValueInt8(o, "I8", char(-1)));
  RBInteger wide = 0;
  EXPECT_TRUE(standin::REALGetPropValueInteger(o, "I8", &wide));
  EXPECT_EQ(wide, -1);  // sign-extended from the Int8
  // Five of these exist with another type and the last does not exist at all. Flag, Tint and Money
  // are stored as integers too, yet the declared type keeps them from being read as one.
  const struct {
    const char *property;
  } mismatches[] = {{"D"}, {"Flag"}, {"Tint"}, {"Money"}, {"Name"}, {"Missing"}};
  for (const auto &m : mismatches) {
    // A marker value, to show that a refused read writes nothing.
    RBInteger untouched = 77;
    EXPECT_FALSE(standin::REALGetPropValueInteger(o, m.property, &untouched)) << m.property;
    EXPECT_EQ(untouched, 77) << m.property;
    EXPECT_FALSE(standin::REALSetPropValueInteger(o, m.property, 1)) << m.property;
  }
  // The other direction is refused as well: an Integer property does not convert to a Double.
  double d = 3;
  EXPECT_EQ(standin::REALGetPropValueDouble(o, "Count", &d), 0L);
  EXPECT_EQ(d, 3);
  RBColor c = 9;
  EXPECT_FALSE(standin::REALGetPropValueColor(o, "U32", &c));  // UInt32 is no Color
  EXPECT_EQ(c, 9u);
}

// Follows the reference counts of strings, objects and texts as they are set, read and replaced. A
// handle read from a property brings a reference that the test gives back; the C, Pascal and wide
// string pointers are used without any release.
TEST_F(TypedPropertyTest, HandlesFollowTheOwnershipRules) {
  // Five bytes but four characters, as the last letter takes two bytes in UTF-8.
  REALstring name = standin::REALBuildString("caf\xC3\xA9", 5);
  ASSERT_TRUE(standin::REALSetPropValueString(o, "Name", name));
  // One reference is the test's own, the other belongs to the property.
  EXPECT_EQ(host.refCount(name), 2);
  const char *c = nullptr;
  EXPECT_EQ(standin::REALGetPropValueCString(o, "Name", &c), 1L);
  EXPECT_STREQ(c, "caf\xC3\xA9");
  const unsigned char *p = nullptr;
  EXPECT_EQ(standin::REALGetPropValuePString(o, "Name", &p), 1L);
  ASSERT_NE(p, nullptr);
  // The Pascal length counts bytes, so it is 5 and not 4.
  EXPECT_EQ(p[0], 5);
  const wchar_t *w = nullptr;
  EXPECT_EQ(standin::REALGetPropValueWString(o, "Name", &w), 1L);
  EXPECT_EQ(std::wstring(w), L"caf\u00e9");
  EXPECT_TRUE(standin::REALSetPropValueWString(o, "Name", L"\u00fcber"));
  EXPECT_EQ(host.refCount(name), 1);  // the old value released
  // Asked for again because the value has changed; the pointer read earlier belonged to the old
  // string.
  EXPECT_EQ(standin::REALGetPropValueCString(o, "Name", &c), 1L);
  // The literal is split because b and e are hex digits and would otherwise be taken into the
  // escape.
  EXPECT_STREQ(c, "\xC3\xBC" "ber");
  EXPECT_TRUE(standin::REALSetPropValueCString(o, "Name", "plain"));
  // The first byte is the length; there is no terminating zero.
  const unsigned char pascal[] = {3, 'a', 'b', 'c'};
  EXPECT_TRUE(standin::REALSetPropValuePString(o, "Name", pascal));
  REALstring got = nullptr;
  EXPECT_EQ(standin::REALGetPropValueString(o, "Name", &got), 1L);
  EXPECT_EQ(host.bytes(got), "abc");
  standin::REALUnlockString(got);

  REALobject other = standin::PluginNewInstance("Typed");
  EXPECT_TRUE(standin::REALSetPropValueObject(o, "Other", other));
  EXPECT_EQ(host.refCount(other), 2);
  REALobject back = nullptr;
  EXPECT_EQ(standin::REALGetPropValueObject(o, "Other", &back), 1L);
  EXPECT_EQ(back, other);
  standin::REALUnlockObject(back);
  // Setting nil drops the property's reference, which leaves only the test's.
  EXPECT_TRUE(standin::REALSetPropValueObject(o, "Other", nullptr));
  EXPECT_EQ(host.refCount(other), 1);
  standin::REALUnlockObject(other);

  REALtext words = host.makeText("words");
  EXPECT_TRUE(standin::PluginSetPropValueText(o, "Words", words));
  REALtext wordsBack = nullptr;
  EXPECT_TRUE(standin::PluginGetPropValueText(o, "Words", &wordsBack));
  EXPECT_EQ(wordsBack, words);
  standin::PluginUnlockText(wordsBack);
  EXPECT_TRUE(standin::PluginSetPropValueText(o, "Words", nullptr));
  host.releaseText(words);

  int anchor = 0;
  // A Ptr property carries a bare address, so a stack variable will do and nothing is released
  // afterwards.
  EXPECT_TRUE(standin::REALSetPropValuePtr(o, "Where", &anchor));
  void *where = nullptr;
  EXPECT_EQ(standin::REALGetPropValuePtr(o, "Where", &where), 1L);
  EXPECT_EQ(where, &anchor);

  // The plug-in's finalizer would release these; here the test does.
  EXPECT_TRUE(standin::REALSetPropValueString(o, "Name", nullptr));
  // The property dropped its share when the name was replaced, so this gives up the last
  // reference.
  standin::REALUnlockString(name);
}

TEST_F(TypedPropertyTest, CustomAccessorsAreCalledWithThePropertysOwnType) {
  RBInteger wide = 0;
  EXPECT_TRUE(standin::REALGetPropValueInteger(o, "Short", &wide));
  EXPECT_EQ(wide, -21);  // -7 * param 3, through an int16_t getter
  // 0x10005 is 65541; its low 16 bits are 5, which is what the setter must receive.
  EXPECT_TRUE(standin::REALSetPropValueInteger(o, "Short", 0x10005));
  EXPECT_EQ(gShortSet, 5);  // the setter takes an int16_t
}

TEST_F(TypedPropertyTest, FrameworkPropertiesAreServedNatively) {
  REALobject block = host.makeMemoryBlock(4);
  ASSERT_NE(block, nullptr);
  // The block was made with 4 bytes, so reading 16 afterwards shows that the set took effect.
  EXPECT_TRUE(standin::REALSetPropValueInt(block, "Size", 16));
  int32_t size = 0;
  EXPECT_EQ(standin::REALGetPropValueInt(block, "Size", &size), 1L);
  EXPECT_EQ(size, 16);
  double asDouble = -1;
  // The type rule holds for framework properties too: Size is no Double, and the marker -1 stays.
  EXPECT_EQ(standin::REALGetPropValueDouble(block, "Size", &asDouble), 0L);
  EXPECT_EQ(asDouble, -1);
  standin::REALUnlockObject(block);
}

TEST_F(TypedPropertyTest, TheHostsFaceReadsAndWritesInThePropertysOwnType) {
  // The property is declared as Tint, so this also shows that case does not matter in names.
  EXPECT_EQ(host.propertyType(o, "tint"), "Color");
  EXPECT_EQ(host.propertyType(o, "Short"), "Int16");
  EXPECT_EQ(host.propertyType(o, "Nothing"), std::nullopt);
  standin::PropertyBytes v;
  const uint32_t red = 0xFF0000;
  // A Color is 32 bits wide, so only the first four bytes of the buffer carry the value.
  std::memcpy(v.bytes, &red, sizeof red);
  EXPECT_TRUE(host.setProperty(o, "Tint", v));
  standin::PropertyBytes back;
  EXPECT_TRUE(host.getProperty(o, "Tint", &back));
  uint32_t got = 0;
  std::memcpy(&got, back.bytes, sizeof got);
  EXPECT_EQ(got, red);
}

}  // namespace
