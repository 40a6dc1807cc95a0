// The path object and its chains.
#include "rbPath.h"

#include <new>
#include <utility>

#include "mymemory.h"
#include "rbDebug.h"
#include "rbcfileutil.h"
#include "rbGuards.h"

rbPath::rbPath(REALfolderItem item)
    : folderItem(item), path(nullptr), utf32Path(nullptr), utf16Path(nullptr), unixPath(nullptr), next(nullptr) {
  // The lock keeps the item alive as long as this object; the destructor gives it back.
  if (folderItem) REALLockObject(folderItem);
}

rbPath::rbPath(REALstring pathString)
    : folderItem(nullptr), path(pathString), utf32Path(nullptr), utf16Path(nullptr), unixPath(nullptr), next(nullptr) {
  if (path) REALLockString(path);
}

rbPath::~rbPath() {
  ReleaseEvenIfTheHostThrows([this] {
    // Each field is emptied before its unlock, so a host that throws leaves no pointer behind to
    // something already given back.
    if (REALfolderItem held = std::exchange(folderItem, nullptr)) REALUnlockObject(held);
    if (REALstring held = std::exchange(path, nullptr)) REALUnlockString(held);
  });
  FreeMemoryNow(utf16Path);
  FreeMemoryNow(unixPath);
  FreeMemoryNow(utf32Path);
}

const char *rbPath::GetUnixPath() {
  if (!unixPath) unixPath = folderItem ? UnixFilePathUTF8(folderItem) : UnixFilePathUTF8(path);
  return unixPath;
}

const uint16_t *rbPath::GetUTF16() {
  if (utf16Path) return utf16Path;
  if (getDebugging() && (folderItem || path))
    LogMessage(folderItem ? "UnixFilePathUTF16 file..." : "UnixFilePathUTF16 path...");
  utf16Path = folderItem ? UnixFilePathUTF16(folderItem) : UnixFilePathUTF16(path);
  return utf16Path;
}

const wchar_t *rbPath::GetUTF32() {
  if (!utf32Path) utf32Path = folderItem ? UnixFilePathUTF32(folderItem) : UnixFilePathUTF32(path);
  return utf32Path;
}

// Walks to the terminator on every call, since the length is not kept.
int64_t rbPath::LengthWChar() {
  const wchar_t *units = GetUTF32();
  int64_t n = 0;
  if (units)
    while (units[n]) ++n;
  return n;
}

const uint16_t *GetUTF16(rbPath &p) { return p.GetUTF16(); }
const char *GetUnixPath(rbPath &p) { return p.GetUnixPath(); }
const wchar_t *GetWChar(rbPath &p) { return p.GetWChar(); }

namespace {

// The object in a block of raw memory, like every heap block of the library.
template <typename Source> rbPath *NewPathFrom(Source source) {
  // The object is built in raw memory, so it must end with an explicit destructor call and
  // FreeMemoryNow, as in FreePathChain, not with delete.
  if (void *memory = AllocateClearMemory(sizeof(rbPath))) {
    try {
      return new (memory) rbPath(source);
    } catch (...) {
      // A constructor that threw left no object to destroy; only the block goes back, and the
      // caller gets null.
      FreeMemoryNow(memory);
    }
  }
  if (getDebugging()) LogMessage("Failed to allocate Path object.");
  return nullptr;
}

}  // namespace

rbPath *NewPath(REALfolderItem item) { return NewPathFrom(item); }
rbPath *NewPath(REALstring pathString) { return NewPathFrom(pathString); }

void AddPathChain(rbPath *&head, rbPath *p) {
  if (!p) return;  // a failed NewPath
  // With a chain present, whatever p was linked to before is overwritten; with a null head, p
  // keeps its successors and brings them along.
  if (head) p->next = head;
  head = p;
}

void FreePathChain(rbPath *head) {
  while (head) {
    // The link is read before the block that holds it is freed.
    rbPath *next = head->next;
    head->~rbPath();
    FreeMemoryNow(head);
    head = next;
  }
}
