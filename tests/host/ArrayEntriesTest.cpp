// The typed array entries the SDK's glue asks for beyond the library's own:
// UInteger and Text in full, Int8 and UInt8 gets, Boolean, Currency and
// Color sets and inserts, the direct Int32 and structure readers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "REALarrayHandles.h"
#include "StandinHost.h"

namespace {

using testing::IsEmpty;

class ArrayEntriesTest : public host_test::FreshHostTest {
 protected:
  void TearDown() override {
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  // The entry answers an untyped pointer, so nothing checks F against the real function: a wrong
  // parameter order or width in F would still compile and misread the arguments.
  template <typename F>
  static F proc(void *(*entry)(REALarray), REALarray a) {
    void *f = entry(a);
    EXPECT_NE(f, nullptr);
    return reinterpret_cast<F>(f);
  }
};

TEST_F(ArrayEntriesTest, UIntegerArraysGetSetAndInsert) {
  REALarray a = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeUInt64, 1);
  // Upper bound 1 gives slots 0 and 1. UINT64_MAX goes into slot 1, then the 7 inserted at 0 moves
  // it to slot 2 and raises the bound to 2.
  proc<void (*)(REALarray, RBUInteger, RBInteger)>(standin::PluginUIntegerArraySetProc, a)(a, UINT64_MAX, 1);
  proc<void (*)(REALarray, RBInteger, RBUInteger)>(standin::PluginUIntegerArrayInsertProc, a)(a, 0, 7);
  auto get = proc<RBUInteger (*)(REALarray, RBInteger)>(standin::PluginUIntegerArrayGetProc, a);
  EXPECT_EQ(get(a, 0), 7u);
  EXPECT_EQ(get(a, 2), UINT64_MAX);
  EXPECT_EQ(standin::RuntimeUBound(a), 2);
  standin::REALUnlockObject(AsObject(a));
}

TEST_F(ArrayEntriesTest, TextArraysHoldTheirValues) {
  REALarray a = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeText, 0);
  REALtext t = host.makeText("one");
  proc<void (*)(REALarray, REALtext, RBInteger)>(standin::PluginTextArraySetProc, a)(a, t, 0);
  proc<void (*)(REALarray, RBInteger, REALtext)>(standin::PluginTextArrayInsertProc, a)(a, 1, t);
  EXPECT_EQ(host.refCount(t), 3);  // held twice by the array
  REALtext got = proc<REALtext (*)(REALarray, RBInteger)>(standin::PluginTextArrayGetProc, a)(a, 1);
  EXPECT_EQ(got, t);
  // With got the count stands at 4; these two releases leave 2, the references the array itself
  // holds.
  host.releaseText(got);  // a get hands the caller a reference
  host.releaseText(t);
  standin::REALUnlockObject(AsObject(a));  // gives its references back
}

TEST_F(ArrayEntriesTest, NarrowGetsAndTheRemainingSetsAndInserts) {
  REALarray bytes = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeSInt8, 0);
  proc<void (*)(REALarray, char, RBInteger)>(standin::PluginInt8ArraySetProc, bytes)(bytes, char(-3), 0);
  // Plain char is unsigned on some platforms, where the stored byte would read as 253, so the cast
  // comes before the comparison with -3.
  EXPECT_EQ(static_cast<signed char>(proc<char (*)(REALarray, RBInteger)>(standin::PluginInt8ArrayGetProc, bytes)(bytes, 0)), -3);
  REALarray ubytes = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeUInt8, 0);
  proc<void (*)(REALarray, unsigned char, RBInteger)>(standin::PluginUInt8ArraySetProc, ubytes)(ubytes, 250, 0);
  EXPECT_EQ(proc<unsigned char (*)(REALarray, RBInteger)>(standin::PluginUInt8ArrayGetProc, ubytes)(ubytes, 0), 250);
  REALarray flags = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeBoolean, 0);
  proc<void (*)(REALarray, RBBoolean, RBInteger)>(standin::PluginBooleanArraySetProc, flags)(flags, 1, 0);
  EXPECT_EQ(proc<RBBoolean (*)(REALarray, RBInteger)>(standin::PluginBooleanArrayGetProc, flags)(flags, 0), 1);
  // Currency values travel through an Int64 array as raw integers. The insert at 0 moves 15000 to
  // index 1.
  REALarray money = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeSInt64, 0);
  proc<void (*)(REALarray, REALcurrency, RBInteger)>(standin::PluginCurrencyArraySetProc, money)(money, 15000, 0);
  proc<void (*)(REALarray, RBInteger, REALcurrency)>(standin::PluginCurrencyArrayInsertProc, money)(money, 0, -1);
  auto getMoney = proc<REALcurrency (*)(REALarray, RBInteger)>(standin::PluginCurrencyArrayGetProc, money);
  EXPECT_EQ(getMoney(money, 0), -1);
  EXPECT_EQ(getMoney(money, 1), 15000);
  REALarray colors = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeUInt32, 0);
  proc<void (*)(REALarray, RBColor, RBInteger)>(standin::PluginColorArraySetProc, colors)(colors, 0xFF00FF, 0);
  proc<void (*)(REALarray, RBInteger, RBColor)>(standin::PluginColorArrayInsertProc, colors)(colors, 1, 0x00FF00);
  auto getColor = proc<RBColor (*)(REALarray, RBInteger)>(standin::PluginColorArrayGetProc, colors);
  EXPECT_EQ(getColor(colors, 0), 0xFF00FFu);
  EXPECT_EQ(getColor(colors, 1), 0x00FF00u);
  REALarray ints = standin::RuntimeArrayCreateSingleDimBoundedArray(kTypeSInt32, 0);
  proc<void (*)(REALarray, int32_t, RBInteger)>(standin::PluginInt32ArraySetProc, ints)(ints, -9, 0);
  EXPECT_EQ(standin::RuntimeDirectReadIntArray(AsObject(ints), 0), -9);
  for (REALarray a : {bytes, ubytes, flags, money, colors, ints}) standin::REALUnlockObject(AsObject(a));
}

TEST_F(ArrayEntriesTest, StructureArraysAreReadWhole) {
  struct Point {
    int32_t x, y;
  } p{3, 4}, out{};
  REALarray a = host.makeStructureArray(sizeof(Point), 2);
  ASSERT_NE(a, nullptr);
  // The last argument, true, stores p in the element. out starts zeroed, so the 4 below has to
  // come from the read.
  EXPECT_TRUE(host.structureElement(a, 1, &p, sizeof p, true));
  standin::RuntimeDirectReadStructureArray(a, 1, &out);
  EXPECT_EQ(out.y, 4);
  EXPECT_EQ(standin::RuntimeUBound(a), 1);
  // One byte short, 7 against an element of 8, is refused with false and without a violation,
  // which TearDown would report.
  EXPECT_FALSE(host.structureElement(a, 0, &p, sizeof p - 1, false));  // the element's size only
  standin::REALUnlockObject(AsObject(a));
}

}  // namespace
