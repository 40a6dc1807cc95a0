// Typed array get and set per element: the direct path (element storage in
// place) against the host path (the host's per-type services).
#pragma once

#include "Table.h"

namespace zkv_bench {

// Registers the array benchmarks of one path, "direct" or "host"; the
// plug-in must be started on a host whose layout gives that path.
void AddArrayBenchmarks(const char *path);

// The rows comparing the two paths (the host path's times come from the
// child process, see RunHostPathChild).
void AddArrayRows();

// The self-test decides the path once per process: the host path is
// measured in a child process started from this program's own file with
// kHostPathFlag and the benchmark arguments given. Answers the child's times
// (none when it failed; its rows are then left out).
extern const char kHostPathFlag[];
Times RunHostPathChild(int argc, char **argv);
// The child's side: runs the host-path benchmarks and writes their times on
// stdout for RunHostPathChild.
int RunAsHostPathChild(int argc, char **argv);

}  // namespace zkv_bench
