// Stream openers on a path string or a folder item.
#include "rbFileStream.h"

#include <cerrno>

#include "rbDebug.h"
#include "rbPath.h"

namespace {

// Full buffering with a buffer the system library allocates; a block of our
// own could never be freed, as the caller closes the stream with fclose.
// (glibc takes the mode only: its buffer has the file's block size.)
void SetStreamBuffer(FILE *stream, int64_t bufferSize) {
  if (bufferSize < 0) return;
  const int64_t bytes = bufferSize == 0 ? kDefaultStreamBufferSize : bufferSize;
  setvbuf(stream, nullptr, _IOFBF, static_cast<size_t>(bytes));
}

template <typename Source>
FILE *OpenStream(Source source, const char *mode, int64_t bufferSize, const char *nilTrace) {
  if (!source) {
    if (getDebugging()) LogMessage(nilTrace);
    return nullptr;
  }
  FILE *stream = nullptr;
  int openError = 0;
  {
    rbPath path(source);
    const char *native = path.GetUnixPath();
    if (!native) return nullptr;
    stream = fopen64(native, mode);
    openError = errno;
  }
  if (stream) SetStreamBuffer(stream, bufferSize);
  if (getDebugging()) LogMessage("result", static_cast<void *>(stream));
  // The caller reads why the open failed; releasing and logging keep it.
  if (!stream) errno = openError;
  return stream;
}

constexpr const char *kNilItem = "folderitem is nil";
constexpr const char *kNilPath = "Path is nil";

}  // namespace

FILE *OpenCFILEread(REALfolderItem item, int64_t bufferSize) { return OpenStream(item, "rb", bufferSize, kNilItem); }
FILE *OpenCFILEread(REALstring path, int64_t bufferSize) { return OpenStream(path, "rb", bufferSize, kNilPath); }
FILE *OpenCFILEwrite(REALfolderItem item, int64_t bufferSize) { return OpenStream(item, "wb", bufferSize, kNilItem); }
FILE *OpenCFILEwrite(REALstring path, int64_t bufferSize) { return OpenStream(path, "wb", bufferSize, kNilPath); }
FILE *OpenCFILEappend(REALfolderItem item, int64_t bufferSize) { return OpenStream(item, "ab", bufferSize, kNilItem); }
FILE *OpenCFILEappend(REALstring path, int64_t bufferSize) { return OpenStream(path, "ab", bufferSize, kNilPath); }
