// Nil arrays, indices outside 0 to UBound with the whole message, the
// reference rules of string and object slots, and the Boolean byte; on the
// path this binary's host allows.
#include <functional>
#include <string>

#include "ArrayPathTest.h"

namespace {

using arrays_test::ArrayPathTest;
using arrays_test::Calls;
using arrays_test::kDirect;
using arrays_test::StoredElement;
using testing::ElementsAre;
using testing::IsEmpty;

class BoundsTest : public ArrayPathTest {};

struct BoundsCase {
  const char *name;
  int64_t upperBound;
  int64_t index;
  const char *message;
};
void PrintTo(const BoundsCase &c, std::ostream *os) { *os << c.name; }

class BoundsTable : public ArrayPathTest, public testing::WithParamInterface<BoundsCase> {
 protected:
  // Runs op on a fresh Integer, String and Object array of the case's upper
  // bound; each must raise the case's message and touch nothing.
  void ExpectRaised(const char *what, const std::function<void(REALarrayInteger, REALarrayString, REALarrayObject)> &op) {
    const BoundsCase &c = GetParam();
    REALarrayInteger numbers = REALCreateArrayInteger(c.upperBound);
    REALarrayString strings = REALCreateArrayString(c.upperBound);
    REALarrayObject objects = REALCreateArrayObject(c.upperBound);
    host.takeArrayCalls();
    op(numbers, strings, objects);
    auto raised = host.takePendingException();
    ASSERT_TRUE(raised.has_value()) << what;
    EXPECT_EQ(raised->className, "OutOfBoundsException") << what;
    EXPECT_EQ(raised->message, c.message) << what;
    EXPECT_EQ(raised->errorNumber, 0);
    // Only the bounds were asked for: nothing was read or written.
    for (const auto &call : host.takeArrayCalls()) EXPECT_EQ(call.first, "RuntimeUBound") << what;
    for (REALobject a : {REALobject(numbers), REALobject(strings), REALobject(objects)}) REALUnlockObject(a);
  }
};

TEST_P(BoundsTable, GetSetAndReadersRaiseAndTouchNothing) {
  const int64_t index = GetParam().index;
  ExpectRaised("get", [&](REALarrayInteger a, REALarrayString, REALarrayObject) {
    int64_t out = 99;
    REALGetArrayValue(a, index, &out);
    EXPECT_EQ(out, 99);
  });
  ExpectRaised("set", [&](REALarrayInteger a, REALarrayString, REALarrayObject) { REALSetArrayValue(a, index, int64_t(5)); });
  ExpectRaised("string set", [&](REALarrayInteger, REALarrayString s, REALarrayObject) {
    REALstring value = host.makeString("x", kREALTextEncodingUTF8);
    REALSetArrayValue(s, index, value);
    EXPECT_EQ(host.refCount(value), 1);
    REALUnlockString(value);
  });
  ExpectRaised("REALGetArrayInt", [&](REALarrayInteger a, REALarrayString, REALarrayObject) {
    EXPECT_EQ(REALGetArrayInt(a, index), 0);
  });
  ExpectRaised("RuntimeDirectReadStringArray", [&](REALarrayInteger, REALarrayString s, REALarrayObject) {
    EXPECT_EQ(REALGetArrayString(s, index), nullptr);
  });
  ExpectRaised("RuntimeDirectReadObjectArray", [&](REALarrayInteger, REALarrayString, REALarrayObject o) {
    EXPECT_EQ(REALGetArrayObject(o, index), nullptr);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Indices, BoundsTable,
    testing::Values(
        BoundsCase{"MinusOneIsSmall", 4, -1, "The parameter index  is too small. Range is 0 to 4, but value is -1."},
        BoundsCase{"UBoundPlusOneIsBig", 4, 5, "The parameter index  is too big. Range is 0 to 4, but value is 5."},
        BoundsCase{"EmptyArray", -1, 0, "The parameter index  is too big. Range is 0 to -1, but value is 0."},
        BoundsCase{"FarBelow", 0, INT64_MIN,
                   "The parameter index  is too small. Range is 0 to 0, but value is -9223372036854775808."}),
    [](const testing::TestParamInfo<BoundsCase> &info) { return std::string(info.param.name); });

TEST_F(BoundsTest, NilArraysAreQuietWithTheFlagOffAndLoggedWithItOn) {
  int64_t out = 7;
  auto quiet = zkv_test::LogLines([&] {
    REALGetArrayValue(REALarrayInteger(nullptr), 0, &out);
    REALSetArrayValue(REALarrayInteger(nullptr), 0, int64_t(1));
    EXPECT_EQ(REALGetArrayInt(nullptr, 0), 0);
    EXPECT_EQ(REALGetArrayString(REALarrayString(nullptr), 0), nullptr);
    EXPECT_EQ(REALGetArrayObject(REALarrayObject(nullptr), 0), nullptr);
    EXPECT_EQ(REALGetArrayVariant(nullptr, 0), nullptr);
    REALAppendArrayValue(REALarrayInteger(nullptr), int64_t(1));
    REALAppendArrayValue(REALarrayString(nullptr), REALstring(nullptr));
  });
  EXPECT_THAT(quiet, IsEmpty());
  EXPECT_EQ(out, 7);

  setDebugging(1);
  auto logged = zkv_test::LogLines([&] {
    REALGetArrayValue(REALarrayInteger(nullptr), 0, &out);
    REALSetArrayValue(REALarrayInteger(nullptr), 0, int64_t(1));
    REALGetArrayInt(nullptr, 0);
    REALGetArrayString(REALarrayString(nullptr), 0);
    REALGetArrayObject(REALarrayObject(nullptr), 0);
    REALGetArrayVariant(nullptr, 0);
    REALAppendArrayValue(REALarrayInteger(nullptr), int64_t(1));  // silent even now
  });
  setDebugging(0);
  EXPECT_THAT(logged, ElementsAre("ZKV Debug: REALGetArrayValue Array is nil", "ZKV Debug: REALSetArrayValue Array is nil",
                                  "ZKV Debug: REALGetArrayInt Array is nil", "ZKV Debug: REALGetArrayString Array is nil",
                                  "ZKV Debug: REALGetArrayObject Array is nil",
                                  "ZKV Debug: REALGetArrayVariant Array is nil"));
  EXPECT_EQ(out, 7);
  EXPECT_THAT(host.takeArrayCalls(), IsEmpty()) << "a nil array reached the host";
}

// Every handle type: UBound -1 and no storage for nil (the storage reader
// used to read the nil handle's memory).
TEST_F(BoundsTest, GetArrayBasePointerOfANilArrayIsNilNotACrash) {
#define ZKV_NIL_CHECK(A, T)                                           \
  EXPECT_EQ(REALGetArrayUBound(REALarray##T(nullptr)), -1) << #T;     \
  EXPECT_EQ(GetArrayBasePointer(REALarray##T(nullptr)), nullptr) << #T;
  ZKV_ARRAY_HANDLE_TYPES(ZKV_NIL_CHECK, _)
#undef ZKV_NIL_CHECK
  EXPECT_EQ(GetArrayReferenceCount(nullptr), 0);
  EXPECT_EQ(GetArrayAllocatedSize(nullptr), 0);
}

class ReferenceTest : public ArrayPathTest {};

// Setting a slot to the handle it holds must not let the handle die in
// between; overwriting and the array's end give the slot's reference back.
TEST_F(ReferenceTest, SettingASlotToTheHandleItHoldsKeepsItAlive) {
  REALarrayString strings = REALCreateArrayString(0);
  REALarrayObject objects = REALCreateArrayObject(0);
  REALstring s = host.makeString("kept", kREALTextEncodingUTF8);
  REALobject o = host.newInstance("Dictionary");
  REALSetArrayValue(strings, 0, s);
  REALSetArrayValue(objects, 0, o);
  REALUnlockString(s);  // the slots hold the only references now
  REALUnlockObject(o);
  EXPECT_EQ(host.refCount(s), 1);
  EXPECT_EQ(host.refCount(o), 1);

  REALSetArrayValue(strings, 0, s);
  REALSetArrayValue(objects, 0, o);
  EXPECT_EQ(host.refCount(s), 1);
  EXPECT_EQ(host.refCount(o), 1);
  EXPECT_THAT(host.violations(), IsEmpty());
  REALstring again = nullptr;
  REALGetArrayValue(strings, 0, &again);
  EXPECT_EQ(again, s);
  EXPECT_EQ(host.bytes(again), "kept");
  REALUnlockString(again);

  REALSetArrayValue(objects, 0, REALobject(nullptr));  // overwriting gives the reference back
  EXPECT_EQ(host.refCount(o), 0);
  REALUnlockObject(strings);  // the array's end gives the last one back
  REALUnlockObject(objects);
  const auto calls = host.takeArrayCalls();
  EXPECT_EQ(Calls(calls, "PluginStringArraySetProc"), kDirect ? 0 : 2);
  EXPECT_EQ(Calls(calls, "PluginObjectArraySetProc"), kDirect ? 0 : 3);
}

TEST_F(ReferenceTest, ReadHandlesCarryAReferenceForTheCaller) {
  REALarrayFolderitem items = REALCreateArrayFolderItem(0);
  REALfolderItem f = host.makeFolderItem("/tmp/x");
  REALSetArrayValue(items, 0, f);
  REALfolderItem got = nullptr;
  REALGetArrayValue(items, 0, &got);
  EXPECT_EQ(got, f);
  EXPECT_EQ(host.refCount(f), 3);
  REALUnlockObject(got);
  REALUnlockObject(items);
  EXPECT_EQ(host.refCount(f), 1);
  REALUnlockObject(f);
}

class BooleanTest : public ArrayPathTest {};

// The Boolean byte is stored unchanged: in place 2 reads back as 2; the
// host's Boolean getter answers true (1). Insert passes 1 for any non-zero.
TEST_F(BooleanTest, TwoReadsBackAsTwoInPlaceAndInsertPassesOne) {
  REALarrayBoolean flags = REALCreateArrayBoolean(0);
  REALSetArrayValue(flags, 0, int8_t(2));
  EXPECT_EQ(StoredElement<int8_t>(flags, 0), 2);
  int8_t out = 0;
  REALGetArrayValue(flags, 0, &out);
  EXPECT_EQ(out, kDirect ? 2 : 1);
  for (int8_t v : {int8_t(-1), int8_t(2), int8_t(0), int8_t(127)}) REALAppendArrayValue(flags, v);
  EXPECT_EQ(REALGetArrayUBound(flags), 4);
  for (int64_t i = 1; i <= 4; ++i) EXPECT_EQ(StoredElement<int8_t>(flags, i), i == 3 ? 0 : 1) << i;
  REALUnlockObject(flags);
}

}  // namespace
