#include "rbUtil.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "mymemory.h"
#include "rbDebug.h"
#include "rbExceptionCommon.h"
#include "rbMemoryBlock.h"
#include "rbText.h"

namespace {

constexpr double kHostWithEncodedBuild = 2012.0;  // REALBuildStringWithEncoding, UTF-16 by the host
constexpr double kHostWithUTF32 = 2013.0;

bool IsSingleByteEncoding(uint32_t encoding) {
  return encoding == kREALTextEncodingMacRoman || encoding == kREALTextEncodingLatin1 ||
         encoding == kREALTextEncodingWindows || encoding == kREALTextEncodingUnknown;
}

REALstring BuildTagged(const void *data, int64_t length, uint32_t encoding) {
  const char *bytes = static_cast<const char *>(data);
  const int32_t count = static_cast<int32_t>(length);
  if (REALHostVersion() >= kHostWithEncodedBuild) return REALBuildStringWithEncoding(bytes, count, encoding);
  REALstring s = REALBuildString(bytes, count);
  if (s) REALSetStringEncoding(s, encoding);
  return s;
}

REALstring BuildChecked(const void *data, int64_t length, uint32_t encoding) {
  if (length > kMaxBuildLength) {
    if (getDebugging()) LogMessage("Count too big for REALBuildUnicodeString.");
    return nullptr;
  }
  switch (encoding) {
    case kREALTextEncodingUTF16: return REALBuildUnicodeStringUTF16(data, length);
    case kREALTextEncodingUTF32: return REALBuildUnicodeStringUTF32(static_cast<const uint32_t *>(data), length);
    case kREALTextEncodingASCII:
    case kREALTextEncodingUTF8: break;
    default:
      if (IsSingleByteEncoding(encoding)) {
        if (IsASCII(data, static_cast<uint64_t>(length))) encoding = kREALTextEncodingASCII;
      } else if (getDebugging()) {
        LogMessage("Unknown encoding in REALBuildUnicodeString", encoding);
      }
  }
  return BuildTagged(data, length, encoding);
}

// Builds from UTF-16 units made of UTF-32 input (hosts before 2013.0).
REALstring UTF32ViaUTF16(const uint32_t *data, int64_t length) {
  const uint64_t points = static_cast<uint64_t>(length) / 4;
  const uint64_t capacity = 2 * points + 1;  // two units per code point and the terminator
  uint16_t local[400];
  uint16_t *units = local;
  if (capacity > sizeof local / sizeof local[0]) {
    units = static_cast<uint16_t *>(AllocateClearMemory(static_cast<int64_t>(capacity * sizeof(uint16_t))));
    if (!units) {
      if (getDebugging()) LogMessage("Out of memory in REALBuildUnicodeStringUTF32.");
      return nullptr;
    }
  }
  fmFreeMemoryLater release(units == local ? nullptr : units);
  const unsigned char *source = reinterpret_cast<const unsigned char *>(data);
  uint64_t written = 0;
  for (uint64_t i = 0; i < points; ++i) {
    uint32_t c;
    memcpy(&c, source + 4 * i, sizeof c);  // the input need not be aligned
    if (c <= 0xFFFF) {
      if (c < 0xD800 || c > 0xDFFF) units[written++] = static_cast<uint16_t>(c);
    } else if (c <= 0x10FFFF) {
      const uint32_t d = c - 0x10000;
      units[written++] = static_cast<uint16_t>(0xD800 + (d >> 10));
      units[written++] = static_cast<uint16_t>(0xDC00 + (d & 0x3FF));
    } else {
      units[written++] = 0xFFFD;
    }
  }
  units[written] = 0;
  return REALBuildUnicodeStringUTF16(units, static_cast<int64_t>(2 * written));
}

// Builds on the host, then converts the host's string to UTF-8.
REALstring BuildAndConvertToUTF8(const void *data, int64_t length, uint32_t encoding) {
  HostStringRef built(REALBuildStringWithEncoding(static_cast<const char *>(data), static_cast<int32_t>(length),
                                                  encoding));
  return REALConvertString(built.get(), kREALTextEncodingUTF8);
}

template <typename Unit>
size_t UnitCount(const Unit *text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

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
    RaiseRuntimeException(e);
  } catch (...) {
    if (getDebugging()) LogMessage("Unnamed C++ Exception.");
    RaiseException("RuntimeException", "Sorry, but there was an unnamed C++ Exception.", kREALTextEncodingASCII);
  }
  return nullptr;
}

REALstring REALBuildUnicodeStringUTF16(const void *data, int64_t length) {
  if (REALHostVersion() >= kHostWithEncodedBuild) return BuildAndConvertToUTF8(data, length, kREALTextEncodingUTF16);
  REALstring s = REALBuildString(static_cast<const char *>(data), static_cast<int32_t>(length));
  if (!s) {
    if (getDebugging()) LogMessage("Out of memory in REALBuildUnicodeStringUTF16.");
    return nullptr;
  }
  REALSetStringEncoding(s, kREALTextEncodingUTF16);
  return s;
}

