// Every element type through every family it has, on the path this binary's
// host allows: in place (direct) or through the host's per-type services.
// The host's call counts show which path was taken.
#include <array>
#include <string>
#include <type_traits>

#include "ArrayPathTest.h"

namespace {

using arrays_test::ArrayPathTest;
using arrays_test::Calls;
using arrays_test::kDirect;
using arrays_test::StoredElement;

// The families of one element type, and the host entries they use ("-": none).
struct Families {
  // Run compares these four with the compile-time probes below, so an overload that is added or
  // lost fails the test until its row in the table changes.
  bool get, set, insert, append;
  const char *hostGet, *hostSet, *hostInsert;
};

// Each probe asks whether the call compiles and never runs it; inside a template a missing
// overload gives false, not an error. A V * does not convert to a pointer to another number type,
// so a getter for a different width does not count.
template <typename H, typename V>
constexpr bool kHasGet = requires(H a, V *out) { REALGetArrayValue(a, int64_t(0), out); };
// The value is passed by copy here and in the two probes below, so a parameter type that V merely
// converts to would satisfy them as well.
template <typename H, typename V>
constexpr bool kHasSet = requires(H a, V v) { REALSetArrayValue(a, int64_t(0), v); };
template <typename H, typename V>
constexpr bool kHasInsert = requires(H a, V v) { REALInsertArrayValue(a, int64_t(0), v); };
// Append takes no index; the element goes behind the current upper bound.
template <typename H, typename V>
constexpr bool kHasAppend = requires(H a, V v) { REALAppendArrayValue(a, v); };

// A handle a getter answered carries a reference.
template <typename V>
void Release(V v) {
  // Strings are tested first because they have an unlock call of their own and must not fall into
  // the object branch. Numbers match neither branch, so callers may release any V.
  if constexpr (std::is_same_v<V, REALstring>) {
    // Several sample sets contain a null handle, which holds no reference to give back.
    if (v) REALUnlockString(v);
  } else if constexpr (std::is_pointer_v<V>) {
    // Dictionary, Date and DateTime elements are objects to the host.
    if (v) REALUnlockObject(reinterpret_cast<REALobject>(v));
  }
}

// Runs the operations on one array and counts them, so that the host's own call counts can be
// compared with what was really done. The array stays the caller's to release.
template <typename H, typename V>
class Exercise {
 public:
  Exercise(standin::Host &host, H array) : host_(host), a_(array) {}

  // The element at index: through the library's getter where it has one.
  V Read(int64_t index) {
    // The branch must be if constexpr: for a type without a getter the call would not compile,
    // even if it were never reached.
    if constexpr (kHasGet<H, V>) {
      V out{};
      REALGetArrayValue(a_, index, &out);
      // Counted only here. A read through StoredElement is no getter call and must not raise the
      // number expected of the host.
      ++gets_;
      // Releasing before the return is fine because callers only compare the handle's value and
      // never look inside it.
      Release(out);  // the slot keeps its own reference
      return out;
    } else {
      return StoredElement<V>(a_, index);
    }
  }

