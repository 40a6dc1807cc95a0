// The seven views of rbText: accessors, direct host conversions and the
// normalisation that makes every view zero-terminated and in machine order.
#include <cstring>

#include "REALtextEncodings.h"
#include "mymemory.h"
#include "rbDebug.h"
#include "rbGuards.h"
#include "rbText.h"
#include "rbText_internal.h"

using rbtext::EmptyFor;
using rbtext::UnitSize;

namespace {

// Indexed by rbTextView, so the order must follow that enum.
constexpr uint32_t kViewCode[kViewCount] = {
    kREALTextEncodingWindows, kREALTextEncodingMacRoman, kREALTextEncodingASCII, kREALTextEncodingUTF8,
    kREALTextEncodingLatin1,  kREALTextEncodingUTF16,    kREALTextEncodingUTF32,
};

void LogDebug(const char *line) {
  if (getDebugging()) LogMessage(line);
}

// Reads unit i of a view (aligned by then, see AlignView).
inline uint32_t UnitAt(const void *units, int unitSize, int64_t i) {
  if (unitSize == 2) return static_cast<const uint16_t *>(units)[i];
  // wchar_t may be signed; as uint32_t the unit compares with the byte-order marks by its bit
  // pattern.
  if (unitSize == 4) return static_cast<uint32_t>(static_cast<const rbUTF32Unit *>(units)[i]);
  return static_cast<const unsigned char *>(units)[i];
}

}  // namespace

// --- Shared steps ---

void rbText::ResetView(int view) {
  // Length 0 counts as converted, unlike -1, so a view that is emptied after a failure is not
  // tried again by the accessors. The block in buffer stays where it is.
  length[view] = 0;
  data[view] = EmptyFor(view);
}

void rbText::ReplaceBuffer(int view, void *block) {
  // data may still point into the block freed here, so a caller must have finished reading from it
  // and must set data next.
  if (buffer[view] != block) FreeMemoryNow(buffer[view]);
  buffer[view] = block;
}

void rbText::EnsureConverted(int view) {
  // Only -1 starts a conversion. The Convert functions called below begin by setting the length to
  // 0, so each view is converted once however often it is asked for.
  if (length[view] >= 0) return;
  switch (view) {
    case kViewWindows: ConvertWindows(); break;
    case kViewMacRoman: ConvertMacRoman(); break;
    case kViewASCII: ConvertASCII(); break;
    case kViewUTF8: ConvertUTF8(); break;
    case kViewLatin1: ConvertLatin1(); break;
    case kViewUTF16: ConvertUTF16(); break;
    case kViewUTF32: ConvertUTF32(); break;
  }
}

void rbText::ConvertDirect(int view, uint32_t code) {
  // The host call below fills the same record again, so what it held is given back first.
  if (stringDataHeld[view]) {
    REALDisposeStringData(&stringData[view]);
    stringDataHeld[view] = false;
  }
  if (!REALGetStringData(text, code, &stringData[view])) {
    LogDebug("REALGetStringData failed.");
    // ConvertUTF32_intern reads this flag to decide whether to go by way of UTF-16.
    failed = true;
    return;
  }
  stringDataHeld[view] = true;
  // Turns the host's byte count into units: 10 bytes of UTF-16 are 5 units, 12 bytes of UTF-32 are
  // 3. A trailing partial unit is dropped.
  const int shift = view == kViewUTF16 ? 1 : view == kViewUTF32 ? 2 : 0;
  if (stringData[view].data) {
    data[view] = stringData[view].data;
    length[view] = static_cast<int64_t>(stringData[view].length >> shift);
  } else {
    ResetView(view);
  }
}

// Copies the view's units into a zeroed block of its own.
static bool CopyViewInto(void *&block, const void *source, int64_t units, int unitSize) {
  // The four extra zero bytes hold a terminator of any unit width: 3 UTF-16 units take 6 + 4 = 10
  // bytes.
  block = AllocateClearMemory(units * unitSize + 4);
  if (!block) return false;
  memcpy(block, source, static_cast<size_t>(units * unitSize));
  return true;
}

