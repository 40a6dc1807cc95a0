/*
 * Times reads and writes of typed arrays and pairs the two access paths in table rows. A process
 * can measure only one path, so the parent forks and executes its own program again with a flag;
 * that child starts the library on a host with the other array layout and prints one name and time
 * per line, which the parent reads from a pipe into a map. Benchmark names tie everything
 * together: registration, the child's output and the rows must all build them through the same
 * function.
 */
#include "ArrayBench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "REALarrayHandles.h"
#include "REALexports.h"
#include "REALplugin.h"
#include "StandinHost.h"
#include "rbArray.h"

namespace zkv_bench {

const char kHostPathFlag[] = "--zkv-array-host-path";

namespace {

const int64_t kCounts[] = {1000, 1000000};

std::string CountName(int64_t n) { return n == 1000 ? "1,000" : "1,000,000"; }

// Gives for example "array/host/Integer/get/1000". The parts must stay free of spaces, because the
// parent reads a name from the pipe only up to the first blank.
std::string Name(const char *path, const char *type, const char *op, int64_t n) {
  return std::string("array/") + path + "/" + type + "/" + op + "/" + std::to_string(n);
}

// The path the self-test chose must be the one this process measures.
bool OnPath(benchmark::State &state, void *base, bool direct) {
  if ((base != nullptr) == direct) return true;
  state.SkipWithError(direct ? "direct access is off" : "direct access is on");
  return false;
}

// Each iteration touches every element once.
template <typename H, typename V>
void Numbers(benchmark::State &state, H (*create)(int64_t), int64_t n, bool direct, bool set) {
  // The create call takes the upper bound, not the count: 1000 elements means bound 999.
  H a = create(n - 1);
  if (!a) return state.SkipWithError("no array");
  if (OnPath(state, GetArrayBasePointer(a), direct)) {
    for (auto _ : state) {
      for (int64_t i = 0; i < n; ++i) {
        if (set) {
          REALSetArrayValue(a, i, static_cast<V>(i));
        } else {
          V v = 0;
          REALGetArrayValue(a, i, &v);
          benchmark::DoNotOptimize(v);
        }
      }
      benchmark::ClobberMemory();
    }
  }
  // Also reached after a path mismatch, so the array is released either way.
  REALUnlockObject(AsObject(AsArray(a)));
}

void Integers(benchmark::State &state, int64_t n, bool direct, bool set) {
  Numbers<REALarrayInteger, int64_t>(state, REALCreateArrayInteger, n, direct, set);
}

void Doubles(benchmark::State &state, int64_t n, bool direct, bool set) {
  Numbers<REALarrayDouble, double>(state, REALCreateArrayDouble, n, direct, set);
}

// Strings: a get hands out a reference the caller gives back; a set stores
// one of two strings in turn, so that every set lets an old one go.
void Strings(benchmark::State &state, int64_t n, bool direct, bool set) {
  REALarrayString a = REALCreateArrayString(n - 1);
  if (!a) return state.SkipWithError("no array");
  standin::Host &host = standin::Host::instance();
  REALstring values[2] = {host.makeString("first", kREALTextEncodingUTF8),
                          host.makeString("second", kREALTextEncodingUTF8)};
  // Filled before timing, so that a get finds a string and the very first timed set already
  // replaces one.
  for (int64_t i = 0; i < n; ++i) REALSetArrayValue(a, i, values[i & 1]);
  if (OnPath(state, GetArrayBasePointer(a), direct)) {
    int64_t round = 0;
    for (auto _ : state) {
      ++round;
      for (int64_t i = 0; i < n; ++i) {
        if (set) {
          // The round shifts the choice: element 0 starts as "first", becomes "second" in round 1
          // and "first" again in round 2.
          REALSetArrayValue(a, i, values[(i + round) & 1]);
        } else {
          REALstring v = nullptr;
          REALGetArrayValue(a, i, &v);
          benchmark::DoNotOptimize(v);
          if (v) REALUnlockString(v);
        }
      }
      benchmark::ClobberMemory();
    }
  }
  REALUnlockObject(AsObject(AsArray(a)));
  REALUnlockString(values[0]);
  REALUnlockString(values[1]);
}

// The bounds check's one host call, which every get and set makes on either
// path: the floor under the direct path's time.
void UpperBounds(benchmark::State &state, int64_t n) {
  REALarrayInteger a = REALCreateArrayInteger(n - 1);
  if (!a) return state.SkipWithError("no array");
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(REALGetArrayUBound(a));
  }
  REALUnlockObject(AsObject(AsArray(a)));
}

struct Kind {
  const char *type;
  void (*body)(benchmark::State &, int64_t, bool, bool);
};
const Kind kKinds[] = {{"Integer", Integers}, {"Double", Doubles}, {"String", Strings}};

}  // namespace

