// The text object: construction, the ASCII-only state, text without an
// encoding, copy, assignment, destruction and chains.
#include "rbText.h"

#include <cstring>
#include <new>
#include <utility>

#include "REALtextEncodings.h"
#include "mymemory.h"
#include "rbData.h"
#include "rbDebug.h"
#include "rbGuards.h"
#include "rbText_internal.h"
#include "rbUtil.h"

namespace rbtext {
const char kEmpty8[4] = {};
const uint16_t kEmpty16[2] = {};
const rbUTF32Unit kEmpty32[2] = {};
}  // namespace rbtext

using rbtext::EmptyFor;

namespace {

// An ASCII- or UTF-8-tagged string serves its ASCII (ASCII tag) and UTF-8
// views from its own bytes.
void ServeOwnBytes(rbText &t) {
  size_t count = 0;
  const char *bytes = static_cast<const char *>(REALGetStringContents(t.text, &count));
  if (!bytes) return;
  const int first = t.encoding == kREALTextEncodingASCII ? kViewASCII : kViewUTF8;
  for (int v = first; v <= kViewUTF8; ++v) {
    t.data[v] = bytes;
    t.length[v] = static_cast<int64_t>(count);
  }
}

}  // namespace

// A constructor that throws runs no destructor: what the construction had
// taken (the lock on the string) is released before the exception leaves.
template <typename F>
void rbText::ReleasingOnThrow(F construct) {
  UndoingOnThrow(construct, [this] { Release(); });
}

rbText::rbText(REALstring s) : stringData{} { ReleasingOnThrow([&] { Construct(s); }); }

rbText::rbText(const rbText &other) : stringData{} {
  ReleasingOnThrow([&] { ConstructCopy(other); });
}

// Assignment starts the object afresh, unlinked: it leaves any chain it was
// taken from and can be put on another.
rbText &rbText::operator=(const rbText &other) {
  if (this == &other) return *this;
  Release();
  ReleasingOnThrow([&] { Construct(other.text); });
  return *this;
}

void rbText::ConstructCopy(const rbText &other) {
  check1 = check2 = kTextCheckWord;
  Clear();
  if (!other.text) {
    SetEmptyASCII();
    return;
  }
  SetText(other.text);
  encoding = other.encoding;
  asciiOnly = other.asciiOnly;
  for (int v = 0; v < kViewCount; ++v) length[v] = -1;
  // Only the marking sets up the shared views of an ASCII-only text, and it
  // does nothing in that state: mark the copy afresh.
  if (asciiOnly == kASCIIOnly) {
    asciiOnly = kASCIIUndetermined;
    SetTextIsASCIIOnly();
  } else if (encoding == kREALTextEncodingASCII || encoding == kREALTextEncodingUTF8) {
    // The original serves these views from the string's own bytes; a copy
    // converting them through the host would lose bytes the host rejects.
    ServeOwnBytes(*this);
  }
}

rbText::~rbText() {
  if (getDebugging()) {
    if (check1 != kTextCheckWord) LogMessage("Check1 in rbText invalid", static_cast<unsigned long long>(check1));
    if (check2 != kTextCheckWord) LogMessage("Check2 in rbText invalid", static_cast<unsigned long long>(check2));
  }
  ReleaseEvenIfTheHostThrows([this] { Release(); });
}

void rbText::Construct(REALstring s) {
  check1 = check2 = kTextCheckWord;
  Clear();
  if (!s) {
    SetEmptyASCII();
    return;
  }
  SetText(s);
  asciiOnly = kASCIIUndetermined;
  for (int v = 0; v < kViewCount; ++v) length[v] = -1;
  switch (encoding) {
    case kREALTextEncodingUnknown:
      asciiOnly = kASCIICheckPending;
      HandleTextWithoutEncoding();
      break;
    case kREALTextEncodingMacRoman:
    case kREALTextEncodingLatin1:
    case kREALTextEncodingWindows:
      asciiOnly = kASCIICheckPending;
      break;
    case kREALTextEncodingASCII:
    case kREALTextEncodingUTF8:
      asciiOnly = kASCIICheckPending;
      ServeOwnBytes(*this);
      break;
    case kREALTextEncodingUTF16:
    case kREALTextEncodingUTF32:
    case kREALTextEncodingUTF16BE:
    case kREALTextEncodingUTF16LE:
    case kREALTextEncodingUTF32BE:
    case kREALTextEncodingUTF32LE:
      asciiOnly = kASCIINot;
      break;
    default:
      break;
  }
}

void rbText::Release() {
  // Each field forgets what it held before the host takes it back, so that a
  // host that throws here never has the same thing given back twice.
  if (REALstring held = std::exchange(text, nullptr)) REALUnlockString(held);
  for (int v = 0; v < kViewCount; ++v) {
    if (stringDataHeld[v]) {
      stringDataHeld[v] = false;
      REALDisposeStringData(&stringData[v]);
    }
  }
  for (int v = 0; v < kViewCount; ++v) {
    FreeMemoryNow(buffer[v]);
    buffer[v] = nullptr;
  }
  Clear();
}

