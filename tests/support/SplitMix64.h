// splitmix64: a small, fast generator that gives the same numbers on every
// platform, for generated test and benchmark inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zkv_test {

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  uint32_t Below(uint64_t n) { return static_cast<uint32_t>(Next() % n); }
  // True with probability percent / 100.
  bool Chance(unsigned percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

}  // namespace zkv_test
