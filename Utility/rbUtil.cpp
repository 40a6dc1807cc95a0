#include "rbUtil.h"

#include <cstring>
#include <exception>

#include "REALframeworkMethods.h"
#include "REALhostVersions.h"
#include "REALtextEncodings.h"
#include "mymemory.h"
#include "rbDebug.h"
#include "rbExceptionCommon.h"
#include "rbGuards.h"
#include "rbUnicode.h"

namespace {


// The unknown encoding counts as single-byte, so such text gets the ASCII test in BuildChecked and
// no log line.
bool IsSingleByteEncoding(uint32_t encoding) {
  return encoding == kREALTextEncodingMacRoman || encoding == kREALTextEncodingLatin1 ||
         encoding == kREALTextEncodingWindows || encoding == kREALTextEncodingUnknown;
}

// Older hosts build first and tag after; the string stays in its guard until
// it is tagged, so a tagging that throws does not leak it.
REALstring BuildThenTag(const void *data, int64_t length, uint32_t encoding) {
  HostStringRef s(REALBuildString(static_cast<const char *>(data), static_cast<int32_t>(length)));
  if (s) REALSetStringEncoding(s.get(), encoding);
  return s.release();
}

// The casts to 32 bits rely on BuildChecked having refused lengths above kMaxBuildLength.
REALstring BuildTagged(const void *data, int64_t length, uint32_t encoding) {
  if (REALHostVersion() >= kHostEncodedStringBuild) {
    return REALBuildStringWithEncoding(static_cast<const char *>(data), static_cast<int32_t>(length), encoding);
  }
  return BuildThenTag(data, length, encoding);
}

REALstring BuildChecked(const void *data, int64_t length, uint32_t encoding) {
  if (length > kMaxBuildLength) {
    if (getDebugging()) LogMessage("Count too big for REALBuildUnicodeString.");
    return nullptr;
  }
  switch (encoding) {
    case kREALTextEncodingUTF16: return REALBuildUnicodeStringUTF16(data, length);
    case kREALTextEncodingUTF32: return REALBuildUnicodeStringUTF32(static_cast<const uint32_t *>(data), length);
    // ASCII and UTF-8 keep the tag the caller gave; their bytes are not examined here.
    case kREALTextEncodingASCII:
    case kREALTextEncodingUTF8: break;
    default:
      if (IsSingleByteEncoding(encoding)) {
        // Bytes below 0x80 mean the same in these encodings, so Latin-1 "abc" is tagged ASCII
        // while the bytes 61 E9 keep their Latin-1 tag.
        if (IsASCII(data, static_cast<uint64_t>(length))) encoding = kREALTextEncodingASCII;
      } else if (getDebugging()) {
        // This only logs: the string is still built with the tag as given.
        LogMessage("Unknown encoding in REALBuildUnicodeString", encoding);
      }
  }
  return BuildTagged(data, length, encoding);
}

// Builds from UTF-16 units made of UTF-32 input (hosts before 2013.0). A
// negative length holds no code points.
REALstring UTF32ViaUTF16(const uint32_t *data, int64_t length) {
  const uint64_t points = length > 0 ? static_cast<uint64_t>(length) / 4 : 0;
  // Ten bytes give 2 code points and a capacity of 5 units, enough for two surrogate pairs and the
  // zero.
  const uint64_t capacity = 2 * points + 1;  // two units per code point and the terminator
  uint16_t local[400];
  uint16_t *units = local;
  // Up to 199 code points (399 units) fit on the stack; 200 need 401 units and go to the heap.
  if (capacity > sizeof local / sizeof local[0]) {
    units = static_cast<uint16_t *>(AllocateClearMemory(static_cast<int64_t>(capacity * sizeof(uint16_t))));
    if (!units) {
      if (getDebugging()) LogMessage("Out of memory in REALBuildUnicodeStringUTF32.");
      return nullptr;
    }
  }
  // The stack buffer must not be freed, so the guard gets null for it. A heap block stays alive
  // until the string has been built from it.
  fmFreeMemoryLater release(units == local ? nullptr : units);
  const uint64_t written = rbunicode::UTF32ToUTF16(reinterpret_cast<const unsigned char *>(data), points, units);
  units[written] = 0;
  // The length is in bytes. A code point takes 4 bytes of input and at most 4 of output, so the
  // result is no longer than the input.
  return REALBuildUnicodeStringUTF16(units, static_cast<int64_t>(2 * written));
}

// Builds on the host, then converts the host's string to UTF-8.
REALstring BuildAndConvertToUTF8(const void *data, int64_t length, uint32_t encoding) {
  // The guard holds the intermediate string until the conversion is done.
  HostStringRef built(REALBuildStringWithEncoding(static_cast<const char *>(data), static_cast<int32_t>(length),
                                                  encoding));
  return REALConvertString(built.get(), kREALTextEncodingUTF8);
}

// Counts units, not bytes, without the zero; the text must not be null.
template <typename Unit>
size_t UnitCount(const Unit *text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Set while this thread raises the failure of a build. The raise builds its
// message with REALBuildUnicodeString; a build inside it that fails as well
// answers nil instead of raising again, which would recurse until the stack
// ran out while the host keeps failing.
thread_local bool tRaisingBuildFailure = false;
// Being per thread, a comparison before and after a call sees only this thread's failures.
thread_local uint64_t tBuildFailuresRaised = 0;

template <typename Raise>
void RaiseBuildFailure(Raise raise) {
  if (tRaisingBuildFailure) return;
  tRaisingBuildFailure = true;
  try {
    raise();
    // Reached only when the raise returned normally, so a raise that threw is not counted.
    ++tBuildFailuresRaised;
  } catch (...) {
    // The host failed inside the raise too: nothing is raised, nothing leaves.
  }
  // Both outcomes arrive here because the catch lets nothing out; a flag left set would silence
  // later failures on this thread.
  tRaisingBuildFailure = false;
}

// Only logs; the caller goes on to build the string.
void LogUselessEncoding(uint32_t encoding, const char *utf16Line, const char *utf32Line) {
  if (!getDebugging()) return;
  if (encoding == kREALTextEncodingUTF16) LogMessage(utf16Line);
  if (encoding == kREALTextEncodingUTF32) LogMessage(utf32Line);
}

}  // namespace

REALstring REALBuildUnicodeString(const void *data, int64_t length, uint32_t encoding) {
  if (!data || length < 1) return nullptr;
  try {
    return BuildChecked(data, length, encoding);
  } catch (const std::exception &e) {
    // Capturing by reference works because the raise runs inside this handler, while the exception
    // still exists.
    RaiseBuildFailure([&e] { RaiseRuntimeException(e); });
  } catch (...) {
    RaiseBuildFailure([] {
      if (getDebugging()) LogMessage("Unnamed C++ Exception.");
      RaiseException("RuntimeException", "Sorry, but there was an unnamed C++ Exception.", kREALTextEncodingASCII);
    });
  }
  return nullptr;
}

// The length is cast to 32 bits unchecked, so a direct caller must keep it within kMaxBuildLength.
REALstring REALBuildUnicodeStringUTF16(const void *data, int64_t length) {
  if (REALHostVersion() >= kHostEncodedStringBuild) return BuildAndConvertToUTF8(data, length, kREALTextEncodingUTF16);
  HostStringRef s(REALBuildString(static_cast<const char *>(data), static_cast<int32_t>(length)));
  if (!s) {
    if (getDebugging()) LogMessage("Out of memory in REALBuildUnicodeStringUTF16.");
    return nullptr;
  }
  REALSetStringEncoding(s.get(), kREALTextEncodingUTF16);
  return s.release();
}

REALstring REALBuildUnicodeStringUTF32(const uint32_t *data, int64_t length) {
  if (REALHostVersion() >= kHostUTF32StringBuild) return BuildAndConvertToUTF8(data, length, kREALTextEncodingUTF32);
  return UTF32ViaUTF16(data, length);
}

bool IsASCII(const void *bytes, uint64_t count) { return rbunicode::AllASCII(bytes, count); }

REALstring UnicodeCString2RB(const wchar_t *text) {
  static_assert(sizeof(wchar_t) == 4, "wchar_t is a UTF-32 unit here");
  if (!text) return nullptr;
  // Two units make 8 bytes. Empty text has length 0 and gives nil, just like null.
  return REALBuildUnicodeString(text, static_cast<int64_t>(UnitCount(text) * 4), kREALTextEncodingUTF32);
}

REALstring UnicodeCString2RB(const uint16_t *text) {
  if (!text) return nullptr;
  return REALBuildUnicodeString(text, static_cast<int64_t>(UnitCount(text) * 2), kREALTextEncodingUTF16);
}

uint64_t BuildFailuresRaised() { return tBuildFailuresRaised; }

REALstring CString2RB(const char *text, uint32_t encoding) {
  LogUselessEncoding(encoding, "Error: kREALTextEncodingUTF16 not useful for CString2RB!",
                     "Error: kREALTextEncodingUTF32 not useful for CString2RB!");
  if (!text) return nullptr;
  // strlen stops at the first zero byte, so the UTF-16 bytes 41 00 would count as one byte; hence
  // the log line above.
  return REALBuildUnicodeString(text, static_cast<int64_t>(strlen(text)), encoding);
}

REALstring CString2RBmax(const char *text, uint32_t encoding, int64_t maximum) {
  if (!text) return nullptr;
  // With a maximum of 3, "hello" gives 3 bytes; with 10, "hi" gives 2. Under a positive maximum
  // the text needs no terminator, since strnlen reads no further.
  const size_t length = maximum > 0 ? strnlen(text, static_cast<size_t>(maximum)) : strlen(text);
  return REALBuildUnicodeString(text, static_cast<int64_t>(length), encoding);
}

REALstring PString2RB(const unsigned char *text, uint32_t encoding) {
  LogUselessEncoding(encoding, "Error: kREALTextEncodingUTF16 not useful for PString2RB!",
                     "Error: kREALTextEncodingUTF32 not useful for PString2RB!");
  if (!text) return nullptr;
  // The first byte is the length, 0 to 255: 03 61 62 63 gives "abc". Zeros within the text are
  // kept, as nothing searches for a terminator.
  return REALBuildUnicodeString(text + 1, text[0], encoding);
}

// --- Class tests ---

bool REALObjectIsA(REALobject object, const char *className) {
  if (!object) return false;
  REALclassRef classRef = REALGetClassRef(className);
  if (!classRef) return false;
  // The class reference selects the host's overload, so this is not a recursive call.
  return REALObjectIsA(object, classRef);
}

bool IsMemoryBlock(REALobject object) { return REALObjectIsA(object, "MemoryBlock"); }

bool IsFolderItem(REALobject object) {
  if (!object) return false;
  return REALframework::FolderItemTrueItem(object) != nullptr;
}
