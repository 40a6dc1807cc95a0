// The one table of a run: every benchmark records its best time, and rows
// made after the run compare cases measured in that same run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zkv_bench {

// Best wall time per iteration, in nanoseconds, by benchmark name.
using Times = std::map<std::string, double>;

// Registers a benchmark run several times; the table takes the fastest run.
void Add(const std::string &name, std::function<void(benchmark::State &)> body);

// One line of the table; ratio is how many times faster ours is than theirs
// (or, for a goal read as "at most", the measured quotient itself).
struct Row {
  std::string what;
  std::string input;
  std::string size;
  std::string ours;
  std::string against;
  std::string theirs;
  double ratio = 0;
  std::string goal;       // e.g. ">= 1.50"; empty when there is none
  std::optional<bool> met;  // unset when there is no goal
};

// Makes a row from the times of the run; nothing when a time it needs is
// missing (a filtered run).
using RowMaker = std::function<std::optional<Row>(const Times &)>;
void AddRow(RowMaker maker);

// Ready-made rows.
// Throughput in GB/s of bytes, ours against theirs; the goal is a minimum
// speed ratio (0 for none).
void AddThroughputRow(const std::string &what, const std::string &input, const std::string &size,
                      const std::string &ours, const std::string &against, const std::string &theirs,
                      double bytes, double goal);
// Time per item (unit "ns" or "us"), ours against theirs; the goal is a
// minimum speed ratio (0 for none); an empty theirs gives a row without a
// comparison.
void AddTimeRow(const std::string &what, const std::string &input, const std::string &size,
                const std::string &ours, const std::string &against, const std::string &theirs,
                double items, const std::string &unit, double goal);

// Runs every registered benchmark (the benchmark library's arguments apply)
// and answers the best times; none after an unknown argument.
Times RunAndCollect(int argc, char **argv);
// Runs every registered benchmark and prints the table on stdout, with the
// times of benchmarks run in another process of the same run added.
int RunAndPrint(int argc, char **argv, const Times &measuredElsewhere);

std::string SizeName(size_t bytes);
std::string Fixed(double value, int decimals);

}  // namespace zkv_bench
