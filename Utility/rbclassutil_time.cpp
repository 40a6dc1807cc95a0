#include "rbclassutil_time.h"

#include <time.h>

double LinuxGetTime() {
  struct timespec now = {};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_nsec) / 1000000000.0 + static_cast<double>(now.tv_sec);
}

uint32_t TickCount() {
  const double ticks = LinuxGetTime() * 60.0;
  // Through 64 bits so that a reading past 32 bits wraps instead of being
  // an out-of-range conversion.
  if (!(ticks >= 0.0 && ticks < 18446744073709551616.0)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

double GetTickCount() { return LinuxGetTime() * 1000.0; }
