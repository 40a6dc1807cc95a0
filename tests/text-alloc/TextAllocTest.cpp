// The text object, its views and the UTF-32 builder when a block cannot be
// had: each failure leaves a sound, empty result and tells only what the
// debug log is meant to tell.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AllocTest.h"
#include "REALtextEncodings.h"
#include "rbData.h"
#include "rbText.h"
#include "rbUtil.h"

namespace {

using text_alloc::AllocTest;
using text_test::Bytes;

using Lines = std::vector<std::string>;

// Prefixed debug lines when debugging is on, none when it is off.
Lines Expected(bool debugging, const Lines &lines) {
  // With debugging on, {"Out of Memory."} becomes {"ZKV Debug: Out of Memory."}; with it off the
  // list is empty, so an unexpected log line fails the comparison too.
  Lines out;
  if (!debugging) return out;
  for (const std::string &line : lines) out.push_back("ZKV Debug: " + line);
  return out;
}

// The first calloc call made by the constructor fails. The text must then report failure yet still
// hold the host string with its encoding unchanged, which the reference counts confirm: 2 while
// the text lives, 1 once it is gone.
TEST_F(AllocTest, TextWithoutEncodingKeepsItsStringWhenTheProbeFails) {
  HostStringRef s(host.makeString("caf\xE9", kREALTextEncodingUnknown));
  for (bool debugging : {true, false}) {
    SCOPED_TRACE(debugging);
    setDebugging(debugging);
    // An optional lets the constructor run inside the failing call and the destructor run at
    // reset(), so the count can be read on both sides of it.
    std::optional<rbText> t;
    bool reached = false;
    EXPECT_EQ(FailingNext([&] { t.emplace(s.get()); }, &reached), Expected(debugging, {"Out of Memory."}));
    EXPECT_TRUE(reached);
    EXPECT_TRUE(t->hasFailed());
    EXPECT_EQ(t->GetText(), s.get());
    EXPECT_EQ(t->getEncoding(), kREALTextEncodingUnknown);
    EXPECT_EQ(host.refCount(s.get()), 2);
    t.reset();
    EXPECT_EQ(host.refCount(s.get()), 1);
  }
}

// Runs the view's conversion through its Length accessor.
int64_t LengthOf(rbText &t, int view) {
  switch (view) {
    case kViewWindows: return t.LengthWindows();
    case kViewUTF16: return t.LengthUTF16();
    case kViewUTF32: return t.LengthUTF32();
  }
  // The -1 cannot pass for the length 0 that the callers expect.
  ADD_FAILURE() << "no accessor for view " << view;
  return -1;
}

// A view that holds no text: length 0, no block, the empty constant behind
// Get and null behind GetNil.
void ExpectEmptyView(rbText &t, int view) {
  // FailingNext has disarmed the failure by now, so a repeated conversion would find memory and
  // fill the view. The fields are read before the accessors run, to see the state the failure
  // itself left.
  EXPECT_EQ(t.length[view], 0);
  EXPECT_EQ(t.buffer[view], nullptr);
  switch (view) {
    case kViewWindows:
      EXPECT_STREQ(t.GetWindows(), "");
      EXPECT_EQ(t.GetWindowsNil(), nullptr);
      break;
    case kViewUTF16:
      // Reading the first unit needs a real pointer, so the plain getter must give a zero unit
      // even though the view has no block.
      EXPECT_EQ(t.GetUTF16()[0], 0);
      EXPECT_EQ(t.GetUTF16Nil(), nullptr);
      break;
    case kViewUTF32:
      EXPECT_EQ(t.GetUTF32()[0], 0);
      EXPECT_EQ(t.GetUTF32Nil(), nullptr);
      break;
  }
}

// The stand-in host always hands out zero-terminated data in machine order;
// this entry puts the test's bytes behind the host's record, so that the
// record still goes back to the host.
alignas(8) unsigned char gBytes[64];
size_t gByteCount = 0;
bool gReplace = false;

RBBoolean ReplacingGetStringData(REALstring s, uint32_t code, REALstringData *out) {
  using Entry = RBBoolean (*)(REALstring, uint32_t, REALstringData *);
  const bool ok = text_test::RealEntry<Entry>("PluginGetStringData")(s, code, out) != 0;
  // Only a successful record is altered. The code asked for plays no part here, so while gReplace
  // is set any request gets the same bytes.
  if (ok && gReplace) {
    out->data = gBytes;
    out->length = gByteCount;
  }
  return ok;
}

// bytes is what the host hands out; its last unit lies past the length.
void HandOut(const std::string &bytes, size_t length) {
  // A failed assertion leaves only this helper; gReplace then keeps the false its caller set.
  ASSERT_LE(bytes.size(), sizeof gBytes);
  // Clearing the whole array puts zeros behind the text when length covers all of bytes. The
  // reversed UTF-32 row relies on this: 12 bytes with length 12 need swapping but count as
  // terminated.
  memset(gBytes, 0, sizeof gBytes);
  memcpy(gBytes, bytes.data(), bytes.size());
  gByteCount = length;
  gReplace = true;
}

TEST_F(AllocTest, FixAndSwapWithoutBlockEmptyTheView) {
  // The first line is logged before the block is requested, so it appears although the fix then
  // fails. The match is exact, down to the small m and missing full stop.
  const Lines kFix = {"String is not zero terminated. Fixed.", "Out of memory"};
  const Lines kSwap = {"String is Little Endian. Swap.", "Out of memory"};
  struct Case {
    const char *name;
    std::string source;
    uint32_t encoding;
    int view;
    std::optional<std::string> handedOut;  // the host's own bytes when absent
    // Counted in bytes: u"hi!" is 6 bytes handed out with length 4, so the unit after the text is
    // '!' instead of zero. Unused when handedOut is absent.
    size_t handedOutLength;
    Lines lines;
  };
  // The reversed rows start with a byte-swapped mark: 0xFFFE for 0xFEFF, then 0x4100 for 'A'
  // (0x0041). In UTF-32 the same mark reads 0xFFFE0000.
  const Case cases[] = {
      {"Windows unterminated", "caf\xE9", kREALTextEncodingWindows, kViewWindows, "caf\xE9!", 4, kFix},
      {"UTF-16 unterminated", Bytes(std::u16string(u"hi")), kREALTextEncodingUTF16, kViewUTF16,
       Bytes(std::u16string(u"hi!")), 4, kFix},
      {"UTF-32 unterminated", Bytes(std::u32string(U"hi")), kREALTextEncodingUTF32, kViewUTF32,
       Bytes(std::u32string(U"hi!")), 8, kFix},
      {"UTF-16 reversed", Bytes(std::u16string{0xFFFE, 0x4100, 0x4200}), kREALTextEncodingUTF16, kViewUTF16,
       std::nullopt, 0, kSwap},
      {"UTF-32 reversed", Bytes(std::u32string(U"AB")), kREALTextEncodingUTF32, kViewUTF32,
       Bytes(std::u32string{0xFFFE0000u, 0x41000000u, 0x42000000u}), 12, kSwap},
  };
  RestartWithSpies({{"PluginGetStringData", reinterpret_cast<void *>(&ReplacingGetStringData)}});
  for (const Case &c : cases) {
    for (bool debugging : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (debugging ? ", debugging" : ""));
      setDebugging(debugging);
      // Cleared for each run, since the flag is global. Without this the reversed UTF-16 row would
      // still receive the "hi!" bytes of the UTF-32 row before it.
      gReplace = false;
      if (c.handedOut) HandOut(*c.handedOut, c.handedOutLength);
      HostStringRef s(host.makeString(c.source, c.encoding));
      // Built before the failure is armed, so that the failure strikes the conversion and not the
      // constructor.
      rbText t(s.get());
      int64_t length = -1;
      bool reached = false;
      EXPECT_EQ(FailingNext([&] { length = LengthOf(t, c.view); }, &reached), Expected(debugging, c.lines));
      EXPECT_TRUE(reached);
      EXPECT_EQ(length, 0);
      ExpectEmptyView(t, c.view);
    }
  }
  gReplace = false;
}

