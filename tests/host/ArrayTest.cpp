// Arrays: the documented memory layout for both version ranges, element
// references and the per-type entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "FreshHostTest.h"
#include "HostArrayProtocol.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Host;
using testing::HasSubstr;
using testing::IsEmpty;

// Builds arrays through the viaHost calls and compares what those calls report with the raw bytes
// of the array object. field copies a value from a byte offset with memcpy, so a check does not
// rest on the accessors under test or on the offset's alignment. The reference count at 24 and the
// data pointer at 56 sit in the same place in both layouts; from 64 on, the wide and narrow
// layouts differ. Faulty calls land in the host's list of violations, which takeViolations also
// empties, so tests that provoke faults match that list exactly.
template <typename T>
T field(const void *array, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char *>(array) + offset, sizeof value);
  return value;
}

// One row of the layout test: the first fields configure the host, and wide is the layout expected
// from them. otherLayout flips what the version alone would give, so 2023.05 turns narrow and
// 2019.02 turns wide.
struct Layout {
  const char *name;
  double hostVersion;
  bool otherLayout;
  bool wide;
  bool versionEntryRemoved = false;  // the library then sees 0.0
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout.
// Without it a failing row is printed as raw bytes.
void PrintTo(const Layout &l, std::ostream *os) { *os << l.name; }

// Has no host member of its own, so the test body resets the shared Host instance with its row's
// configuration.
class ArrayLayoutTest : public testing::TestWithParam<Layout> {};

TEST_P(ArrayLayoutTest, FieldsLieAtTheDocumentedOffsets) {
  const Layout &l = GetParam();
  standin::HostConfig config;
  config.hostVersion = l.hostVersion;
  config.otherArrayLayout = l.otherLayout;
  // With the entry gone the version counts as 0.0, which is below 2021, so that row expects the
  // narrow layout although it configures 2023.05.
  if (l.versionEntryRemoved) config.removed = {"REALGetRBVersion"};
  // The reset has to come before the array is created, since the configuration decides the layout
  // the array gets.
  Host::instance().reset(config);
  REALarray a = viaHost::REALCreateArray(kTypeSInt64, 1234);
  viaHost::REALSetArrayValueInteger(a, 0, 12345);
  viaHost::REALSetArrayValueInteger(a, 9, 123456);
  EXPECT_EQ(field<int64_t>(a, 24), 1);
  auto *data = field<int64_t *>(a, 56);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 12345);
  // Element 1 was not set, so this shows that fresh storage is zero-filled by default.
  EXPECT_EQ(data[1], 0);
  EXPECT_EQ(data[9], 123456);
  // Wide stores the dimension count and the element count as 64-bit values at 64 and 72, and the
  // upper bound as 32 bits at 84. Narrow packs all three as 32-bit values at 64, 68 and 76. Upper
  // bound 1234 means 1235 elements; the stored count may be larger, hence the comparison with at
  // least.
  if (l.wide) {
    EXPECT_EQ(field<int64_t>(a, 64), 1);
    EXPECT_GE(field<int64_t>(a, 72), 1235);
    EXPECT_EQ(field<int32_t>(a, 84), 1234);
  } else {
    EXPECT_EQ(field<int32_t>(a, 64), 1);
    EXPECT_GE(field<int32_t>(a, 68), 1235);
    EXPECT_EQ(field<int32_t>(a, 76), 1234);
  }
  viaHost::REALUnlockObject(a);
  EXPECT_THAT(Host::instance().violations(), IsEmpty());
}

