// Path copies of a path string or a folder item, and the item's path.
#include "rbcfileutil.h"

#include <algorithm>
#include <cstring>

#include "mymemory.h"
#include "rbDebug.h"
#include "rbGuards.h"
#include "rbText.h"
#include "rbUnicode.h"

namespace {

// Zero units behind the copied units; more than one unit of any width.
constexpr int64_t kTerminatorBytes = 8;

// The wide views of UTF-8 and ASCII text are decoded from the UTF-8 view,
// and the decoder keeps only the units before the first bad sequence: a
// copy of them would name another file (ab\xFFc.txt would become ab).
bool DecodesCompletely(rbText &t) {
  const uint32_t encoding = t.getEncoding();
  if (encoding != kREALTextEncodingUTF8 && encoding != kREALTextEncodingASCII) return true;
  const int64_t n = t.LengthUTF8();
  return rbunicode::IsCompleteUTF8(reinterpret_cast<const unsigned char *>(t.GetUTF8()), static_cast<uint64_t>(n));
}

// The text view a path copy of each unit width is made from, and whether
// that view holds the whole path.
template <typename Unit> struct PathView;
template <> struct PathView<char> {
  static const char *Units(rbText &t) { return t.GetUTF8(); }
  static int64_t Length(rbText &t) { return t.LengthUTF8(); }
  static bool Whole(rbText &) { return true; }
};
template <> struct PathView<uint16_t> {
  static const uint16_t *Units(rbText &t) { return t.GetUTF16(); }
  static int64_t Length(rbText &t) { return t.LengthUTF16(); }
  static bool Whole(rbText &t) { return DecodesCompletely(t); }
};
template <> struct PathView<wchar_t> {
  static const wchar_t *Units(rbText &t) { return t.GetUTF32(); }
  static int64_t Length(rbText &t) { return t.LengthUTF32(); }
  static bool Whole(rbText &t) { return DecodesCompletely(t); }
};

// A zero-terminated copy of n units; null when no block can be had or when
// the units hold a zero: every C call would stop there and name another file
// than the one the caller's code checked.
template <typename Unit> Unit *CopyUnits(const Unit *units, int64_t n) {
  if (n < 0 || (n > 0 && !units)) return nullptr;
  if (std::find(units, units + n, Unit(0)) != units + n) {
    if (getDebugging()) LogMessage("Path holds a zero character; refused.");
    return nullptr;
  }
  auto *block = static_cast<Unit *>(AllocateClearMemory(n * int64_t(sizeof(Unit)) + kTerminatorBytes));
  if (block && n > 0) std::memcpy(block, units, static_cast<size_t>(n) * sizeof(Unit));
  return block;
}

// An empty view stands for an empty path only when the string is empty: a
// conversion that failed or ran out of memory leaves its view empty too.
bool IsEmptyString(REALstring path, const rbText &text) {
  if (text.hasFailed()) return false;
  size_t bytes = 0;
  REALGetStringContents(path, &bytes);
  return bytes == 0;
}

template <typename Unit> Unit *PathCopy(REALstring path) {
  if (!path) return nullptr;
  rbText text(path);
  const Unit *units = PathView<Unit>::Units(text);
  const int64_t n = PathView<Unit>::Length(text);
  if (n == 0 && !IsEmptyString(path, text)) return nullptr;
  if (!PathView<Unit>::Whole(text)) {
    if (getDebugging()) LogMessage("Path is not valid in its encoding; refused.");
    return nullptr;
  }
  return CopyUnits(units, n);
}

template <typename Unit> Unit *PathCopy(REALfolderItem item) {
  if (!item) return nullptr;
  REALstring path = MyREALpathFromFolderItem(item);
  rbFreeLater release(nullptr, &path);
  return PathCopy<Unit>(path);
}

}  // namespace

char *UnixFilePathUTF8(REALstring path) { return PathCopy<char>(path); }
char *UnixFilePathUTF8(REALfolderItem item) { return PathCopy<char>(item); }
uint16_t *UnixFilePathUTF16(REALstring path) { return PathCopy<uint16_t>(path); }
uint16_t *UnixFilePathUTF16(REALfolderItem item) { return PathCopy<uint16_t>(item); }
wchar_t *UnixFilePathUTF32(REALstring path) { return PathCopy<wchar_t>(path); }
wchar_t *UnixFilePathUTF32(REALfolderItem item) { return PathCopy<wchar_t>(item); }
wchar_t *UnixFilePathWChar(REALstring path) { return UnixFilePathUTF32(path); }
wchar_t *UnixFilePathWChar(REALfolderItem item) { return UnixFilePathUTF32(item); }

REALstring MyREALpathFromFolderItem(REALfolderItem item) { return item ? REALpathFromFolderItem(item) : nullptr; }

REALstring myREALpathFromFolderItem(REALfolderItem item) {
  if (!item) return nullptr;
  REALstring nativePath = nullptr;
  if (REALGetPropValueString(item, "NativePath", &nativePath)) return nativePath;
  if (getDebugging()) LogMessage("Failed to read NativePath property.");
  return nullptr;
}
