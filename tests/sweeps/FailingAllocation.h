// Fails calls of the library's allocator, AllocateClearMemory, on request
// (the sweeps binary links it with -Wl,--wrap). Counts every call from
// arming on, so a sweep knows when a run got past the last allocation.
#pragma once

#include <cstdint>

namespace sweeps {

enum class AllocationFailure {
  Once,     // only the nth call from arming fails
  FromNth,  // the nth call and every later one fail
};

void FailAllocation(int64_t nth, AllocationFailure how);
void StopFailingAllocations();
// Calls since arming, and how many of them were made to fail.
int64_t AllocationCalls();
int64_t FailedAllocations();

}  // namespace sweeps
