#include "FailingCalloc.h"

#include <cstdlib>

namespace {
// Which calloc call from now on fails (1 = the next); 0 = none.
int gFailingCall = 0;
}  // namespace

extern "C" void *__real_calloc(size_t count, size_t size);
extern "C" void *__wrap_calloc(size_t count, size_t size) {
  if (gFailingCall > 0 && --gFailingCall == 0) return nullptr;
  return __real_calloc(count, size);
}

// The library's uncleared blocks (AllocateMemory) count as calls too.
extern "C" void *__real_malloc(size_t size);
extern "C" void *__wrap_malloc(size_t size) {
  if (gFailingCall > 0 && --gFailingCall == 0) return nullptr;
  return __real_malloc(size);
}

namespace zkv_test {

void FailCallocCall(int n) { gFailingCall = n; }
bool CallocFailurePending() { return gFailingCall > 0; }

}  // namespace zkv_test