void AddArrayBenchmarks(const char *path) {
  const bool direct = std::strcmp(path, "direct") == 0;
  for (const Kind &kind : kKinds) {
    for (int64_t n : kCounts) {
      for (bool set : {false, true}) {
        // Captured by value, since the body runs long after these loop variables are gone.
        Add(Name(path, kind.type, set ? "set" : "get", n),
            [body = kind.body, n, direct, set](benchmark::State &s) { body(s, n, direct, set); });
      }
    }
  }
  if (direct) Add(Name("ubound", "Integer", "get", 1000), [](benchmark::State &s) { UpperBounds(s, 1000); });
}

void AddArrayRows() {
  for (const Kind &kind : kKinds) {
    for (const char *op : {"get", "set"}) {
      for (int64_t n : kCounts) {
        // One iteration covers n elements, so n is the divisor: 5000 ns for 1000 elements reads as
        // 5 ns.
        AddTimeRow(std::string("Array ") + op + ", per element, direct path", kind.type, CountName(n),
                   Name("direct", kind.type, op, n), "host path", Name("host", kind.type, op, n),
                   static_cast<double>(n), "ns", 2.0);
      }
    }
  }
  AddTimeRow("Array bounds check's host call (REALGetArrayUBound)", "Integer", "1,000",
             Name("ubound", "Integer", "get", 1000), "", "", 1000, "ns", 0);
}

Times RunHostPathChild(int argc, char **argv) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    // The flag goes in as argument 1, where main looks for it, ahead of the caller's own
    // arguments.
    std::vector<char *> args = {argv[0], const_cast<char *>(kHostPathFlag)};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv("/proc/self/exe", args.data());
    // Reached only if execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and the nonzero status makes the parent drop the result.
    _exit(127);
  }
  // While the parent held this write end open, its read loop would never see end of file.
  close(fds[1]);
  Times times;
  if (FILE *in = fdopen(fds[0], "r")) {
    char name[256];
    double ns = 0;
    while (std::fscanf(in, "%255s %lf", name, &ns) == 2) times[name] = ns;
    std::fclose(in);
  } else {
    close(fds[0]);
  }
  int status = 0;
  // Waiting comes after reading to the end: a child blocked on a full pipe could not exit.
  waitpid(pid, &status, 0);
  // Times already read are discarded too, so a child that died halfway leaves no partial set.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return times;
}

int RunAsHostPathChild(int argc, char **argv) {
  standin::HostConfig config;
  // Has to be set before REALPluginMain runs, as the path is decided once per process.
  config.otherArrayLayout = true;
  standin::Host::instance().reset(config);
  REALPluginMain(&standin::Host::resolve);
  AddArrayBenchmarks("host");
  const Times times = RunAndCollect(argc, argv);
  // Must match the "%255s %lf" pattern in RunHostPathChild.
  for (const auto &[name, ns] : times) std::printf("%s %.6f\n", name.c_str(), ns);
  return 0;
}

}  // namespace zkv_bench