// 2020.99 and 2021.0 pin the switch to the wide layout from both sides. The row names become test
// name suffixes, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Versions, ArrayLayoutTest,
                         testing::Values(Layout{"Below2021Narrow", 2020.99, false, false},
                                         Layout{"At2021Wide", 2021.0, false, true},
                                         Layout{"NewWide", 2023.05, false, true},
                                         Layout{"NewForcedNarrow", 2023.05, true, false},
                                         Layout{"OldForcedWide", 2019.02, true, true},
                                         Layout{"NoVersionEntryNarrow", 2023.05, false, false, true}),
                         [](const testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

class ArrayTest : public host_test::FreshHostTest {};

TEST_F(ArrayTest, InsertGrowsAndShiftsAndTheLayoutFollows) {
  auto a = viaHost::REALCreateArray(kTypeSInt16, -1);
  EXPECT_EQ(viaHost::REALGetArrayUBound(a), -1);
  // Upper bound -1 is an empty array, and an insert at the bound plus one appends: 10 goes to 0
  // and 30 to 1. The later insert of 20 at 1 moves 30 to 2.
  for (int16_t v : {10, 30}) viaHost::REALInsertArrayValueInt16(a, viaHost::REALGetArrayUBound(a) + 1, v);
  viaHost::REALInsertArrayValueInt16(a, 1, 20);
  EXPECT_EQ(viaHost::REALGetArrayUBound(a), 2);
  EXPECT_EQ(field<int32_t>(a, 84), 2);
  // The data pointer is read after the last insert, because growing may move the storage.
  auto *data = field<int16_t *>(a, 56);
  EXPECT_EQ(data[0], 10);
  EXPECT_EQ(data[1], 20);
  EXPECT_EQ(data[2], 30);
  int16_t out = 0;
  viaHost::REALGetArrayValueInt16(a, 2, &out);
  EXPECT_EQ(out, 30);
  viaHost::REALUnlockObject(a);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, StringSlotsHoldAReferenceEach) {
  auto a = viaHost::REALCreateArray(kTypeString, 1);
  REALstring s = standin::REALBuildString("x", 1);
  viaHost::REALSetArrayValueString(a, 0, s);
  // The array now has three slots: s at 0, s again at 1, moved up from 0, and nil at 2. With the
  // test's own reference that makes 3.
  viaHost::REALInsertArrayValueString(a, 0, s);
  EXPECT_EQ(host.refCount(s), 3);
  REALstring got = viaHost::REALGetArrayString(a, 1);
  EXPECT_EQ(got, s);
  EXPECT_EQ(host.refCount(s), 4);
  standin::REALUnlockString(got);
  // The count runs 4 after the get, 3 after unlocking got, and 2 here once slot 1 drops its
  // reference.
  viaHost::REALSetArrayValueString(a, 1, nullptr);  // overwriting releases
  EXPECT_EQ(host.refCount(s), 2);
  viaHost::REALUnlockObject(a);  // the array's death releases the rest
  EXPECT_EQ(host.refCount(s), 1);
  standin::REALUnlockString(s);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, BooleanStorageIsOneByteAndReadsAsBool) {
  auto a = viaHost::REALCreateArray(kTypeBoolean, 0);
  // Stores a byte that is neither 0 nor 1. The raw storage keeps the 2, while the Boolean getter
  // has to turn it into true, because a C++ bool may not hold a 2.
  viaHost::REALSetArrayValueInt8(a, 0, 2);
  viaHost::REALInsertArrayValueBoolean(a, 1, true);
  EXPECT_EQ(field<int8_t *>(a, 56)[0], 2);
  bool out = false;
  viaHost::REALGetArrayValueBoolean(a, 0, &out);
  EXPECT_TRUE(out);
  viaHost::REALUnlockObject(a);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, FaultsAreViolationsWithNeutralResults) {
  auto a = viaHost::REALCreateArray(kTypeSInt64, 2);
  // Starts at 7 to show that a refused read writes 0 and does not leave the caller's variable
  // alone.
  int64_t out = 7;
  viaHost::REALGetArrayValueInteger(a, 3, &out);
  EXPECT_EQ(out, 0);
  // With upper bound 2 the last valid insert position is 3, so 5 is refused.
  viaHost::REALInsertArrayValueInteger(a, 5, 1);
  double d = 1;
  viaHost::REALGetArrayValueDouble(a, 0, &d);
  // A nil array answers -1, the same as an empty one; the violation is what tells the two apart.
  EXPECT_EQ(viaHost::REALGetArrayUBound(nullptr), -1);
  EXPECT_EQ(viaHost::REALCreateArray(99, 0), nullptr);
  // ElementsAre also checks the order, so the messages must match the faulty calls above one for
  // one.
  EXPECT_THAT(host.violations(),
              testing::ElementsAre(HasSubstr("index 3"), HasSubstr("index 5"), HasSubstr("element type 11"),
                                   HasSubstr("nil array"), HasSubstr("unknown element type")));
  viaHost::REALUnlockObject(a);
}

// The getters not reached through another test, each on a value that only
// reads back right with the exact width and signedness.
TEST_F(ArrayTest, EveryGetterReadsItsOwnStorage) {
  // Writes one value to slot 0, reads it back and compares. The set and get lambdas carry the
  // typed calls, so one body serves all element types.
  auto check = [&](int32_t type, auto set, auto get, auto value) {
    REALarray a = viaHost::REALCreateArray(type, 0);
    set(a, value);
    // Zeroed first, so a getter that writes nothing fails: no sample value below is zero.
    decltype(value) out{};
    get(a, &out);
    EXPECT_EQ(out, value) << "element type " << type;
    viaHost::REALUnlockObject(a);
  };
  // The two 8-bit cases read the storage directly through the data pointer at 56. A value of 250
  // read as signed would come back as -6.
  check(kTypeSInt8, [](REALarray a, int8_t v) { viaHost::REALSetArrayValueInt8(a, 0, v); },
        [](REALarray a, int8_t *out) { *out = reinterpret_cast<int8_t *>(field<char *>(a, 56))[0]; }, int8_t(-5));
  check(kTypeUInt8, [](REALarray a, uint8_t v) { viaHost::REALSetArrayValueUInt8(a, 0, v); },
        [](REALarray a, uint8_t *out) { *out = reinterpret_cast<uint8_t *>(field<char *>(a, 56))[0]; }, uint8_t(250));
  // The value has its top bit set and would be -16 if it were treated as signed.
  check(kTypeUInt32, [](REALarray a, uint32_t v) { viaHost::REALSetArrayValueUInt32(a, 0, v); },
        [](REALarray a, uint32_t *out) { viaHost::REALGetArrayValueUInt32(a, 0, out); },
        uint32_t(0xFFFFFFF0u));
  check(kTypeUInt64, [](REALarray a, uint64_t v) { viaHost::REALSetArrayValueUInt64(a, 0, v); },
        [](REALarray a, uint64_t *out) { viaHost::REALGetArrayValueUInt64(a, 0, out); },
        uint64_t(0xFFFFFFFFFFFFFFF0ull));
  // 1.5 and -2.25 are exact in binary floating point, so plain equality holds without a tolerance.
  check(kTypeFloat32, [](REALarray a, float v) { viaHost::REALSetArrayValueSingle(a, 0, v); },
        [](REALarray a, float *out) { viaHost::REALGetArrayValueSingle(a, 0, out); },
        1.5f);
  check(kTypeFloat64, [](REALarray a, double v) { viaHost::REALSetArrayValueDouble(a, 0, v); },
        [](REALarray a, double *out) { viaHost::REALGetArrayValueDouble(a, 0, out); },
        -2.25);
  // The Currency getter reads what the Int64 setter stored. The value does not fit in 32 bits, so
  // a truncated read would show.
  check(kTypeSInt64, [](REALarray a, int64_t v) { viaHost::REALSetArrayValueInt64(a, 0, v); },
        [](REALarray a, int64_t *out) { viaHost::REALGetArrayValueCurrency(a, 0, out); },
        int64_t(-123456789012));
  check(kTypeUInt32, [](REALarray a, uint32_t v) { viaHost::REALSetArrayValueUInt32(a, 0, v); },
        [](REALarray a, uint32_t *out) { viaHost::REALGetArrayValueColor(a, 0, out); },
        uint32_t(0x00FF8040u));
  // Inserts of the same types land at the end.
  auto bytes = viaHost::REALCreateArray(kTypeUInt8, -1);
  viaHost::REALInsertArrayValueUInt8(bytes, 0, 7);
  // Goes in at the front and moves the 7 to index 1, where the raw check looks for it.
  viaHost::REALInsertArrayValueUInt8(bytes, 0, 6);
  EXPECT_EQ(field<uint8_t *>(bytes, 56)[1], 7);
  viaHost::REALUnlockObject(bytes);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, ObjectSlotsHoldAReferenceEachAndTextArraysTakeOnlyText) {
  auto a = viaHost::REALCreateArray(kTypeObject, 0);
  REALobject o = standin::PluginNewInstance("Dictionary");
  viaHost::REALSetArrayValueObject(a, 0, o);
  viaHost::REALInsertArrayValueObject(a, 1, o);
  EXPECT_EQ(host.refCount(o), 3);
  REALobject got = nullptr;
  viaHost::REALGetArrayValueObject(a, 1, &got);
  EXPECT_EQ(got, o);
  EXPECT_EQ(host.refCount(o), 4);
  // Drops the getter's reference, 4 to 3; the array's release then drops its two and leaves the
  // test's own.
  viaHost::REALUnlockObject(got);
  viaHost::REALUnlockObject(a);
  EXPECT_EQ(host.refCount(o), 1);

  auto texts = viaHost::REALCreateArray(kTypeText, 0);
  REALtext t = host.makeText("t");
  // A Text handle passed as an object is accepted and locked, which brings t to 2. The two calls
  // after it pass a Dictionary and are refused: slot 0 still holds t, the bound stays 0 and the
  // count of o stays 1.
  viaHost::REALSetArrayValueObject(texts, 0, reinterpret_cast<REALobject>(const_cast<RuntimeText *>(t)));
  viaHost::REALSetArrayValueObject(texts, 0, o);
  viaHost::REALInsertArrayValueObject(texts, 0, o);
  EXPECT_EQ(viaHost::REALGetArrayUBound(texts), 0);
  EXPECT_EQ(host.refCount(o), 1);
  EXPECT_EQ(host.refCount(t), 2);
  EXPECT_THAT(host.takeViolations(), testing::ElementsAre(HasSubstr("for a Text array"), HasSubstr("for a Text array")));
  viaHost::REALUnlockObject(texts);
  host.releaseText(t);
  viaHost::REALUnlockObject(o);
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
}

TEST_F(ArrayTest, AbsurdSizesAreViolationsWithNilResults) {
  // INT64_MAX overflows when one is added to get the element count. INT64_MAX - 1 overflows when
  // the count is multiplied by 8 bytes. 2 to the 40th overflows neither way but asks for 8 TiB.
  for (int64_t upperBound : {INT64_MAX, INT64_MAX - 1, int64_t(1) << 40}) {
    EXPECT_EQ(viaHost::REALCreateArray(kTypeSInt64, upperBound), nullptr);
    // Taking the list empties it, so each round has to produce exactly one violation of its own.
    EXPECT_THAT(host.takeViolations(), testing::ElementsAre(HasSubstr("upper bound"))) << upperBound;
  }
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
}

// The array faults a test can ask of the host, each as the object shows it.
TEST_F(ArrayTest, FaultKnobsShowInTheArrayObject) {
  standin::HostConfig config;
  config.arrayExtraElements = 2;
  config.arrayFreshByte = 0xAB;
  config.arrayDimensionCount = 3;
  host.reset(config);
  auto shorts = viaHost::REALCreateArray(kTypeSInt16, 0);
  auto strings = viaHost::REALCreateArray(kTypeString, 0);
  // Asked for upper bound 0, the host adds two elements and the bound becomes 2, both through the
  // call and in the object.
  EXPECT_EQ(viaHost::REALGetArrayUBound(shorts), 2);
  EXPECT_EQ(field<int32_t>(shorts, 84), 2);
  EXPECT_EQ(field<int64_t>(shorts, 64), 3);
  int16_t out = 0;
  viaHost::REALGetArrayValueInt16(shorts, 2, &out);
  // Two fill bytes of 0xAB make 0xABAB, which is negative as int16_t, so the cast is needed for
  // the comparison.
  EXPECT_EQ(static_cast<uint16_t>(out), 0xABABu);
  viaHost::REALInsertArrayValueInt16(shorts, 0, 1);  // an inserted slot takes the value, not the fill
  viaHost::REALGetArrayValueInt16(shorts, 0, &out);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(viaHost::REALGetArrayString(strings, 2), nullptr);  // handle slots start nil
  for (REALarray a : {REALarray(shorts), REALarray(strings)}) viaHost::REALUnlockObject(a);

  // Clears the first set of knobs. Version 2019.02 selects the narrow layout, so the dimension
  // count is read below as 32 bits.
  config = {};
  config.hostVersion = 2019.02;
  config.arrayDimensionCount = 0;
  config.arrayDataHidden = true;
  config.arrayHostReference = true;
  host.reset(config);
  auto numbers = viaHost::REALCreateArray(kTypeSInt64, 1);
  EXPECT_EQ(field<int32_t>(numbers, 64), 0);
  // The pointer in the object is nil although the elements exist, so code that reads storage
  // directly must cope with nil here while the entry calls go on working.
  EXPECT_EQ(field<void *>(numbers, 56), nullptr);
  // One reference is the caller's and one the host's, so the unlock below does not end the array.
  EXPECT_EQ(field<int64_t>(numbers, 24), 2);
  viaHost::REALSetArrayValueInteger(numbers, 1, 9);  // the storage is still there
  int64_t value = 0;
  viaHost::REALGetArrayValueInteger(numbers, 1, &value);
  EXPECT_EQ(value, 9);
  viaHost::REALUnlockObject(numbers);
  EXPECT_EQ(host.live(standin::Kind::Object), 1u);  // the host's own reference
  host.releaseHostReferences();
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, EntryCallsAreCountedByNameUntilTaken) {
  auto a = viaHost::REALCreateArray(kTypeSInt64, 0);
  int64_t out = 0;
  viaHost::REALGetArrayValueInteger(a, 0, &out);
  viaHost::REALGetArrayValueInteger(a, 5, &out);  // a refused call counts too
  EXPECT_THAT(host.takeViolations(), testing::ElementsAre(HasSubstr("index 5")));
  // Calls are counted under the names of the host's own entries, not of the viaHost functions that
  // reach them.
  EXPECT_THAT(host.takeArrayCalls(),
              testing::UnorderedElementsAre(testing::Pair("RuntimeArrayCreateSingleDimBoundedArray", 1),
                                            testing::Pair("PluginIntegerArrayGetProc", 2)));
  EXPECT_THAT(host.takeArrayCalls(), IsEmpty());
  viaHost::REALUnlockObject(a);
}

}  // namespace
