// Shared by the fuzz targets: a reader that takes values from the input, the
// check that stops a run on a wrong answer, and a guard that silences the
// library's log lines while one input runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zkv_fuzz {

// A wrong answer is a crash to the fuzzer: it keeps the input.
#define ZKV_FUZZ_CHECK(condition, ...)                                               \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(::zkv_fuzz::Reports(), "fuzz check failed: %s (%s:%d): ", #condition, \
                   __FILE__, __LINE__);                                              \
      std::fprintf(::zkv_fuzz::Reports(), __VA_ARGS__);                              \
      std::fprintf(::zkv_fuzz::Reports(), "\n");                                     \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)

// Where check failures go: the stderr of the process start, even while the
// library's lines are silenced.
inline FILE *gReports = stderr;  // set before main, before any silencing
inline FILE *Reports() { return gReports; }

// Points stderr (the library's log stream) at /dev/null while alive.
class SilencedLog {
 public:
  SilencedLog() {
    static FILE *sink = std::fopen("/dev/null", "w");
    saved_ = stderr;
    if (sink) stderr = sink;
  }
  ~SilencedLog() { stderr = saved_; }
  SilencedLog(const SilencedLog &) = delete;
  SilencedLog &operator=(const SilencedLog &) = delete;

 private:
  FILE *saved_;
};

// Takes values from the front of the input; an exhausted input gives zeros.
class Input {
 public:
  Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  size_t left() const { return size_ - used_; }
  uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  // Up to max bytes, the length taken from the input.
  std::string Text(size_t max) {
    size_t n = Byte();
    if (n == 255) n = static_cast<size_t>(Byte()) << 8 | Byte();  // long texts too
    n = n < max ? n : max;
    n = n < left() ? n : left();
    std::string s(reinterpret_cast<const char *>(data_ + used_), n);
    used_ += n;
    return s;
  }
  // Whatever is left.
  std::vector<uint8_t> Rest() {
    std::vector<uint8_t> rest(data_ + used_, data_ + size_);
    used_ = size_;
    return rest;
  }

 private:
  const uint8_t *data_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace zkv_fuzz