void rbText::Clear() {
  text = nullptr;
  for (int v = 0; v < kViewCount; ++v) {
    length[v] = 0;
    data[v] = EmptyFor(v);
    buffer[v] = nullptr;
    stringDataHeld[v] = false;
  }
  failed = false;
  encoding = kREALTextEncodingASCII;
  asciiOnly = kASCIIOnly;
  next = nullptr;
}

void rbText::SetEmptyASCII() {
  for (int v = 0; v < kViewCount; ++v) {
    length[v] = 0;
    data[v] = EmptyFor(v);
    buffer[v] = nullptr;
  }
  encoding = kREALTextEncodingASCII;
  asciiOnly = kASCIIOnly;
}

void rbText::SetText(REALstring s) {
  if (s == text) return;
  // Held from the moment it is locked, so that a release after a throw
  // below gives its lock back.
  if (s) REALLockString(s);
  REALstring old = text;
  text = s;
  if (old) REALUnlockString(old);
  encoding = REALGetStringEncoding(s);
}

// The host string's bytes: those a UTF-8 or ASCII text has borrowed at
// construction if its view still holds them, else one read from the host.
// (This object holds a lock on the string, so the bytes stay put.)
static const char *HostBytes(REALstring text, bool borrowed, const void *view, int64_t length, size_t *count) {
  if (borrowed) {
    *count = static_cast<size_t>(length);
    return static_cast<const char *>(view);
  }
  *count = 0;
  return text ? static_cast<const char *>(REALGetStringContents(text, count)) : nullptr;
}

bool rbText::HoldsBorrowedUTF8() const {
  return (encoding == kREALTextEncodingASCII || encoding == kREALTextEncodingUTF8) && length[kViewUTF8] > 0 &&
         !buffer[kViewUTF8] && !stringDataHeld[kViewUTF8];
}

void rbText::CheckASCII() {
  if (asciiOnly != kASCIICheckPending) return;
  size_t count = 0;
  const char *bytes = HostBytes(text, HoldsBorrowedUTF8(), data[kViewUTF8], length[kViewUTF8], &count);
  if (!IsASCIIText(rbData(bytes, count))) {
    asciiOnly = kASCIINot;
    return;
  }
  // One read serves all five views.
  asciiOnly = kASCIIOnly;
  for (int v = kViewWindows; v <= kViewLatin1; ++v) BorrowHostBytes(v, bytes, count);
}

void rbText::SetTextIsASCIIOnly() {
  if (asciiOnly == kASCIIOnly) return;
  asciiOnly = kASCIIOnly;
  size_t count = 0;
  const char *bytes = HostBytes(text, HoldsBorrowedUTF8(), data[kViewUTF8], length[kViewUTF8], &count);
  for (int v = kViewWindows; v <= kViewLatin1; ++v) BorrowHostBytes(v, bytes, count);
}

void rbText::BorrowHostBytes(int view, const char *bytes, size_t count) {
  ReplaceBuffer(view, nullptr);
  data[view] = bytes ? bytes : rbtext::kEmpty8;
  length[view] = bytes ? static_cast<int64_t>(count) : 0;
}

void rbText::HandleTextWithoutEncoding() {
  CheckASCII();
  if (asciiOnly == kASCIIOnly) return;
  rbData bytes(text);
  void *probe = AllocateClearMemory(static_cast<int64_t>(bytes.size + 4));
  if (!probe) {
    if (getDebugging()) LogMessage("Out of Memory.");
    failed = true;
    return;
  }
  FreeMemoryNow(probe);
  ConvertTextWithoutEncoding(bytes);
}

void rbText::ConvertTextWithoutEncoding(const rbData &bytes) {
  HostStringRef rebuilt(
      REALBuildUnicodeString(bytes.data, static_cast<int64_t>(bytes.size), kREALTextEncodingLatin1));
  SetText(rebuilt.get());
  asciiOnly = kASCIINot;
  if (!rebuilt) {
    if (getDebugging()) LogMessage("REALBuildUnicodeString failed");
    failed = true;
  }
}

void rbText::SetNext(rbText *t) {
  if (next) {
    if (getDebugging()) LogMessage("Warning: Next already set!");
    return;
  }
  next = t;
}

bool IsASCIIText(const rbData &bytes) { return bytes.size == 0 || IsASCII(bytes.data, bytes.size); }

rbText *NewText(REALstring s) {
  void *memory = AllocateClearMemory(sizeof(rbText));
  if (memory) {
    try {
      return new (memory) rbText(s);
    } catch (...) {
    }
    FreeMemoryNow(memory);
  }
  if (getDebugging()) LogMessage("Failed to allocate text object.");
  return nullptr;
}

void AddTextChain(rbText *&head, rbText *t) {
  if (!t) return;  // a failed NewText
  t->SetNext(head);
  head = t;
}

void FreeTextChain(rbText *head) {
  while (head) {
    rbText *next = head->GetNext();
    head->~rbText();
    FreeMemoryNow(head);
    head = next;
  }
}
