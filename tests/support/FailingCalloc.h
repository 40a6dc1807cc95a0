// A calloc that fails on request, for suites linked with -Wl,--wrap=calloc
// (zkv_test_suite(... WRAP_CALLOC)). The tests run on one thread. Direct
// malloc calls (the library's AllocateMemory) count as calloc calls.
#pragma once

namespace zkv_test {

// Makes the n-th calloc call from now fail (1 = the next); 0 disarms.
void FailCallocCall(int n);
// True while an armed failure has not been reached.
bool CallocFailurePending();

}  // namespace zkv_test