TEST_F(AllocTest, WideningAndDecodingWithoutBlockLeaveTheViewEmpty) {
  struct Case {
    const char *name;
    std::string source;
    uint32_t encoding;
    int view;
    Lines lines;  // the routes' own traces; the failure adds none
  };
  // "plain" is pure ASCII and is widened without a trace, while the rows with an é go through a
  // decoder that logs its attempt. None of them expects an out of memory line.
  const Case cases[] = {
      {"ASCII widened to UTF-16", "plain", kREALTextEncodingLatin1, kViewUTF16, {}},
      {"ASCII widened to UTF-32", "plain", kREALTextEncodingLatin1, kViewUTF32, {}},
      {"UTF-8 decoded to UTF-16", "caf\xC3\xA9", kREALTextEncodingUTF8, kViewUTF16,
       {"Try UTF8 to UTF16 conversion..."}},
      {"UTF-8 decoded to UTF-32", "caf\xC3\xA9", kREALTextEncodingUTF8, kViewUTF32,
       {"Try UTF8 to UTF32 conversion..."}},
      {"UTF-16 joined to UTF-32", Bytes(std::u16string(u"caf\u00E9")), kREALTextEncodingUTF16, kViewUTF32,
       {"Try UTF16 to UTF32 conversion..."}},
  };
  for (const Case &c : cases) {
    for (bool debugging : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (debugging ? ", debugging" : ""));
      setDebugging(debugging);
      HostStringRef s(host.makeString(c.source, c.encoding));
      rbText t(s.get());
      int64_t length = -1;
      bool reached = false;
      EXPECT_EQ(FailingNext([&] { length = LengthOf(t, c.view); }, &reached), Expected(debugging, c.lines));
      EXPECT_TRUE(reached);
      EXPECT_EQ(length, 0);
      ExpectEmptyView(t, c.view);
    }
  }
}