void rbText::FixZeroByte(int view) {
  LogDebug("String is not zero terminated. Fixed.");
  void *block = nullptr;
  // The copy is made before ReplaceBuffer because data may point into the old block. Without
  // memory the view becomes empty rather than staying unterminated.
  if (!CopyViewInto(block, data[view], length[view], UnitSize(view))) {
    LogDebug("Out of memory");
    ResetView(view);
    return;
  }
  ReplaceBuffer(view, block);
  data[view] = block;
}

void rbText::ConvertSingleByte(int view) {
  // For the UTF-8 view this also makes HoldsBorrowedUTF8 false, so the ASCII test below reads the
  // bytes afresh from the host.
  ResetView(view);
  if (!text) return;
  // Must be read before CheckASCII, which can change the state. If the test finds ASCII just now,
  // it points all five single-byte views at the host's bytes; if the state was set earlier, it
  // returns at once and this view, emptied above, has to be borrowed again here.
  const bool markedBefore = asciiOnly == kASCIIOnly;
  CheckASCII();
  if (asciiOnly == kASCIIOnly) {
    // A marking just now has set this view up already.
    if (markedBefore) {
      size_t count = 0;
      BorrowHostBytes(view, static_cast<const char *>(REALGetStringContents(text, &count)), count);
    }
    return;
  }
  if (view == kViewUTF8) {
    ConvertUTF8_intern();
  } else {
    ConvertDirect(view, kViewCode[view]);
  }
  const char *bytes = static_cast<const char *>(data[view]);
  if (bytes && length[view] >= 1 && bytes[length[view]] != 0) FixZeroByte(view);
}

// Host data of a wide view that is not aligned to its unit is copied, so
// that every later read is an aligned one.
static bool IsAligned(const void *p, int unitSize) {
  return reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(unitSize) == 0;
}

// What tells the two wide views apart.
template <typename Unit>
struct WideView;

// The view number, mark and swap are picked by unit type at compile time, so NormaliseWide and
// SwapWide are written once for both widths. Swapped reverses the bytes of one unit: 0x4100
// becomes 0x0041.
template <>
struct WideView<uint16_t> {
  static constexpr int kView = kViewUTF16;
  static constexpr uint32_t kSwappedMark = rbunicode::kSwappedMark16;
  static uint16_t Swapped(uint16_t u) { return __builtin_bswap16(u); }
};

template <>
struct WideView<rbUTF32Unit> {
  static constexpr int kView = kViewUTF32;
  static constexpr uint32_t kSwappedMark = rbunicode::kSwappedMark32;
  static rbUTF32Unit Swapped(rbUTF32Unit u) {
    return static_cast<rbUTF32Unit>(__builtin_bswap32(static_cast<uint32_t>(u)));
  }
};

// The order of the steps matters: alignment comes first because the later ones read whole units,
// and the swap comes before the mark is dropped because it turns a reversed mark into a normal
// one.
template <typename Unit>
void rbText::NormaliseWide() {
  const int v = WideView<Unit>::kView;
  if (!data[v] || length[v] < 0) return;
  // An odd address fails for UTF-16, and one not divisible by 4 fails for UTF-32.
  if (!IsAligned(data[v], sizeof(Unit))) {
    void *block = nullptr;
    if (!CopyViewInto(block, data[v], length[v], sizeof(Unit))) return ResetView(v);
    ReplaceBuffer(v, block);
    data[v] = block;
  }
  if (UnitAt(data[v], sizeof(Unit), length[v]) != 0) FixZeroByte(v);
  if (length[v] == 0) return;
  if (UnitAt(data[v], sizeof(Unit), 0) == WideView<Unit>::kSwappedMark) {
    SwapWide<Unit>();
    // SwapWide empties the view when it gets no memory; there is no mark left to drop then.
    if (length[v] == 0) return;
  }
  const Unit *units = static_cast<const Unit *>(data[v]);
  if (static_cast<uint32_t>(units[0]) == rbunicode::kByteOrderMark) {
    // Only data moves past the mark. buffer keeps the start of the block, which is the address
    // that has to be freed, and the terminator stays in place.
    data[v] = ++units;
    --length[v];
  }
  // units already stands behind a dropped mark, so a reversed mark that follows it goes as well:
  // mark, reversed mark, "A" leaves length 1. The length is tested first because the mark may have
  // been the only unit.
  if (length[v] > 0 && static_cast<uint32_t>(units[0]) == rbunicode::kSwappedMark16) {
    data[v] = ++units;
    --length[v];
  }
}

