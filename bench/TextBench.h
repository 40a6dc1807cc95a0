// Text views against the converters a user would pick instead.
#pragma once

namespace zkv_bench {

// Registers the text benchmarks and their rows; the plug-in must be started.
void AddTextBenchmarks();

}  // namespace zkv_bench
