/*
 * Points descriptors 1 and 2 at two temporary files while a function runs, then reads back as
 * lines what was added. The two files are shared by the captures of the process and are never
 * truncated here, so a capture notes where each file ends before it starts and reads from there.
 * They are opened on first use unless useCaptureDescriptors has set them before.
 */
#include "OutputCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

namespace plugin_host {
namespace {

// Closes a descriptor at the end of the scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The two files of the process (descriptors kept open for its life).
int gFiles[2] = {-1, -1};

// The duplicate keeps the file open after fclose ends the stream. A tmpfile has no lasting name,
// so it disappears with its last descriptor.
int openFile() {
  FILE *f = std::tmpfile();
  if (!f) return -1;
  int fd = fcntl(fileno(f), F_DUPFD_CLOEXEC, 0);
  std::fclose(f);
  return fd;
}

// pread leaves the file offset alone, which matters because redirected descriptors share it. A
// read error ends the loop like end of file and keeps the text so far.
std::string readFrom(int fd, off_t from) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, from)) > 0; from += n) text.append(buffer, size_t(n));
  return text;
}

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void flushAll() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

void CapturedOutput::append(const CapturedOutput &later) {
  stdoutLines.insert(stdoutLines.end(), later.stdoutLines.begin(), later.stdoutLines.end());
  stderrLines.insert(stderrLines.end(), later.stderrLines.begin(), later.stderrLines.end());
}

int captureDescriptor(int which) {
  // Any value other than 1 selects the standard error file.
  int &fd = gFiles[which == 1 ? 0 : 1];
  if (fd < 0) fd = openFile();
  return fd;
}

void useCaptureDescriptors(int stdoutFd, int stderrFd) {
  gFiles[0] = stdoutFd;
  gFiles[1] = stderrFd;
}

std::vector<std::string> capturedLinesFrom(int fd, long from) {
  return fd < 0 ? std::vector<std::string>{} : linesOf(readFrom(fd, off_t(from)));
}

CapturedOutput captureOutput(const std::function<void()> &fn) {
  int out = captureDescriptor(1), err = captureDescriptor(2);
  flushAll();
  // Saved copies close on exec: a helper process the plug-in starts must not
  // hold plugin-host's own output open.
  Descriptor savedOut(fcntl(1, F_DUPFD_CLOEXEC, 0)), savedErr(fcntl(2, F_DUPFD_CLOEXEC, 0));
  // The seek also sets where writes will land, since dup2 shares the offset: after 120 bytes of
  // earlier captures, this one writes and later reads from 120.
  off_t outStart = out >= 0 ? lseek(out, 0, SEEK_END) : -1;
  off_t errStart = err >= 0 ? lseek(err, 0, SEEK_END) : -1;
  if (outStart < 0 || errStart < 0 || savedOut.get() < 0 || savedErr.get() < 0 || dup2(out, 1) < 0) {
    fn();
    return {};
  }
  // Descriptor 1 is already redirected here, so it is put back before fn runs uncaptured.
  if (dup2(err, 2) < 0) {
    dup2(savedOut.get(), 1);
    fn();
    return {};
  }
  {
    // Restores both descriptors however fn ends.
    struct Restore {
      int out, err;
      ~Restore() {
        // Text still buffered must go out before the descriptors change back, or it would land in
        // plugin-host's own output.
        flushAll();
        dup2(out, 1);
        dup2(err, 2);
      }
    } restore{savedOut.get(), savedErr.get()};
    fn();
  }
  return CapturedOutput{linesOf(readFrom(out, outStart)), linesOf(readFrom(err, errStart))};
}

}  // namespace plugin_host
