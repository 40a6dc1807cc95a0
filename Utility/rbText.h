// rbText: one host string offered to native code in seven encodings, each
// view converted on first use and kept for the object's life. The caller
// never frees what an accessor returns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rb_plugin.h"

class rbData;

// The UTF-32 unit of this build (wchar_t is 32-bit UTF-32 on Linux).
using rbUTF32Unit = wchar_t;
static_assert(sizeof(rbUTF32Unit) == 4, "wchar_t must be a 32-bit unit");

// View numbers; also the order of every per-view array.
enum rbTextView : int {
  kViewWindows = 0,
  kViewMacRoman = 1,
  kViewASCII = 2,
  kViewUTF8 = 3,
  kViewLatin1 = 4,
  kViewUTF16 = 5,
  kViewUTF32 = 6,
  kViewCount = 7,
};

// ASCII-only states.
enum rbASCIIState : int32_t {
  kASCIIUndetermined = 0,
  kASCIIOnly = 1,
  kASCIICheckPending = 2,
  kASCIINot = 3,
};

// Integrity word of both check fields: "ZKVT".
constexpr uint64_t kTextCheckWord = 0x5A4B5654;

class rbText {
 public:
  explicit rbText(REALstring s);
  rbText(const rbText &other);
  rbText &operator=(const rbText &other);
  ~rbText();

  // Empty state without releasing anything (check words and records kept).
  void Clear();
  // Every view empty, ASCII, ASCII only.
  void SetEmptyASCII();
  // Holds s (locked) in place of the current string; views stay.
  void SetText(REALstring s);
  // Runs the pending ASCII test.
  void CheckASCII();
  // Marks the text ASCII only: views 0 to 4 share the host string's bytes.
  void SetTextIsASCIIOnly();
  // Rebuilds text without an encoding as Latin1 unless it is ASCII.
  void HandleTextWithoutEncoding();
  void ConvertTextWithoutEncoding(const rbData &bytes);

  REALstring GetText() const { return text; }
  int32_t getASCIIOnlyState() const { return asciiOnly; }
  bool hasFailed() const { return failed; }
  uint32_t getEncoding() const { return encoding; }
  // Links t unless a next is already set (then only a warning).
  void SetNext(rbText *t);
  rbText *GetNext() const { return next; }

  // --- Views. Get: never null; GetNil: null when empty; Length: code units
  // without the terminator. ---
  const char *GetUTF8();
  const char *GetUTF8Nil();
  int64_t LengthUTF8();
  const uint16_t *GetUTF16();
  const uint16_t *GetUTF16Nil();
  int64_t LengthUTF16();
  const rbUTF32Unit *GetUTF32();
  const rbUTF32Unit *GetUTF32Nil();
  int64_t LengthUTF32();
  const char *GetWindows();
  const char *GetWindowsNil();
  int64_t LengthWindows();
  const char *GetMacRoman();
  const char *GetMacRomanNil();
  int64_t LengthMacRoman();
  const char *GetLatin1();
  const char *GetLatin1Nil();
  int64_t LengthLatin1();
  const char *GetASCII();
  const char *GetASCIINil();
  int64_t LengthASCII();

  // Platform forms: native text is UTF-8, wchar_t is UTF-32.
  const char *GetNative() { return GetUTF8(); }
  const rbUTF32Unit *GetWChar() { return GetUTF32(); }
  const rbUTF32Unit *GetWCharNil() { return GetUTF32Nil(); }
  int64_t LengthWChar() { return LengthUTF32(); }

  // --- Conversions of one view each ---
  void ConvertUTF8();
  void ConvertUTF16();
  void ConvertUTF32();
  void ConvertWindows();
  void ConvertMacRoman();
  void ConvertLatin1();
  void ConvertASCII();
  // Direct host conversions.
  void ConvertUTF8Internal();
  void ConvertUTF16Internal();
  void ConvertUTF32Internal();
  void ConvertWindowsInternal();
  void ConvertMacRomanInternal();
  void ConvertLatin1Internal();
  void ConvertASCIIInternal();
  // Copies into a zero-terminated block of the view's own.
  void ConvertUTF8_FixZeroByte();
  void ConvertUTF16_FixZeroByte();
  void ConvertUTF32_FixZeroByte();
  void ConvertWindows_FixZeroByte();
  void ConvertMacRoman_FixZeroByte();
  void ConvertLatin1_FixZeroByte();
  void ConvertASCII_FixZeroByte();
  // Reversed byte order to machine order.
  void ConvertUTF16_SwapLittleEndian();
  void ConvertUTF32_SwapLittleEndian();
  // Widening, decoding and joining.
  void ConvertASCIItoUTF16();
  void ConvertASCIItoUTF32();
  void ConvertUTF16_viaUTF8();
  void ConvertUTF32_viaUTF8();
  void ConvertUTF32_viaUTF16();
  // Route selection.
  void ConvertUTF8_intern();
  void ConvertUTF16_intern();
  void ConvertUTF32_intern();

  // --- Fields ---
  uint64_t check1;
  REALstring text;
  int64_t length[kViewCount];  // -1: not yet converted
  const void *data[kViewCount];
  void *buffer[kViewCount];
  REALstringData stringData[kViewCount];
  uint8_t stringDataHeld[kViewCount];
  bool failed;
  uint32_t encoding;
  int32_t asciiOnly;
  rbText *next;
  uint64_t check2;

 private:
  void Construct(REALstring s);
  void ConstructCopy(const rbText &other);
  template <typename F>
  void ReleasingOnThrow(F construct);
  void Release();
  void BorrowHostBytes(int view, const char *bytes, size_t count);
  // The UTF-8 view still holds the host bytes borrowed at construction.
  bool HoldsBorrowedUTF8() const;
  void ResetView(int view);
  void ReplaceBuffer(int view, void *block);
  void ConvertSingleByte(int view);
  void ConvertDirect(int view, uint32_t code);
  void FixZeroByte(int view);
  // Aligns, terminates and puts into machine order a wide view (Unit:
  // uint16_t or rbUTF32Unit); drops a leading byte-order mark.
  template <typename Unit>
  void NormaliseWide();
  template <typename Unit>
  void SwapWide();
  void ConvertASCIIWidened(int view);
  void ConvertViaUTF8(int view);
  void EnsureConverted(int view);
};

// Free accessors.
const char *GetUTF8(rbText &t);
const uint16_t *GetUTF16(rbText &t);
const rbUTF32Unit *GetUTF32(rbText &t);
const char *GetWindows(rbText &t);
const char *GetMacRoman(rbText &t);
const char *GetLatin1(rbText &t);
const char *GetASCII(rbText &t);
// A password in the Windows encoding, or null when empty.
const char *GetPassword(rbText &t);
// Units before the first zero unit.
int64_t StringLength(const rbUTF32Unit *units);

// True if the buffer is empty or all ASCII.
bool IsASCIIText(const rbData &bytes);
// A heap text object; null on failure.
rbText *NewText(REALstring s);
// Puts t at the front of the chain.
void AddTextChain(rbText *&head, rbText *t);
// Destroys and frees every object of the chain.
void FreeTextChain(rbText *head);
