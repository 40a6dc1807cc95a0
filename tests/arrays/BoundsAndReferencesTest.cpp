// Nil arrays, indices outside 0 to UBound with the whole message, the
// reference rules of string and object slots, and the Boolean byte; on the
// path this binary's host allows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ArrayPathTest.h"
#include "REALarrayEntries.h"
#include "rbclassutil.h"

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

// A host may answer any upper bound from -1 to INT64_MAX: every index from 0
// to it is taken, every other refused with a message that names it, and no
// sum overflows. The array holds kStored elements whatever the host answers;
// the cells that would reach an element beyond them are left out.
constexpr int64_t kStored = 8;
const int64_t kUpperBounds[] = {-1, 0, 4, kStored - 1, INT32_MAX, INT64_MAX - 1, INT64_MAX};
const int64_t kIndices[] = {INT64_MIN, -1, 0, 5, kStored - 1, kStored, INT64_MAX - 1, INT64_MAX};

std::string OutOfBoundsMessage(int64_t upperBound, int64_t index) {
  return std::string("The parameter index  is too ") + (index < 0 ? "small" : "big") + ". Range is 0 to " +
         std::to_string(upperBound) + ", but value is " + std::to_string(index) + ".";
}

class UpperBoundLimitTest : public BoundsTest {
 protected:
  // No exception for a valid index; the bounds message for any other.
  void ExpectOutcome(bool valid, int64_t upperBound, int64_t index, const char *what) {
    auto raised = host.takePendingException();
    if (valid) {
      EXPECT_FALSE(raised.has_value()) << what << ": " << raised->message;
      return;
    }
    ASSERT_TRUE(raised.has_value()) << what;
    EXPECT_EQ(raised->className, "OutOfBoundsException") << what;
    EXPECT_EQ(raised->message, OutOfBoundsMessage(upperBound, index)) << what;
  }
};

TEST_F(UpperBoundLimitTest, EveryUpperBoundToTheLimitTakesExactlyItsIndices) {
  REALarrayInteger a = REALCreateArrayInteger(kStored - 1);
  ASSERT_NE(a, nullptr);
  for (int64_t i = 0; i < kStored; ++i) REALSetArrayValue(a, i, 100 + i);
  for (int64_t upperBound : kUpperBounds) {
    host.answerArrayUBound(upperBound);
    for (int64_t index : kIndices) {
      SCOPED_TRACE("upper bound " + std::to_string(upperBound) + ", index " + std::to_string(index));
      const bool valid = index >= 0 && index <= upperBound;
      if (valid && index >= kStored) continue;
      int64_t out = -7;
      REALGetArrayValue(a, index, &out);
      ExpectOutcome(valid, upperBound, index, "get");
      EXPECT_EQ(out, valid ? 100 + index : -7);
      EXPECT_EQ(REALGetArrayInt(a, index), valid ? 100 + index : 0);
      ExpectOutcome(valid, upperBound, index, "REALGetArrayInt");
      REALSetArrayValue(a, index, int64_t(-1));
      ExpectOutcome(valid, upperBound, index, "set");
      if (valid) {
        EXPECT_EQ(StoredElement<int64_t>(a, index), -1);
        REALSetArrayValue(a, index, 100 + index);
      }
    }
  }
  host.answerArrayUBound(std::nullopt);
  for (int64_t i = 0; i < kStored; ++i) EXPECT_EQ(StoredElement<int64_t>(a, i), 100 + i) << "a refused set wrote " << i;
  REALUnlockObject(a);
}

// Append inserts after the upper bound; after INT64_MAX there is no index,
// so the host is not asked and the caller learns why.
TEST_F(UpperBoundLimitTest, AppendAfterTheLastIndexIsRefusedBelowItInsertsAfterTheUpperBound) {
  REALarrayInteger a = REALCreateArrayInteger(kStored - 1);
  REALarrayString strings = REALCreateArrayString(kStored - 1);
  host.answerArrayUBound(INT64_MAX);
  host.takeArrayCalls();
  REALAppendArrayValue(a, int64_t(1));
  auto raised = host.takePendingException();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "OutOfBoundsException");
  EXPECT_EQ(raised->message, "The array is full: its upper bound is 9223372036854775807.");
  REALstring s = host.makeString("x", kREALTextEncodingUTF8);
  REALAppendArrayValue(strings, s);
  EXPECT_TRUE(host.takePendingException().has_value());
  EXPECT_EQ(host.refCount(s), 1) << "a refused append keeps no reference";
  REALUnlockString(s);
  auto calls = host.takeArrayCalls();
  EXPECT_EQ(Calls(calls, "PluginIntegerArrayInsertProc"), 0);
  EXPECT_EQ(Calls(calls, "PluginStringArrayInsertProc"), 0);

  // One below the limit: the index handed on is INT64_MAX (which this host's
  // real array refuses, and says so).
  host.answerArrayUBound(INT64_MAX - 1);
  REALAppendArrayValue(a, int64_t(1));
  EXPECT_FALSE(host.pendingException().has_value());
  EXPECT_THAT(host.takeViolations(),
              ElementsAre("PluginIntegerArrayInsertProc was given the index 9223372036854775807 outside 0 to 8."));

  host.answerArrayUBound(std::nullopt);
  REALAppendArrayValue(a, int64_t(42));
  EXPECT_EQ(REALGetArrayUBound(a), kStored);
  EXPECT_EQ(StoredElement<int64_t>(a, kStored), 42);
  REALUnlockObject(a);
  REALUnlockObject(strings);
}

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