  // Expects a fresh array with upper bound 2. For a type with every family the contents go from s0
  // s1 s2 to s2 s0 s1 s2 after the insert, and to s2 s0 s1 s2 s1 after the append, with upper
  // bound 4.
  void Run(const Families &f, const std::array<V, 3> &s) {
    // The extra parentheses keep the comma between H and V from splitting the macro's arguments.
    EXPECT_EQ(f.get, (kHasGet<H, V>));
    EXPECT_EQ(f.set, (kHasSet<H, V>));
    EXPECT_EQ(f.insert, (kHasInsert<H, V>));
    EXPECT_EQ(f.append, (kHasAppend<H, V>));
    EXPECT_EQ(REALGetArrayUBound(a_), 2);
    EXPECT_EQ(GetArrayBasePointer(a_) != nullptr, kDirect);
    // The upper bound the array should have by now, moved along with each insert and append.
    int64_t ubound = 2;
    if constexpr (kHasSet<H, V>) {
      for (int i = 0; i < 3; ++i) REALSetArrayValue(a_, i, s[i]);
      sets_ += 3;
    } else {
      // Without a setter the samples are inserted at 0, 1 and 2, which pushes the three fresh
      // elements up to 3 to 5. The upper bound becomes 5 and the reads below still find the
      // samples at 0 to 2.
      for (int i = 0; i < 3; ++i) REALInsertArrayValue(a_, i, s[i]);
      inserts_ += 3;
      ubound += 3;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(i), s[i]) << "index " << i;
    if constexpr (kHasInsert<H, V>) {
      REALInsertArrayValue(a_, 0, s[2]);
      ++inserts_;
      ++ubound;
      EXPECT_EQ(REALGetArrayUBound(a_), ubound);
      // Both ends of the shift: the new element is at 0, and what was at 0 has moved to 1 rather
      // than being overwritten.
      EXPECT_EQ(Read(0), s[2]);
      EXPECT_EQ(Read(1), s[0]);
    }
    if constexpr (kHasAppend<H, V>) {
      REALAppendArrayValue(a_, s[1]);
      // An append counts as an insert because it is expected at the same host entry.
      ++inserts_;
      ++ubound;
      EXPECT_EQ(REALGetArrayUBound(a_), ubound);
      EXPECT_EQ(Read(ubound), s[1]);
    }
    // Taken after the last operation, so the counts cover the whole run. With every family that is
    // 6 gets (3 + 2 + 1), 3 sets and 2 inserts; MemoryBlock makes 6 gets, no sets and 5 inserts,
    // and Date 5 gets, 3 sets and 1 insert.
    const auto calls = host_.takeArrayCalls();
    // Gets and sets reach the host only off the direct path; inserts always.
    EXPECT_EQ(Calls(calls, f.hostGet), kDirect ? 0 : gets_) << f.hostGet;
    // For a type without a setter sets_ is 0, so the named entry must stay unused on either path.
    EXPECT_EQ(Calls(calls, f.hostSet), kDirect ? 0 : sets_) << f.hostSet;
    EXPECT_EQ(Calls(calls, f.hostInsert), inserts_) << f.hostInsert;
    // On the direct path the get and set checks expect zero, which a run that did nothing would
    // also meet.
    EXPECT_GT(gets_ + sets_, 0) << "nothing was read or written";
  }

