/*
 * Swaps descriptor 2 for a fresh temporary file around one call, then reads that file back as
 * lines; File and Descriptor close the file and the saved descriptor when the scope ends.
 */
#include "StderrCapture.h"

#include <unistd.h>

#include <cstdio>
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

// Closes a stdio file at the end of the scope.
class File {
 public:
  explicit File(FILE *f) : f_(f) {}
  ~File() {
    if (f_) std::fclose(f_);
  }
  File(const File &) = delete;
  File &operator=(const File &) = delete;
  FILE *get() const { return f_; }

 private:
  FILE *f_;
};

std::vector<std::string> readLines(FILE *f) {
  std::string text;
  // Descriptor 2 shared this file's offset, which stands at the end of what was written.
  std::rewind(f);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> captureStderr(const std::function<void()> &fn) {
  File temp(std::tmpfile());
  std::fflush(stderr);
  Descriptor saved(dup(2));
  if (!temp.get() || saved.get() < 0 || dup2(fileno(temp.get()), 2) < 0) {
    fn();
    return {};
  }
  fn();
  // Flushed while descriptor 2 still points at the file, and restored before reading, because
  // readLines moves the shared offset.
  std::fflush(stderr);
  dup2(saved.get(), 2);
  return readLines(temp.get());
}

}  // namespace plugin_host