// --- Byte swap ---

template <typename Unit>
void rbText::SwapWide() {
  const int v = WideView<Unit>::kView;
  LogDebug("String is Little Endian. Swap.");
  const int64_t n = length[v];
  // The zeroed block is four bytes longer than the units, which terminates the swapped text
  // without a separate write.
  auto *block = static_cast<Unit *>(AllocateClearMemory(static_cast<int64_t>(sizeof(Unit)) * n + 4));
  if (!block) {
    LogDebug("Out of memory");
    ResetView(v);
    return;
  }
  const Unit *source = static_cast<const Unit *>(data[v]);
  for (int64_t i = 0; i < n; ++i) block[i] = WideView<Unit>::Swapped(source[i]);
  // The source may lie in the old block, so that block is freed only after the loop has read it.
  ReplaceBuffer(v, block);
  data[v] = block;
}

// These two swap without looking for a mark; NormaliseWide makes that test before it calls
// SwapWide.
void rbText::ConvertUTF16_SwapLittleEndian() { SwapWide<uint16_t>(); }
void rbText::ConvertUTF32_SwapLittleEndian() { SwapWide<rbUTF32Unit>(); }

// --- Widening, decoding, joining ---

// The decoders and the widening write the units and the terminator; the
// rest of a view's block is zeroed here, as a block from
// AllocateClearMemory would be, without zeroing what is then written.
static void ClearAfter(void *block, int64_t blockSize, int64_t written, int unitSize) {
  const int64_t used = written * unitSize;
  memset(static_cast<char *>(block) + used, 0, static_cast<size_t>(blockSize - used));
}

void rbText::ConvertASCIIWidened(int view) {
  const int64_t n = LengthASCII();
  if (n < 1) return;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(GetASCII());
  const int64_t blockSize = n * UnitSize(view) + 4;
  void *block = AllocateMemory(blockSize);
  if (!block) return;
  if (view == kViewUTF16) {
    rbunicode::WidenASCII(bytes, static_cast<uint64_t>(n), static_cast<uint16_t *>(block));
  } else {
    rbunicode::WidenASCII(bytes, static_cast<uint64_t>(n), static_cast<rbUTF32Unit *>(block));
  }
  ClearAfter(block, blockSize, n, UnitSize(view));
  ReplaceBuffer(view, block);
  data[view] = block;
  length[view] = n;
}

void rbText::ConvertASCIItoUTF16() { ConvertASCIIWidened(kViewUTF16); }
void rbText::ConvertASCIItoUTF32() { ConvertASCIIWidened(kViewUTF32); }

// Also serves a text still to be tested for ASCII whose UTF-8 view holds
// its bytes: one pass decodes them and finds what the ASCII test would
// have (all ASCII exactly when every byte gave one unit), and an ASCII
// text then has the widened view the ASCII route would have given.
void rbText::ConvertViaUTF8(int view) {
  const char *trying = view == kViewUTF16 ? "Try UTF8 to UTF16 conversion..." : "Try UTF8 to UTF32 conversion...";
  const bool testing = asciiOnly == kASCIICheckPending;
  if (!testing) LogDebug(trying);
  if (length[kViewUTF8] < 0) ConvertUTF8();
  ResetView(view);
  if (length[kViewUTF8] <= 0) return;
  fmFreeMemoryLater oldBlock(buffer[view]);
  buffer[view] = nullptr;
  const uint32_t n = static_cast<uint32_t>(length[kViewUTF8]);
  const unsigned char *bytes = static_cast<const unsigned char *>(data[kViewUTF8]);
  const int64_t blockSize = view == kViewUTF16 ? 2 * (int64_t{n} + 8) : 4 * (int64_t{n} + 4);
  void *block = AllocateMemory(blockSize);
  if (!block) {
    // Both routes leave the view empty; the test decides the state and
    // whether the decoding route was tried.
    if (testing) {
      CheckASCII();
      if (asciiOnly != kASCIIOnly) LogDebug(trying);
    }
    return;
  }
  const rbunicode::DecodeResult result =
      view == kViewUTF16 ? rbunicode::DecodeUTF8ToUTF16(bytes, n, static_cast<uint16_t *>(block))
                         : rbunicode::DecodeUTF8ToUTF32(bytes, n, static_cast<rbUTF32Unit *>(block));
  if (testing) {
    if (result.complete && result.written == n) {
      SetTextIsASCIIOnly();
    } else {
      asciiOnly = kASCIINot;
      LogDebug(trying);
    }
  }
  if (!result.complete && getDebugging()) LogMessage("Illegal UTF-8 sequence!", result.badOffset);
  // The decoder may have written ahead of the units it counts.
  ClearAfter(block, blockSize, result.written, UnitSize(view));
  buffer[view] = block;
  data[view] = block;
  length[view] = result.written;
  if (!testing || asciiOnly != kASCIIOnly) failed = false;
}

