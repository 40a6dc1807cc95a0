// Start-up: loading the shared library and its whole registration sequence.
#pragma once

namespace zkv_bench {

// Registers the start-up benchmarks and their rows. They reset the stand-in
// host, so they must be registered after every other benchmark.
void AddStartupBenchmarks(const char *library);

}  // namespace zkv_bench