// An object whose destructor changes the array whose slot held its last
// reference: it grows the array (the host moves the storage) or writes the
// slot itself. The destructor runs inside the release of the old handle.
enum class OnDestroy { GrowTheArray, WriteTheSlot };
struct Destroyer {
  OnDestroy what = OnDestroy::GrowTheArray;
  REALarrayObject array = nullptr;
  REALobject slotValue = nullptr;
  int runs = 0;
};
Destroyer gDestroyer;

void ArrayTouchingDestructor(REALobject) {
  ++gDestroyer.runs;
  if (gDestroyer.what == OnDestroy::WriteTheSlot) {
    REALSetArrayValue(gDestroyer.array, 0, gDestroyer.slotValue);
    return;
  }
  for (int i = 0; i < 64; ++i) REALAppendArrayValue(gDestroyer.array, REALobject(nullptr));
}

REALclassDefinition gArrayTouchingClass{};

struct DestroyerCase {
  const char *name;
  OnDestroy what;
  int64_t upperBoundAfter;
  bool slotHoldsTheDestructorsValue;
};
void PrintTo(const DestroyerCase &c, std::ostream *os) { *os << c.name; }

class DestructorInTheSetTest : public ArrayPathTest, public testing::WithParamInterface<DestroyerCase> {
 protected:
  void SetUp() override {
    ArrayPathTest::SetUp();
    gDestroyer = Destroyer{};
    gArrayTouchingClass = REALclassDefinition{};
    gArrayTouchingClass.version = kCurrentREALControlVersion;
    gArrayTouchingClass.name = "ArrayTouchingZKV";
    gArrayTouchingClass.destructor = reinterpret_cast<REALproc>(&ArrayTouchingDestructor);
    MyREALRegisterClass(&gArrayTouchingClass);
  }
};

// The set stores the new handle before it lets the old one go: whatever the
// old one's destructor does to the array, the store lands in the live
// storage and the slot ends with the last value written; nothing leaks.
TEST_P(DestructorInTheSetTest, TheStoreLandsInTheLiveSlot) {
  const DestroyerCase &c = GetParam();
  gDestroyer.what = c.what;
  gDestroyer.array = REALCreateArrayObject(0);
  ASSERT_NE(gDestroyer.array, nullptr);
  REALobject doomed = REALnewInstance("ArrayTouchingZKV");
  ASSERT_NE(doomed, nullptr);
  REALSetArrayValue(gDestroyer.array, 0, doomed);
  REALUnlockObject(doomed);  // the slot holds its only reference
  REALobject replacement = host.newInstance("Dictionary");
  gDestroyer.slotValue = host.newInstance("Dictionary");

  REALSetArrayValue(gDestroyer.array, 0, replacement);
  EXPECT_EQ(gDestroyer.runs, 1);
  EXPECT_EQ(REALGetArrayUBound(gDestroyer.array), c.upperBoundAfter);
  REALobject expected = c.slotHoldsTheDestructorsValue ? gDestroyer.slotValue : replacement;
  REALobject other = c.slotHoldsTheDestructorsValue ? replacement : gDestroyer.slotValue;
  REALobject held = REALGetArrayObject(gDestroyer.array, 0);
  EXPECT_EQ(held, expected);
  if (held) REALUnlockObject(held);
  EXPECT_EQ(host.refCount(expected), 2) << "ours and the slot's";
  EXPECT_EQ(host.refCount(other), 1) << "ours only";
  EXPECT_THAT(host.violations(), IsEmpty());

  REALUnlockObject(replacement);
  REALUnlockObject(gDestroyer.slotValue);
  REALUnlockObject(gDestroyer.array);  // TearDown: nothing left alive
}

INSTANTIATE_TEST_SUITE_P(
    Destructors, DestructorInTheSetTest,
    testing::Values(DestroyerCase{"GrowsTheArray", OnDestroy::GrowTheArray, 64, false},
                    DestroyerCase{"WritesTheSlot", OnDestroy::WriteTheSlot, 0, true}),
    [](const testing::TestParamInfo<DestroyerCase> &info) { return std::string(info.param.name); });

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
