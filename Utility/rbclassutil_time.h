// The clock behind cooperative yielding.
#pragma once

#include <cstdint>

// Seconds of the monotonic clock (the real-time clock if that fails).
double LinuxGetTime();
// Ticks of 1/60 second, wrapping modulo 2^32.
uint32_t TickCount();
// Milliseconds, fraction kept.
double GetTickCount();
