// stdio streams opened on a path string's or a folder item's native path
// (rbcfileutil.h), closed by the caller with fclose.
#pragma once

#include <cstdint>
#include <cstdio>

#include "rb_plugin.h"

// The stream buffer size asked for with a buffer size of 0.
constexpr int64_t kDefaultStreamBufferSize = 0x100000;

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
