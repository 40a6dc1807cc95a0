// Native file paths and file streams: zero-terminated copies of a path
// string's or a folder item's path in UTF-8, UTF-16 or UTF-32 that native
// code may keep after the host objects are gone, and stdio streams opened on
// them. A copy is released with FreeMemoryNow, a stream closed with fclose.
// A path holding a zero unit gives null: every C call would stop at it and
// name another file than the one the caller's code checked. So does a UTF-16
// or UTF-32 copy of a path that is not valid in its encoding: the decoder
// stops at the first bad sequence, and the units before it name another
// file. The UTF-8 copy keeps the bytes as they are.
#pragma once

#include <cstdint>
#include <cstdio>

#include "REALplugin.h"

// The stream buffer size asked for with a buffer size of 0.
constexpr int64_t kDefaultStreamBufferSize = 0x100000;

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

// --- Streams: "rb", "wb" (created or truncated) and "ab" ---
// bufferSize 0: setvbuf(stream, NULL, _IOFBF, kDefaultStreamBufferSize);
// above 0: the same with that size; below 0: no setvbuf, the default
// buffering. The buffer is always the C library's, so that fclose frees
// everything. glibc does not use the size: given no buffer, setvbuf only
// selects full buffering and allocates the stream's buffer at once, of the
// file's preferred block size (st_blksize, 4096 bytes on the usual file
// systems), whatever size was asked for. Null when the path is unusable or
// the file cannot be opened (errno as fopen64 left it).
FILE *OpenCFILEread(REALfolderItem item, int64_t bufferSize);
FILE *OpenCFILEread(REALstring path, int64_t bufferSize);
FILE *OpenCFILEwrite(REALfolderItem item, int64_t bufferSize);
FILE *OpenCFILEwrite(REALstring path, int64_t bufferSize);
FILE *OpenCFILEappend(REALfolderItem item, int64_t bufferSize);
FILE *OpenCFILEappend(REALstring path, int64_t bufferSize);