REALstring REALBuildUnicodeStringUTF32(const uint32_t *data, int64_t length) {
  if (REALHostVersion() >= kHostWithUTF32) return BuildAndConvertToUTF8(data, length, kREALTextEncodingUTF32);
  return UTF32ViaUTF16(data, length);
}

bool IsASCII(const void *bytes, uint64_t count) {
  if (!bytes) return true;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  const unsigned char *p = static_cast<const unsigned char *>(bytes);
  while (count >= 32) {
    uint64_t w[4];
    memcpy(w, p, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) & kHighBits) return false;
    p += 32;
    count -= 32;
  }
  while (count >= 8) {
    uint64_t w;
    memcpy(&w, p, sizeof w);
    if (w & kHighBits) return false;
    p += 8;
    count -= 8;
  }
  for (; count > 0; --count, ++p) {
    if (*p & 0x80) return false;
  }
  return true;
}

REALstring UnicodeCString2RB(const wchar_t *text) {
  static_assert(sizeof(wchar_t) == 4, "wchar_t is a UTF-32 unit here");
  if (!text) return nullptr;
  return REALBuildUnicodeString(text, static_cast<int64_t>(UnitCount(text) * 4), kREALTextEncodingUTF32);
}

REALstring UnicodeCString2RB(const uint16_t *text) {
  if (!text) return nullptr;
  return REALBuildUnicodeString(text, static_cast<int64_t>(UnitCount(text) * 2), kREALTextEncodingUTF16);
}

REALstring CString2RB(const char *text, uint32_t encoding) {
  LogUselessEncoding(encoding, "Error: kREALTextEncodingUTF16 not useful for CString2RB!",
                     "Error: kREALTextEncodingUTF32 not useful for CString2RB!");
  if (!text) return nullptr;
  return REALBuildUnicodeString(text, static_cast<int64_t>(strlen(text)), encoding);
}

REALstring CString2RBmax(const char *text, uint32_t encoding, int64_t maximum) {
  if (!text) return nullptr;
  const size_t length = maximum > 0 ? strnlen(text, static_cast<size_t>(maximum)) : strlen(text);
  return REALBuildUnicodeString(text, static_cast<int64_t>(length), encoding);
}

REALstring PString2RB(const unsigned char *text, uint32_t encoding) {
  LogUselessEncoding(encoding, "Error: kREALTextEncodingUTF16 not useful for PString2RB!",
                     "Error: kREALTextEncodingUTF32 not useful for PString2RB!");
  if (!text) return nullptr;
  return REALBuildUnicodeString(text + 1, text[0], encoding);
}

// --- Four-character codes, memory blocks, printing, class tests ---

REALstring REALBuildOSTypeString(uint32_t code) {
  const char bytes[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                         static_cast<char>(code)};
  const uint32_t encoding = (code & 0x80808080u) ? kREALTextEncodingMacRoman : kREALTextEncodingASCII;
  return REALBuildUnicodeString(bytes, 4, encoding);
}

uint32_t REALstringToOSType(REALstring s) {
  rbText text(s);
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.GetMacRoman());
  const int64_t length = text.LengthMacRoman();
  uint32_t code = 0x20202020;
  for (int i = 0; i < 4 && i < length; ++i) {
    const int shift = 24 - 8 * i;
    code = (code & ~(0xFFu << shift)) | (uint32_t{bytes[i]} << shift);
  }
  return code;
}

namespace {

void RaiseMemoryblockFailure(int64_t size) {
  char message[200];
  snprintf(message, sizeof message, "Failed to allocate a memoryblock with %lld bytes in size.",
           static_cast<long long>(size));
  RaiseOutOfMemoryException(message);
}

}  // namespace

REALmemoryBlock REALBuildMemoryblock(const void *data, int64_t size) {
  if (!data || size < 1) return nullptr;
  try {
    HostObjectRef block(MyREALNewMemoryBlock(size));
    if (block) {
      void *bytes = MyREALMemoryBlockGetPtr(static_cast<REALmemoryBlock>(block.get()));
      if (bytes) {
        memcpy(bytes, data, static_cast<size_t>(size));
        return static_cast<REALmemoryBlock>(block.release());
      }
      block.reset();  // a block without bytes goes back before the failure is told
    }
    if (getDebugging()) LogMessage("Error: Failed to allocate memoryblock", static_cast<long long>(size));
    RaiseMemoryblockFailure(size);
  } catch (const std::bad_alloc &e) {
    if (getDebugging()) LogMessage("Got C++ exception in REALBuildMemoryblock: ", e.what());
    RaiseMemoryblockFailure(size);
  }
  return nullptr;
}

void DebugLog(REALstring s) {
  rbText text(s);
  fprintf(stderr, "%s\n", LogText(text.GetUTF8()));
  fflush(stderr);
}

bool REALObjectIsA(REALobject object, const char *className) {
  if (!object) return false;
  REALclassRef classRef = REALGetClassRef(className);
  if (!classRef) return false;
  return REALObjectIsA(object, classRef);
}

bool IsMemoryBlock(REALobject object) { return REALObjectIsA(object, "MemoryBlock"); }

bool IsFolderItem(REALobject object) {
  if (!object) return false;
  return REALLoadObjectMethod(object, "TrueItem(Index as integer) as FolderItem") != nullptr;
}
