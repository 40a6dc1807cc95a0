// A record allocated to exactly the bytes its stamp has, with an
// inaccessible page right after it: a read past its end faults at once
// (natively, under ASan and under qemu alike).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace host_test {

class GuardedBytes {
 public:
  explicit GuardedBytes(size_t bytes) : bytes_(bytes) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    span_ = (bytes + page_ - 1) / page_ * page_ + page_;
    void *base = mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<char *>(base);
    if (mprotect(base_ + span_ - page_, page_, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
    start_ = base_ + span_ - page_ - bytes;
  }
  ~GuardedBytes() { munmap(base_, span_); }
  GuardedBytes(const GuardedBytes &) = delete;
  GuardedBytes &operator=(const GuardedBytes &) = delete;

  char *data() const { return start_; }
  size_t size() const { return bytes_; }

 private:
  size_t bytes_ = 0, page_ = 0, span_ = 0;
  char *base_ = nullptr;
  char *start_ = nullptr;
};

// The first bytes of a full record, copied into storage of the stamped
// size: what a plug-in compiled for that version registers. The guarded
// storage lives as long as the host may read the record.
template <typename R>
class GuardedRecord {
 public:
  GuardedRecord(const R &full, size_t stampedBytes) : storage_(stampedBytes) {
    std::memcpy(storage_.data(), &full, stampedBytes < sizeof(R) ? stampedBytes : sizeof(R));
  }
  // Only the bytes up to size() may be touched through this pointer.
  R *get() const { return reinterpret_cast<R *>(storage_.data()); }

 private:
  GuardedBytes storage_;
};

}  // namespace host_test
