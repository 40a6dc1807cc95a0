// The whole text object: arbitrary bytes tagged with an arbitrary encoding
// code, its seven views asked in an arbitrary order through all three kinds
// of accessor, then a copy or an assignment asked the same way. Every view is
// zero-terminated and stable; the UTF-16 and UTF-32 views of UTF-8 and ASCII
// text equal the reference decoder's, the UTF-32 view of UTF-16 text the
// reference joiner's, and ASCII text serves its bytes to every single-byte
// view. Nothing stays locked, held or raised afterwards.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "REALexports.h"
#include "REALplugin.h"
#include "REALtextEncodings.h"
#include "ReferenceUnicode.h"
#include "StandinHost.h"
#include "rbDebug.h"
#include "rbText.h"

namespace {

constexpr int kViews = 7;
constexpr uint32_t kCodes[] = {
    kREALTextEncodingWindows, kREALTextEncodingMacRoman, kREALTextEncodingASCII,   kREALTextEncodingUTF8,
    kREALTextEncodingLatin1,  kREALTextEncodingUTF16,    kREALTextEncodingUTF32,   kREALTextEncodingUnknown,
    kREALTextEncodingUTF16BE, kREALTextEncodingUTF16LE,  kREALTextEncodingUTF32BE, kREALTextEncodingUTF32LE};
constexpr size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];

// One view as the three accessors give it, taken as raw units.
struct View {
  const void *data = nullptr;
  int64_t length = 0;
  int unit = 1;
};

enum class Accessor { Get, GetNil, Length };

// Asks view v of t through accessor a; gives what Get would give afterwards.
const void *Ask(rbText &t, int v, Accessor a) {
  switch (v) {
#define ZKV_VIEW(number, name)                 \
  case number:                                 \
    if (a == Accessor::GetNil) t.Get##name##Nil(); \
    if (a == Accessor::Length) t.Length##name();   \
    return t.Get##name();
    ZKV_VIEW(0, Windows)
    ZKV_VIEW(1, MacRoman)
    ZKV_VIEW(2, ASCII)
    ZKV_VIEW(3, UTF8)
    ZKV_VIEW(4, Latin1)
    ZKV_VIEW(5, UTF16)
    ZKV_VIEW(6, UTF32)
#undef ZKV_VIEW
  }
  return nullptr;
}

int64_t LengthOf(rbText &t, int v) {
  switch (v) {
    case 0: return t.LengthWindows();
    case 1: return t.LengthMacRoman();
    case 2: return t.LengthASCII();
    case 3: return t.LengthUTF8();
    case 4: return t.LengthLatin1();
    case 5: return t.LengthUTF16();
    default: return t.LengthUTF32();
  }
}

const void *NilOf(rbText &t, int v) {
  switch (v) {
    case 0: return t.GetWindowsNil();
    case 1: return t.GetMacRomanNil();
    case 2: return t.GetASCIINil();
    case 3: return t.GetUTF8Nil();
    case 4: return t.GetLatin1Nil();
    case 5: return t.GetUTF16Nil();
    default: return t.GetUTF32Nil();
  }
}

int UnitOf(int v) { return v == 5 ? 2 : v == 6 ? 4 : 1; }

uint32_t UnitAt(const View &view, int64_t k) {
  const auto *bytes = static_cast<const uint8_t *>(view.data) + k * view.unit;
  if (view.unit == 1) return bytes[0];
  if (view.unit == 2) {
    uint16_t u;
    std::memcpy(&u, bytes, 2);
    return u;
  }
  uint32_t u;
  std::memcpy(&u, bytes, 4);
  return u;
}

// The view after the accessors agree: stable pointer, zero unit at its end.
View Settled(rbText &t, int v) {
  View view;
  view.unit = UnitOf(v);
  view.data = Ask(t, v, Accessor::Get);
  view.length = LengthOf(t, v);
  ZKV_FUZZ_CHECK(view.data != nullptr, "view %d: Get gave null", v);
  ZKV_FUZZ_CHECK(view.length >= 0, "view %d: length %lld", v, static_cast<long long>(view.length));
  ZKV_FUZZ_CHECK(Ask(t, v, Accessor::Get) == view.data, "view %d: converted twice", v);
  ZKV_FUZZ_CHECK((NilOf(t, v) == nullptr) == (view.length == 0), "view %d: GetNil and length %lld disagree", v,
                 static_cast<long long>(view.length));
  ZKV_FUZZ_CHECK(UnitAt(view, view.length) == 0, "view %d: no zero unit after %lld units", v,
                 static_cast<long long>(view.length));
  return view;
}

template <typename Unit>
void ExpectUnits(const View &view, const std::vector<Unit> &want, const char *what) {
  ZKV_FUZZ_CHECK(view.length == static_cast<int64_t>(want.size()), "%s: %lld units, want %zu", what,
                 static_cast<long long>(view.length), want.size());
  for (size_t k = 0; k < want.size(); ++k)
    ZKV_FUZZ_CHECK(UnitAt(view, static_cast<int64_t>(k)) == want[k], "%s: unit %zu is 0x%X, want 0x%X", what, k,
                   UnitAt(view, static_cast<int64_t>(k)), static_cast<unsigned>(want[k]));
}