 private:
  standin::Host &host_;
  H a_;
  int64_t gets_ = 0, sets_ = 0, inserts_ = 0;
};

// One element type: an array of three, filled with the samples, through
// every family the type has. Handle samples are released afterwards.
template <typename H, typename V>
void Check(standin::Host &host, H (*create)(int64_t), const Families &f, const std::array<V, 3> &samples) {
  // The argument is the upper bound, not the count: 2 makes three elements.
  H a = create(2);
  // ASSERT_NE returns from the function on failure, which is why Check has to return void.
  ASSERT_NE(a, nullptr);
  Exercise<H, V>(host, a).Run(f, samples);
  REALUnlockObject(a);
  for (V v : samples) Release(v);
}

// A plain function pointer lets one table hold checks of different handle and element types; the
// lambdas capture nothing, so they convert to it.
struct ElementCase {
  const char *name;
  void (*run)(standin::Host &host);
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ElementCase; otherwise failures would show the struct's raw bytes.
void PrintTo(const ElementCase &c, std::ostream *os) { *os << c.name; }

class ElementTypeTest : public ArrayPathTest {};
class ElementTable : public ArrayPathTest, public testing::WithParamInterface<ElementCase> {};

constexpr Families kAll(const char *get, const char *set, const char *insert) {
  return {true, true, true, true, get, set, insert};
}

// Only the static type of the handle changes. The new instance's reference passes to the caller,
// and Check releases it with the samples.
template <typename V>
V Object(standin::Host &host, const char *className) {
  return reinterpret_cast<V>(host.newInstance(className));
}

// Number samples sit at the ends of their range or have the top bit set, so a wrong width or sign
// shows. In the handle rows a null at s[2] also goes through the front insert, and one at s[1]
// through the append where there is one.
const ElementCase kElementCases[] = {
    {"Integer", [](standin::Host &h) {
       Check<REALarrayInteger, int64_t>(
           h, &REALCreateArrayInteger,
           kAll("PluginIntegerArrayGetProc", "PluginIntegerArraySetProc", "PluginIntegerArrayInsertProc"),
           {INT64_MIN, -1, INT64_MAX});
     }},
    {"Int8", [](standin::Host &h) {
       Check<REALarrayInt8, int8_t>(
           h, &REALCreateArrayInt8, {false, true, true, true, "-", "PluginInt8ArraySetProc", "PluginInt8ArrayInsertProc"},
           {-128, -1, 127});
     }},
    {"UInt8", [](standin::Host &h) {
       Check<REALarrayUInt8, uint8_t>(
           h, &REALCreateArrayUInt8,
           {false, true, true, true, "-", "PluginUInt8ArraySetProc", "PluginUInt8ArrayInsertProc"}, {0, 128, 255});
     }},
    {"Int16", [](standin::Host &h) {
       Check<REALarrayInt16, int16_t>(
           h, &REALCreateArrayInt16, kAll("PluginInt16ArrayGetProc", "PluginInt16ArraySetProc", "PluginInt16ArrayInsertProc"),
           {-32768, -1, 32767});
     }},
    {"UInt16", [](standin::Host &h) {
       Check<REALarrayUInt16, uint16_t>(
           h, &REALCreateArrayUInt16,
           kAll("PluginUInt16ArrayGetProc", "PluginUInt16ArraySetProc", "PluginUInt16ArrayInsertProc"), {1, 0x8000, 0xFFFF});
     }},
    {"Int32", [](standin::Host &h) {
       Check<REALarrayInt32, int32_t>(
           h, &REALCreateArrayInt32, kAll("PluginInt32ArrayGetProc", "PluginInt32ArraySetProc", "PluginInt32ArrayInsertProc"),
           {INT32_MIN, -1, INT32_MAX});
     }},
    {"UInt32", [](standin::Host &h) {
       Check<REALarrayUInt32, uint32_t>(
           h, &REALCreateArrayUInt32,
           kAll("PluginUInt32ArrayGetProc", "PluginUInt32ArraySetProc", "PluginUInt32ArrayInsertProc"),
           {1, 0x80000000u, 0xFFFFFFFFu});
     }},
    {"Int64", [](standin::Host &h) {
       Check<REALarrayInt64, int64_t>(
           h, &REALCreateArrayInt64, kAll("PluginInt64ArrayGetProc", "PluginInt64ArraySetProc", "PluginInt64ArrayInsertProc"),
           {INT64_MIN, 5, INT64_MAX});
     }},
    {"UInt64", [](standin::Host &h) {
       // The cast comes before the shift because shifting a 32-bit int by 63 is undefined.
       Check<REALarrayUInt64, uint64_t>(
           h, &REALCreateArrayUInt64,
           kAll("PluginUInt64ArrayGetProc", "PluginUInt64ArraySetProc", "PluginUInt64ArrayInsertProc"),
           {1, uint64_t(1) << 63, UINT64_MAX});
     }},
    {"Boolean", [](standin::Host &h) {
       // Booleans are set through the Int8 entry, while get and insert have entries of their own.
       Check<REALarrayBoolean, int8_t>(
           h, &REALCreateArrayBoolean,
           kAll("PluginBooleanArrayGetProc", "PluginInt8ArraySetProc", "PluginBooleanArrayInsertProc"), {0, 1, 1});
     }},
    {"Single", [](standin::Host &h) {
       Check<REALarraySingle, float>(
           h, &REALCreateArraySingle,
           kAll("PluginSingleArrayGetProc", "PluginSingleArraySetProc", "PluginSingleArrayInsertProc"), {-1.5f, 0.25f, 3e38f});
     }},
    {"Double", [](standin::Host &h) {
       // A detour through float would show: -1e300 would turn into minus infinity and 1e-300 into
       // 0.
       Check<REALarrayDouble, double>(
           h, &REALCreateArrayDouble,
           kAll("PluginDoubleArrayGetProc", "PluginDoubleArraySetProc", "PluginDoubleArrayInsertProc"), {-1e300, 0.5, 1e-300});
     }},
    {"String", [](standin::Host &h) {
       Check<REALarrayString, REALstring>(
           h, &REALCreateArrayString,
           kAll("PluginStringArrayGetProc", "PluginStringArraySetProc", "PluginStringArrayInsertProc"),
           {h.makeString("a", kREALTextEncodingUTF8), h.makeString("b", kREALTextEncodingUTF8), nullptr});
     }},
    {"Object", [](standin::Host &h) {
       Check<REALarrayObject, REALobject>(
           h, &REALCreateArrayObject,
           kAll("PluginObjectArrayGetProc", "PluginObjectArraySetProc", "PluginObjectArrayInsertProc"),
           {h.newInstance("Dictionary"), nullptr, h.newInstance("Date")});
     }},
    {"FolderItem", [](standin::Host &h) {
       Check<REALarrayFolderitem, REALfolderItem>(
           h, &REALCreateArrayFolderItem,
           kAll("PluginObjectArrayGetProc", "PluginObjectArraySetProc", "PluginObjectArrayInsertProc"),
           {h.makeFolderItem("/tmp/a"), h.makeFolderItem("/tmp/b"), nullptr});
     }},
    {"MemoryBlock", [](standin::Host &h) {
       // There is no setter, yet the set entry is named so that Run can check it is not called.
       Check<REALarrayMemoryBlock, REALmemoryBlock>(
           h, &REALCreateArrayMemoryBlock,
           {true, false, true, true, "PluginObjectArrayGetProc", "PluginObjectArraySetProc", "PluginObjectArrayInsertProc"},
           {h.makeMemoryBlock(1), nullptr, h.makeMemoryBlock(2)});
     }},
    {"Dictionary", [](standin::Host &h) {
       Check<REALarrayDictionary, REALdictionary>(
           h, &REALCreateArrayDictionary,
           kAll("PluginObjectArrayGetProc", "PluginObjectArraySetProc", "PluginObjectArrayInsertProc"),
           {Object<REALdictionary>(h, "Dictionary"), Object<REALdictionary>(h, "Dictionary"), nullptr});
     }},
    {"Date", [](standin::Host &h) {
       Check<REALarrayDate, REALdate>(
           h, &REALCreateArrayDate,
           {true, true, true, false, "PluginObjectArrayGetProc", "PluginObjectArraySetProc", "PluginObjectArrayInsertProc"},
           {Object<REALdate>(h, "Date"), nullptr, Object<REALdate>(h, "Date")});
     }},
    {"DateTime", [](standin::Host &h) {
       Check<REALarrayDateTime, REALdateTime>(
           h, &REALCreateArrayDateTime,
           {true, true, true, false, "PluginObjectArrayGetProc", "PluginObjectArraySetProc", "PluginObjectArrayInsertProc"},
           {Object<REALdateTime>(h, "DateTime"), Object<REALdateTime>(h, "DateTime"), nullptr});
     }},
};

TEST_P(ElementTable, EveryFamilyOnThisPath) { GetParam().run(host); }

// The generator's result becomes part of the test name, so each name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, ElementTable, testing::ValuesIn(kElementCases),
                         [](const testing::TestParamInfo<ElementCase> &info) { return std::string(info.param.name); });

// Currency and Color have getters only: they read 64-bit and 32-bit storage.
TEST_F(ElementTypeTest, CurrencyAndColorReadIntegerStorage) {
  REALarrayInt64 money = REALCreateArrayInt64(0);
  REALarrayUInt32 colors = REALCreateArrayUInt32(0);
  REALSetArrayValue(money, 0, int64_t(-1234567890123));
  REALSetArrayValue(colors, 0, uint32_t(0x00FF8040));
  int64_t amount = 0;
  uint32_t color = 0;
  // The cast picks the Currency overload; the array itself is still the one created for Int64.
  REALGetArrayValue(reinterpret_cast<REALarrayCurrency>(money), 0, &amount);
  REALGetArrayValue(reinterpret_cast<REALarrayColor>(colors), 0, &color);
  EXPECT_EQ(amount, -1234567890123);
  EXPECT_EQ(color, 0x00FF8040u);
  const auto calls = host.takeArrayCalls();
  EXPECT_EQ(Calls(calls, "PluginCurrencyArrayGetProc"), kDirect ? 0 : 1);
  EXPECT_EQ(Calls(calls, "PluginColorArrayGetProc"), kDirect ? 0 : 1);
  REALUnlockObject(money);
  REALUnlockObject(colors);
}

// The direct readers, on the same path as the getters.
TEST_F(ElementTypeTest, DirectReadersTakeThePathOfTheGetters) {
  REALarrayInteger numbers = REALCreateArrayInteger(1);
  REALSetArrayValue(numbers, 1, int64_t(-7));
  EXPECT_EQ(REALGetArrayInt(numbers, 1), -7);

  REALarrayString strings = REALCreateArrayString(0);
  REALstring s = host.makeString("s", kREALTextEncodingUTF8);
  REALSetArrayValue(strings, 0, s);
  REALstring gotString = REALGetArrayString(strings, 0);
  EXPECT_EQ(gotString, s);
  EXPECT_EQ(host.refCount(s), 3);  // ours, the slot's, the reader's

  REALarrayObject objects = REALCreateArrayObject(0);
  REALobject o = host.newInstance("Dictionary");
  REALSetArrayValue(objects, 0, o);
  REALobject gotObject = REALGetArrayObject(objects, 0);
  REALobject variant = REALGetArrayVariant(objects, 0);
  EXPECT_EQ(gotObject, o);
  EXPECT_EQ(variant, o);
  // One reference each for o, the slot, gotObject and variant.
  EXPECT_EQ(host.refCount(o), 4);

  const auto calls = host.takeArrayCalls();
  EXPECT_EQ(Calls(calls, "PluginIntegerArrayGetProc"), kDirect ? 0 : 1);
  EXPECT_EQ(Calls(calls, "RuntimeDirectReadStringArray"), kDirect ? 0 : 1);
  EXPECT_EQ(Calls(calls, "RuntimeDirectReadObjectArray"), kDirect ? 1 : 2);  // the variant always asks the host
  // All three are the same object, released once for each reference taken; the slot's own goes
  // with the array.
  for (REALobject x : {gotObject, variant, o}) REALUnlockObject(x);
  for (REALstring x : {gotString, s}) REALUnlockString(x);
  for (REALobject x : {REALobject(numbers), REALobject(strings), REALobject(objects)}) REALUnlockObject(x);
}

// Text arrays are created and measured only; Ptr arrays only measured.
TEST_F(ElementTypeTest, TextArraysAreCreatedWithTheirTypeCode) {
  REALarrayText texts = REALCreateArrayText(3);
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(REALGetArrayUBound(texts), 3);
  EXPECT_EQ(GetArrayBasePointer(texts) != nullptr, kDirect);
  EXPECT_EQ(StoredElement<REALtext>(texts, 3), nullptr);
  REALUnlockObject(texts);
}

}  // namespace