// Lengths are in bytes. 800 is the first that needs a heap block below 2013; 799 still fits the
// local buffer and yields 199 characters, as 199 * 4 = 796 and the 3 spare bytes are dropped.
TEST_F(AllocTest, Utf32BuilderBelow2013NeedsItsHeapBufferOnlyPast799Bytes) {
  struct Case {
    double hostVersion;
    int64_t length;
    std::optional<std::string> built;  // nil when absent
  };
  const Case cases[] = {
      {2012.0, 800, std::nullopt},
      {2011.0, 4003, std::nullopt},
      {2012.0, 799, std::string(199, 'A')},  // the local buffer serves
      {2013.0, 800, std::string(200, 'A')},  // the host converts
  };
  // 1001 units are 4004 bytes, enough to cover the longest length used, 4003.
  const std::vector<uint32_t> units(1001, 'A');
  for (const Case &c : cases) {
    for (bool debugging : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.hostVersion << " " << c.length << (debugging ? ", debugging" : ""));
      standin::HostConfig config;
      config.hostVersion = c.hostVersion;
      Restart(config, debugging);
      REALstring s = nullptr;
      bool reached = false;
      const Lines lines = FailingNext([&] { s = REALBuildUnicodeStringUTF32(units.data(), c.length); }, &reached);
      HostStringRef result(s);
      // A string is built only in the rows that never call calloc, so there the armed failure must
      // still be pending.
      EXPECT_EQ(reached, !c.built.has_value());
      if (c.built) {
        EXPECT_THAT(lines, testing::IsEmpty());
        // Stops here on null, before the host is asked for the bytes of a string that does not
        // exist.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(host.bytes(s), *c.built);
      } else {
        EXPECT_EQ(lines, Expected(debugging, {"Out of memory in REALBuildUnicodeStringUTF32."}));
        EXPECT_EQ(s, nullptr);
      }
    }
  }
}

TEST_F(AllocTest, HeapObjectsWithoutMemoryAreNull) {
  HostStringRef s(host.makeString("abc", kREALTextEncodingASCII));
  HostObjectRef block(host.makeMemoryBlock(16));
  const auto memoryBlock = static_cast<REALmemoryBlock>(block.get());
  struct Case {
    const char *name;
    std::function<bool()> madeNothing;
    std::string line;
  };
  const Case cases[] = {
      {"NewText", [&] { return NewText(s.get()) == nullptr; }, "Failed to allocate text object."},
      {"NewData of a string", [&] { return NewData(s.get()) == nullptr; }, "Failed to allocate rbData object."},
      {"NewData of a block", [&] { return NewData(memoryBlock, 0, 8) == nullptr; },
       "Failed to allocate rbData object."},
  };
  for (const Case &c : cases) {
    for (bool debugging : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (debugging ? ", debugging" : ""));
      setDebugging(debugging);
      bool madeNothing = false, reached = false;
      EXPECT_EQ(FailingNext([&] { madeNothing = c.madeNothing(); }, &reached), Expected(debugging, {c.line}));
      EXPECT_TRUE(reached);
      EXPECT_TRUE(madeNothing);
      // A failed creation must neither keep a reference nor release one it never took.
      EXPECT_EQ(host.refCount(s.get()), 1);
      EXPECT_EQ(host.refCount(memoryBlock), 1);
    }
  }
  // A chain built as callers build it survives a text that could not be made.
  setDebugging(0);
  rbText *head = nullptr;
  AddTextChain(head, NewText(s.get()));
  rbText *const first = head;
  // NewText gives null here, and AddTextChain must then leave both the head and its next link as
  // they were.
  FailingNext([&] { AddTextChain(head, NewText(s.get())); });
  EXPECT_EQ(head, first);
  EXPECT_EQ(head->GetNext(), nullptr);
  // Freeing the chain gives back the reference held by the one text in it, which leaves only the
  // reference of s.
  FreeTextChain(head);
  EXPECT_EQ(host.refCount(s.get()), 1);
}

}  // namespace
