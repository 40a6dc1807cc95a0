// Cooperative yielding: yields to the host once an interval has passed.
#pragma once

#include <cstdint>

// Embedded in instance data; interval is exposed to the host directly.
struct YieldData {
  // Above 0: ticks between yields; 0 or less: its negation in milliseconds.
  int64_t interval = 0;
  // The tick or millisecond count right after the last yield.
  int64_t last = 0;

  // Stores the interval and forgets the last yield.
  void Set(int64_t newInterval);
  // Yields through REALYieldToRB if the interval has passed.
  void DoYield();
};
