/*
 * Collects the fastest time of each benchmark and turns those times into one Markdown table on
 * stdout. Benchmarks and row makers are registered before the run; the makers wait in a shared
 * list and are called only once the times are in. Times are keyed by benchmark name, so a row
 * finds its numbers only if it spells the name exactly as it was registered. A row whose times are
 * missing is dropped, which lets a filtered run still print the rest.
 */
#include "Table.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace zkv_bench {
namespace {

constexpr int kRepetitions = 7;
// Applies to each repetition, so one benchmark measures for roughly 7 * 0.02 = 0.14 seconds or
// more.
constexpr double kMinSeconds = 0.02;

std::vector<RowMaker> &Rows() {
  static std::vector<RowMaker> rows;
  return rows;
}

// Keeps the fastest repetition of every benchmark and shows progress on
// stderr.
class Collector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context &) override { return true; }
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      // A case that called SkipWithError leaves no time behind, so the rows that need it disappear
      // instead of showing a false number.
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate) continue;
      // The adjusted time is per iteration in the run's own unit; dividing by the units per second
      // gives seconds. 250 in nanoseconds becomes 250 / 1e9 = 2.5e-7 s, stored below as 250 ns.
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      // The bare name, without the suffixes the library appends for minimum time, repetitions and
      // real time, so that it equals the name given to Add.
      const std::string name = run.run_name.function_name;
      auto it = times.find(name);
      const double ns = seconds * 1e9;
      if (it == times.end() || ns < it->second) times[name] = ns;
    }
    std::fputc('.', stderr);
    std::fflush(stderr);
  }
  Times times;
};

std::string Pad(const std::string &s, size_t width) {
  // Column widths count characters, not bytes.
  size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: a two-byte C3 A9 counts as
  // one character.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return s + std::string(width > chars ? width - chars : 0, ' ');
}

// Must count as Pad does, or the columns lose their alignment.
size_t Width(const std::string &s) {
  size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return chars;
}

}  // namespace

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Uses a larger unit only when it divides evenly: 65536 gives "64 KiB", but 1536 stays "1536 B".
// Benchmark names contain this text, so changing it also breaks lookups that spell it out.
std::string SizeName(size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " B";
}

void Add(const std::string &name, std::function<void(benchmark::State &)> body) {
  benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State &state) { body(state); })
      ->Unit(benchmark::kNanosecond)
      ->UseRealTime()
      ->MinTime(kMinSeconds)
      ->Repetitions(kRepetitions);
}

void AddRow(RowMaker maker) { Rows().push_back(std::move(maker)); }

void AddThroughputRow(const std::string &what, const std::string &input, const std::string &size,
                      const std::string &ours, const std::string &against, const std::string &theirs,
                      double bytes, double goal) {
  // Captures by value because the maker runs long after the arguments are gone.
  AddRow([=](const Times &t) -> std::optional<Row> {
    auto o = t.find(ours), r = t.find(theirs);
    if (o == t.end() || r == t.end()) return std::nullopt;
    // Bytes per nanosecond equal GB/s: 65536 bytes in 8192 ns give 8.00. The ratio divides their
    // time by ours, so above 1 means ours is faster.
    Row row{what, input, size, Fixed(bytes / o->second, 2) + " GB/s", against, Fixed(bytes / r->second, 2) + " GB/s",
            r->second / o->second, "", std::nullopt};
    if (goal > 0) {
      row.goal = ">= " + Fixed(goal, 2);
      row.met = row.ratio >= goal;
    }
    return row;
  });
}

void AddTimeRow(const std::string &what, const std::string &input, const std::string &size,
                const std::string &ours, const std::string &against, const std::string &theirs, double items,
                const std::string &unit, double goal) {
  AddRow([=](const Times &t) -> std::optional<Row> {
    const double scale = unit == "us" ? 1e-3 : 1.0;
    auto o = t.find(ours);
    if (o == t.end()) return std::nullopt;
    Row row{what, input, size, Fixed(o->second * scale / items, 2) + " " + unit, against, "", 0, "", std::nullopt};
    // Without a comparison the ratio stays 0 and the goal is ignored; RunAndPrint leaves both
    // cells blank.
    if (theirs.empty()) return row;
    auto r = t.find(theirs);
    if (r == t.end()) return std::nullopt;
    row.theirs = Fixed(r->second * scale / items, 2) + " " + unit;
    row.ratio = r->second / o->second;
    if (goal > 0) {
      row.goal = ">= " + Fixed(goal, 2);
      row.met = row.ratio >= goal;
    }
    return row;
  });
}

Times RunAndCollect(int argc, char **argv) {
  // Removes the flags the library knows from argv; whatever remains is reported as unknown and
  // ends the run with no times.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return {};
  Collector collector;
  std::fprintf(stderr, "Running the benchmarks (best of %d runs each)", kRepetitions);
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::fputc('\n', stderr);
  return collector.times;
}

int RunAndPrint(int argc, char **argv, const Times &measuredElsewhere) {
  Times times = RunAndCollect(argc, argv);
  // Tested before the other process's times are added, so those alone cannot make an empty run
  // look successful.
  if (times.empty()) return 1;
  // insert keeps existing entries: for a name present in both, the time from this process wins.
  times.insert(measuredElsewhere.begin(), measuredElsewhere.end());

  std::vector<std::vector<std::string>> cells = {
      {"Measure", "Input", "Size", "Ours", "Against", "Theirs", "Ratio", "Goal", "Met"}};
  int missed = 0;
  for (const RowMaker &make : Rows()) {
    std::optional<Row> row = make(times);
    if (!row) continue;
    const std::string met = !row->met ? "" : *row->met ? "yes" : "NO";
    if (row->met && !*row->met) ++missed;
    cells.push_back({row->what, row->input, row->size, row->ours, row->against, row->theirs,
                     row->theirs.empty() && row->goal.empty() ? "" : Fixed(row->ratio, 2), row->goal, met});
  }
  std::vector<size_t> widths(cells[0].size(), 0);
  for (const auto &line : cells)
    for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], Width(line[i]));
  for (size_t l = 0; l < cells.size(); ++l) {
    std::string out = "|";
    for (size_t i = 0; i < cells[l].size(); ++i) out += " " + Pad(cells[l][i], widths[i]) + " |";
    std::cout << out << "\n";
    if (l == 0) {
      out = "|";
      // Two extra dashes cover the blanks on either side of each padded cell.
      for (size_t w : widths) out += std::string(w + 2, '-') + "|";
      std::cout << out << "\n";
    }
  }
  std::cout << "\nRatio: how many times faster ours is than theirs, both measured in this run (for the "
               "single-byte view row with the ASCII state known: its 4 MiB cost over its 1 KiB cost). "
            << missed << " goal(s) missed.\n";
  return 0;
}

}  // namespace zkv_bench
