#include "rbthread.h"

#include "rb_plugin.h"
#include "rbclassutil_time.h"

namespace {

// |a - b| without overflow; a clock that went backwards counts as time passed.
uint64_t Distance(int64_t a, int64_t b) {
  const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
  return a >= b ? ua - ub : ub - ua;
}

int64_t Milliseconds() { return static_cast<int64_t>(GetTickCount()); }

}  // namespace

void YieldData::Set(int64_t newInterval) {
  interval = newInterval;
  last = 0;
}

void YieldData::DoYield() {
  if (interval > 0) {
    if (Distance(TickCount(), last) < static_cast<uint64_t>(interval)) return;
    REALYieldToRB();
    last = TickCount();
  } else {
    // Negation through unsigned: INT64_MIN must not overflow.
    if (Distance(Milliseconds(), last) < 0 - static_cast<uint64_t>(interval)) return;
    REALYieldToRB();
    last = Milliseconds();
  }
}
