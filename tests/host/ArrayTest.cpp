// Arrays: the documented memory layout for both version ranges, element
// references and the per-type entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Host;
using testing::HasSubstr;
using testing::IsEmpty;

template <typename T>
T field(const void *array, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char *>(array) + offset, sizeof value);
  return value;
}

struct Layout {
  const char *name;
  double hostVersion;
  bool otherLayout;
  bool wide;
};
void PrintTo(const Layout &l, std::ostream *os) { *os << l.name; }

class ArrayLayoutTest : public testing::TestWithParam<Layout> {};

TEST_P(ArrayLayoutTest, FieldsLieAtTheDocumentedOffsets) {
  const Layout &l = GetParam();
  standin::HostConfig config;
  config.hostVersion = l.hostVersion;
  config.otherArrayLayout = l.otherLayout;
  Host::instance().reset(config);
  REALarray a = standin::REALCreateArray(kTypeInt64, 1234);
  standin::REALSetArrayValueInteger(static_cast<REALarrayInteger>(a), 0, 12345);
  standin::REALSetArrayValueInteger(static_cast<REALarrayInteger>(a), 9, 123456);
  EXPECT_EQ(field<int64_t>(a, 24), 1);
  auto *data = field<int64_t *>(a, 56);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 12345);
  EXPECT_EQ(data[1], 0);
  EXPECT_EQ(data[9], 123456);
  if (l.wide) {
    EXPECT_EQ(field<int64_t>(a, 64), 1);
    EXPECT_GE(field<int64_t>(a, 72), 1235);
    EXPECT_EQ(field<int32_t>(a, 84), 1234);
  } else {
    EXPECT_EQ(field<int32_t>(a, 64), 1);
    EXPECT_GE(field<int32_t>(a, 68), 1235);
    EXPECT_EQ(field<int32_t>(a, 76), 1234);
  }
  standin::REALUnlockObject(a);
  EXPECT_THAT(Host::instance().violations(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Versions, ArrayLayoutTest,
                         testing::Values(Layout{"Below2021Narrow", 2020.99, false, false},
                                         Layout{"At2021Wide", 2021.0, false, true},
                                         Layout{"NewWide", 2023.05, false, true},
                                         Layout{"NewForcedNarrow", 2023.05, true, false},
                                         Layout{"OldForcedWide", 2019.02, true, true}),
                         [](const testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

class ArrayTest : public testing::Test {
 protected:
  Host &host = Host::instance();
  void SetUp() override { host.reset(); }
};

TEST_F(ArrayTest, InsertGrowsAndShiftsAndTheLayoutFollows) {
  auto a = static_cast<REALarrayInt16>(standin::REALCreateArray(kTypeInt16, -1));
  EXPECT_EQ(standin::REALGetArrayUBound(a), -1);
  for (int16_t v : {10, 30}) standin::REALInsertArrayValueInt16(a, standin::REALGetArrayUBound(a) + 1, v);
  standin::REALInsertArrayValueInt16(a, 1, 20);
  EXPECT_EQ(standin::REALGetArrayUBound(a), 2);
  EXPECT_EQ(field<int32_t>(a, 84), 2);
  auto *data = field<int16_t *>(a, 56);
  EXPECT_EQ(data[0], 10);
  EXPECT_EQ(data[1], 20);
  EXPECT_EQ(data[2], 30);
  int16_t out = 0;
  standin::REALGetArrayValueInt16(a, 2, &out);
  EXPECT_EQ(out, 30);
  standin::REALUnlockObject(a);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, StringSlotsHoldAReferenceEach) {
  auto a = static_cast<REALarrayString>(standin::REALCreateArray(kTypeString, 1));
  REALstring s = standin::REALBuildString("x", 1);
  standin::REALSetArrayValueString(a, 0, s);
  standin::REALInsertArrayValueString(a, 0, s);
  EXPECT_EQ(host.refCount(s), 3);
  REALstring got = standin::REALGetArrayString(a, 1);
  EXPECT_EQ(got, s);
  EXPECT_EQ(host.refCount(s), 4);
  standin::REALUnlockString(got);
  standin::REALSetArrayValueString(a, 1, nullptr);  // overwriting releases
  EXPECT_EQ(host.refCount(s), 2);
  standin::REALUnlockObject(a);  // the array's death releases the rest
  EXPECT_EQ(host.refCount(s), 1);
  standin::REALUnlockString(s);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, BooleanStorageIsOneByteAndReadsAsBool) {
  auto a = static_cast<REALarrayBoolean>(standin::REALCreateArray(kTypeBoolean, 0));
  standin::REALSetArrayValueInt8(reinterpret_cast<REALarrayInt8>(a), 0, 2);
  standin::REALInsertArrayValueBoolean(a, 1, true);
  EXPECT_EQ(field<int8_t *>(a, 56)[0], 2);
  bool out = false;
  standin::REALGetArrayValueBoolean(a, 0, &out);
  EXPECT_TRUE(out);
  standin::REALUnlockObject(a);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(ArrayTest, FaultsAreViolationsWithNeutralResults) {
  auto a = static_cast<REALarrayInteger>(standin::REALCreateArray(kTypeInt64, 2));
  int64_t out = 7;
  standin::REALGetArrayValueInteger(a, 3, &out);
  EXPECT_EQ(out, 0);
  standin::REALInsertArrayValueInteger(a, 5, 1);
  double d = 1;
  standin::REALGetArrayValueDouble(reinterpret_cast<REALarrayDouble>(a), 0, &d);
  EXPECT_EQ(standin::REALGetArrayUBound(nullptr), -1);
  EXPECT_EQ(standin::REALCreateArray(99, 0), nullptr);
  EXPECT_THAT(host.violations(),
              testing::ElementsAre(HasSubstr("index 3"), HasSubstr("index 5"), HasSubstr("element type 11"),
                                   HasSubstr("nil array"), HasSubstr("unknown element type")));
  standin::REALUnlockObject(a);
}

}  // namespace