bool Same(const View &a, const View &b) {
  return a.length == b.length && std::memcmp(a.data, b.data, static_cast<size_t>(a.length) * a.unit) == 0;
}

bool IsSingleByteTag(uint32_t code) {
  return code == kREALTextEncodingWindows || code == kREALTextEncodingMacRoman || code == kREALTextEncodingASCII ||
         code == kREALTextEncodingUTF8 || code == kREALTextEncodingLatin1 || code == kREALTextEncodingUnknown;
}

// Every view of t, asked in order first, then settled and checked.
std::vector<View> Exercise(rbText &t, const std::vector<uint8_t> &order, uint32_t code,
                           const std::vector<uint8_t> &bytes) {
  for (uint8_t op : order) Ask(t, op % kViews, static_cast<Accessor>(op / kViews % 3));
  std::vector<View> views;
  for (int v = 0; v < kViews; ++v) views.push_back(Settled(t, v));

  if (code == kREALTextEncodingUTF8 || code == kREALTextEncodingASCII) {
    ExpectUnits(views[3], std::vector<uint8_t>(bytes), "UTF-8 view");
    const zkv_fuzz::Reference want = zkv_fuzz::DecodeUTF8(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ExpectUnits(views[5], want.utf16, "UTF-16 view");
    ExpectUnits(views[6], want.utf32, "UTF-32 view");
  }
  if (code == kREALTextEncodingUTF16) {
    std::vector<uint16_t> units16;
    for (int64_t k = 0; k < views[5].length; ++k) units16.push_back(static_cast<uint16_t>(UnitAt(views[5], k)));
    std::vector<uint32_t> want = zkv_fuzz::JoinUTF16(units16);
    for (uint32_t mark : {0xFEFFu, 0xFFFEu})
      if (!want.empty() && want.front() == mark) want.erase(want.begin());
    ExpectUnits(views[6], want, "UTF-32 view of UTF-16 text");
  }
  bool ascii = true;
  for (uint8_t b : bytes) ascii = ascii && b < 0x80;
  if (ascii && IsSingleByteTag(code)) {
    ZKV_FUZZ_CHECK(t.getASCIIOnlyState() == 1, "ASCII text in state %d", t.getASCIIOnlyState());
    for (int v = 0; v < 5; ++v) {
      ZKV_FUZZ_CHECK(views[v].data == views[0].data, "ASCII text: view %d has bytes of its own", v);
      ExpectUnits(views[v], bytes, "single-byte view of ASCII text");
    }
  }
  return views;
}

// A fresh host now and then: it keeps a record of every string it ever made
// (to name a use after release), and counting the live ones walks them all.
void StartNowAndThen() {
  static int inputs = 0;
  if (inputs++ % 1000 != 0) return;
  standin::Host::instance().reset();
  zkv_fuzz::SilencedLog quiet;
  REALPluginMain(&standin::Host::resolve);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  StartNowAndThen();
  standin::Host &host = standin::Host::instance();
  zkv_fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  const uint8_t pick = in.Byte();
  const uint32_t code = pick < 2 * kCodeCount ? kCodes[pick % kCodeCount] : in.U32();
  std::vector<uint8_t> order(in.Byte() % 24);
  for (uint8_t &op : order) op = in.Byte();
  const std::vector<uint8_t> bytes = in.Rest();

  zkv_fuzz::SilencedLog quiet;
  setDebugging(mode & 1);
  {
    const bool nil = (mode & 6) == 6;
    REALstring s = nil ? nullptr
                       : host.makeString(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()),
                                         code);
    rbText t(s);
    if (s) REALUnlockString(s);  // the object holds its own lock
    const std::vector<View> views = Exercise(t, order, nil ? kREALTextEncodingASCII : code,
                                             nil ? std::vector<uint8_t>() : bytes);
    if (mode & 8) {
      // A copy, or an assignment over another text, asked in the same order.
      REALstring other = host.makeString("other", kREALTextEncodingUTF8);
      rbText copy(other);
      REALUnlockString(other);
      if (mode & 16) {
        copy = t;
      } else {
        copy.~rbText();
        new (&copy) rbText(t);
      }
      const std::vector<View> copied = Exercise(copy, order, nil ? kREALTextEncodingASCII : code,
                                                nil ? std::vector<uint8_t>() : bytes);
      for (int v = 0; v < kViews; ++v) ZKV_FUZZ_CHECK(Same(views[v], copied[v]), "view %d differs in the copy", v);
    }
  }
  setDebugging(0);
  ZKV_FUZZ_CHECK(host.live(standin::Kind::String) == 0, "%zu strings left", host.live(standin::Kind::String));
  ZKV_FUZZ_CHECK(host.live(standin::Kind::StringData) == 0, "%zu string data records held",
                 host.live(standin::Kind::StringData));
  const std::vector<std::string> violations = host.takeViolations();
  ZKV_FUZZ_CHECK(violations.empty(), "host violation: %s", violations.empty() ? "" : violations.front().c_str());
  ZKV_FUZZ_CHECK(!host.pendingException().has_value(), "an exception was raised");
  return 0;
}
