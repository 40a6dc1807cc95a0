// Native file paths: zero-terminated copies of a path string's or a folder
// item's path in UTF-8, UTF-16 or UTF-32 that native code may keep after the
// host objects are gone, and the folder item's path as a host string. A copy
// is released with FreeMemoryNow. The path object is rbPath.h, the stream
// openers on these paths rbFileStream.h.
// A path holding a zero unit gives null: every C call would stop at it and
// name another file than the one the caller's code checked. So does a UTF-16
// or UTF-32 copy of a path that is not valid in its encoding: the decoder
// stops at the first bad sequence, and the units before it name another
// file. The UTF-8 copy keeps the bytes as they are.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

// --- Path copies (null for nil, an unusable path or no memory) ---
char *UnixFilePathUTF8(REALstring path);
char *UnixFilePathUTF8(REALfolderItem item);
uint16_t *UnixFilePathUTF16(REALstring path);
uint16_t *UnixFilePathUTF16(REALfolderItem item);
wchar_t *UnixFilePathUTF32(REALstring path);
wchar_t *UnixFilePathUTF32(REALfolderItem item);
// wchar_t is a 32-bit UTF-32 unit in this build: the same as UTF-32.
wchar_t *UnixFilePathWChar(REALstring path);
wchar_t *UnixFilePathWChar(REALfolderItem item);

// --- A folder item's path as a host string (a new reference, nil for nil) ---

// Through the host's REALpathFromFolderItem.
REALstring MyREALpathFromFolderItem(REALfolderItem item);
// The same text read from the item's "NativePath" property; also nil when
// the host cannot read it.
REALstring myREALpathFromFolderItem(REALfolderItem item);
