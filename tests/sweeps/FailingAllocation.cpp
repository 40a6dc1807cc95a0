/*
 * Calls to the allocator land in the wrapper here, which either answers null or passes the size on
 * to the real one. FailAllocation arms it and zeroes both counts; they stay readable after
 * StopFailingAllocations, until the next arming.
 */
#include "FailingAllocation.h"

#include <atomic>

// The allocator's mangled name: AllocateClearMemory(int64_t).
extern "C" void *__real__Z19AllocateClearMemoryl(int64_t size);

namespace {
// Relaxed atomics: the sweeps run on one thread, but the library may not.
std::atomic<int64_t> gNth{0};
std::atomic<bool> gFromNth{false};
std::atomic<int64_t> gCalls{0};
std::atomic<int64_t> gFailed{0};
}  // namespace

extern "C" void *__wrap__Z19AllocateClearMemoryl(int64_t size) {
  const int64_t nth = gNth.load(std::memory_order_relaxed);
  if (nth > 0) {
    // fetch_add gives the old count, so the first call after arming is 1. With nth 3, Once fails
    // call 3 alone, FromNth fails 3, 4 and on.
    const int64_t call = gCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    if (call == nth || (call > nth && gFromNth.load(std::memory_order_relaxed))) {
      gFailed.fetch_add(1, std::memory_order_relaxed);
      return nullptr;
    }
  }
  return __real__Z19AllocateClearMemoryl(size);
}

namespace sweeps {

// An nth beyond the run's last call fails nothing and just counts.
void FailAllocation(int64_t nth, AllocationFailure how) {
  gCalls.store(0, std::memory_order_relaxed);
  gFailed.store(0, std::memory_order_relaxed);
  gFromNth.store(how == AllocationFailure::FromNth, std::memory_order_relaxed);
  gNth.store(nth, std::memory_order_relaxed);
}

// With gNth at 0 the wrapper skips counting too.
void StopFailingAllocations() { gNth.store(0, std::memory_order_relaxed); }
int64_t AllocationCalls() { return gCalls.load(std::memory_order_relaxed); }
int64_t FailedAllocations() { return gFailed.load(std::memory_order_relaxed); }

}  // namespace sweeps