void rbText::ConvertUTF16_viaUTF8() { ConvertViaUTF8(kViewUTF16); }
void rbText::ConvertUTF32_viaUTF8() { ConvertViaUTF8(kViewUTF32); }

void rbText::ConvertUTF32_viaUTF16() {
  const int v = kViewUTF32;
  LogDebug("Try UTF16 to UTF32 conversion...");
  if (length[kViewUTF16] < 0) ConvertUTF16();
  ResetView(v);
  if (length[kViewUTF16] <= 0) return;
  fmFreeMemoryLater oldBlock(buffer[v]);
  buffer[v] = nullptr;
  const uint32_t n = static_cast<uint32_t>(length[kViewUTF16]);
  const int64_t blockSize = 4 * (int64_t{n} + 4);
  auto *block = static_cast<rbUTF32Unit *>(AllocateMemory(blockSize));
  if (!block) return;
  const uint32_t written = rbunicode::JoinUTF16ToUTF32(static_cast<const uint16_t *>(data[kViewUTF16]), n, block);
  ClearAfter(block, blockSize, written, 4);
  buffer[v] = block;
  data[v] = block;
  length[v] = written;
  failed = false;
}

// --- Routes ---

void rbText::ConvertUTF8_intern() { ConvertUTF8Internal(); }

void rbText::ConvertUTF16_intern() {
  // A text tagged ASCII gets here from ConvertUTF16 only when its bytes turned out not to be all
  // ASCII; its UTF-8 view is then decoded like that of a UTF-8 text.
  if (encoding == kREALTextEncodingASCII || encoding == kREALTextEncodingUTF8) {
    ConvertUTF16_viaUTF8();
  } else {
    ConvertUTF16Internal();
  }
}

void rbText::ConvertUTF32_intern() {
  if (encoding == kREALTextEncodingASCII || encoding == kREALTextEncodingUTF8) {
    ConvertUTF32_viaUTF8();
  } else if (encoding == kREALTextEncodingUTF16) {
    // Only this one UTF-16 tag takes the joining route at once; the tags with a fixed byte order
    // ask the host first.
    ConvertUTF32_viaUTF16();
  } else {
    ConvertUTF32Internal();
    // When the host refuses UTF-32, the text is fetched as UTF-16 and joined instead.
    if (failed) ConvertUTF32_viaUTF16();
  }
}

// --- Convert functions ---

void rbText::ConvertWindows() { ConvertSingleByte(kViewWindows); }
void rbText::ConvertMacRoman() { ConvertSingleByte(kViewMacRoman); }
void rbText::ConvertASCII() { ConvertSingleByte(kViewASCII); }
void rbText::ConvertUTF8() { ConvertSingleByte(kViewUTF8); }
void rbText::ConvertLatin1() { ConvertSingleByte(kViewLatin1); }

// A text still to be tested for ASCII whose UTF-8 view holds its bytes is
// tested as it is decoded (ConvertViaUTF8): one pass instead of a test and
// then a widening or a decoding. Any other text is tested first.
void rbText::ConvertUTF16() {
  ResetView(kViewUTF16);
  if (!text) return;
  if (asciiOnly == kASCIICheckPending && HoldsBorrowedUTF8()) {
    ConvertUTF16_viaUTF8();
  } else {
    CheckASCII();
    if (asciiOnly == kASCIIOnly) {
      ConvertASCIItoUTF16();
    } else {
      ConvertUTF16_intern();
    }
  }
  NormaliseWide<uint16_t>();
}

