// Host strings from native text, and class tests. Four-character codes are
// rbOSType.h, printing a host string rbDebugText.h.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

// --- Host strings from native text (each result carries one reference) ---

// The most bytes one build takes.
constexpr int64_t kMaxBuildLength = 0x7FFFFFFF;

// A host string of length bytes in the encoding; nil for null data, a
// length below 1 or above kMaxBuildLength. Single-byte text that is all
// ASCII is tagged ASCII.
REALstring REALBuildUnicodeString(const void *data, int64_t length, uint32_t encoding);
// From UTF-16 in machine order; UTF-8 from host 2012.0 on, else tagged UTF-16.
REALstring REALBuildUnicodeStringUTF16(const void *data, int64_t length);
// From UTF-32 in machine order; trailing bytes short of a unit are ignored.
REALstring REALBuildUnicodeStringUTF32(const uint32_t *data, int64_t length);
// True if every byte is below 0x80.
bool IsASCII(const void *bytes, uint64_t count);
// From zero-terminated UTF-32.
REALstring UnicodeCString2RB(const wchar_t *text);
// From zero-terminated UTF-16.
REALstring UnicodeCString2RB(const uint16_t *text);
// From a zero-terminated 8-bit string.
REALstring CString2RB(const char *text, uint32_t encoding);
// How many failed builds on this thread have raised their exception so far:
// a raiser whose message could not be built compares it before and after,
// so as not to raise a second exception in the same frame.
uint64_t BuildFailuresRaised();
// At most maximum bytes (no bound for 0 or less), up to the first zero.
REALstring CString2RBmax(const char *text, uint32_t encoding, int64_t maximum);
// From a length-prefixed string.
REALstring PString2RB(const unsigned char *text, uint32_t encoding);

// --- Class tests ---

// True if the object is of the named class or a subclass.
bool REALObjectIsA(REALobject object, const char *className);
// True for a folder item (it has TrueItem).
bool IsFolderItem(REALobject object);
bool IsMemoryBlock(REALobject object);