void rbText::ConvertUTF32() {
  ResetView(kViewUTF32);
  if (!text) return;
  if (asciiOnly == kASCIICheckPending && HoldsBorrowedUTF8()) {
    ConvertUTF32_viaUTF8();
  } else {
    CheckASCII();
    if (asciiOnly == kASCIIOnly) {
      ConvertASCIItoUTF32();
    } else {
      ConvertUTF32_intern();
    }
  }
  NormaliseWide<rbUTF32Unit>();
}

// --- Direct conversions and zero-termination fixes, by name ---

void rbText::ConvertWindowsInternal() { ConvertDirect(kViewWindows, kREALTextEncodingWindows); }
// The single-byte forms here skip the ASCII test and the termination check that ConvertSingleByte
// adds around the same host call.
void rbText::ConvertMacRomanInternal() { ConvertDirect(kViewMacRoman, kREALTextEncodingMacRoman); }
void rbText::ConvertASCIIInternal() { ConvertDirect(kViewASCII, kREALTextEncodingASCII); }
void rbText::ConvertUTF8Internal() { ConvertDirect(kViewUTF8, kREALTextEncodingUTF8); }
void rbText::ConvertLatin1Internal() { ConvertDirect(kViewLatin1, kREALTextEncodingLatin1); }
void rbText::ConvertUTF16Internal() { ConvertDirect(kViewUTF16, kREALTextEncodingUTF16); }
void rbText::ConvertUTF32Internal() { ConvertDirect(kViewUTF32, kREALTextEncodingUTF32); }

// These copy the view whether or not it already ends in zero; testing for that is up to the
// caller.
void rbText::ConvertWindows_FixZeroByte() { FixZeroByte(kViewWindows); }
void rbText::ConvertMacRoman_FixZeroByte() { FixZeroByte(kViewMacRoman); }
void rbText::ConvertASCII_FixZeroByte() { FixZeroByte(kViewASCII); }
void rbText::ConvertUTF8_FixZeroByte() { FixZeroByte(kViewUTF8); }
void rbText::ConvertLatin1_FixZeroByte() { FixZeroByte(kViewLatin1); }
void rbText::ConvertUTF16_FixZeroByte() { FixZeroByte(kViewUTF16); }
void rbText::ConvertUTF32_FixZeroByte() { FixZeroByte(kViewUTF32); }

// --- Accessors ---

#define RB_TEXT_ACCESSORS(Name, View, Unit)                                              \
  const Unit *rbText::Get##Name() {                                                      \
    EnsureConverted(View);                                                               \
    return static_cast<const Unit *>(data[View]);                                        \
  }                                                                                      \
  const Unit *rbText::Get##Name##Nil() {                                                 \
    EnsureConverted(View);                                                               \
    return length[View] > 0 ? static_cast<const Unit *>(data[View]) : nullptr;           \
  }                                                                                      \
  int64_t rbText::Length##Name() {                                                       \
    EnsureConverted(View);                                                               \
    return length[View];                                                                 \
  }                                                                                      \
  const Unit *Get##Name(rbText &t) { return t.Get##Name(); }

// The unit type must match UnitSize of the view, because data is an untyped pointer that the
// accessors merely cast.
RB_TEXT_ACCESSORS(Windows, kViewWindows, char)
RB_TEXT_ACCESSORS(MacRoman, kViewMacRoman, char)
RB_TEXT_ACCESSORS(ASCII, kViewASCII, char)
RB_TEXT_ACCESSORS(UTF8, kViewUTF8, char)
RB_TEXT_ACCESSORS(Latin1, kViewLatin1, char)
RB_TEXT_ACCESSORS(UTF16, kViewUTF16, uint16_t)
RB_TEXT_ACCESSORS(UTF32, kViewUTF32, rbUTF32Unit)
#undef RB_TEXT_ACCESSORS

const char *GetPassword(rbText &t) { return t.GetWindowsNil(); }

// Stops at the first zero unit, unlike LengthUTF32, which counts embedded zeros: for "A", zero,
// "B" this gives 1 and LengthUTF32 gives 3. Null counts as empty.
int64_t StringLength(const rbUTF32Unit *units) {
  if (!units) return 0;
  int64_t n = 0;
  while (units[n] != 0) ++n;
  return n;
}
