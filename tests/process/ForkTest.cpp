// A forked child returns to its parent, also after it loaded the built
// library and started it in the stand-in host. With two glibc builds in one
// process (qemu with the cross sysroot as prefix), the child spun forever.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "RuntimeMaps.h"
#include "StandinHost.h"

namespace {

// What the child that starts the library exits with.
enum ChildStatus : int {
  kStarted = 0,  // expected record version, no host violation, one runtime
  kNotLoaded = 10,
  kNoEntry = 11,
  kWrongRecordVersion = 12,
  kHostViolation = 13,
  kThrew = 14,
  kMixedRuntime = 15,
};

// What a host of the default version (2023.05) must be told.
constexpr int32_t kExpectedRecordVersion = 13;

// Far more than a start-up under qemu takes.
constexpr std::chrono::seconds kDeadline{30};

using PluginMain = void (*)(void *(*)(const char *));

int StartLibrary() {
  try {
    void *library = dlopen(ZKV_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) return kNotLoaded;
    void *entry = dlsym(library, "REALPluginMain");
    if (!entry) return kNoEntry;
    standin::Host &host = standin::Host::instance();
    host.reset(standin::HostConfig());
    reinterpret_cast<PluginMain>(entry)(&standin::Host::resolve);
    int32_t record = 0;
    for (const standin::Registration &r : host.registrations())
      if (r.what == standin::Registration::What::PluginVersion) record = r.versionReceived;
    if (record != kExpectedRecordVersion) return kWrongRecordVersion;
    if (!host.violations().empty()) return kHostViolation;
    std::vector<std::string> required = {zkv_test::kLoader, "libc.so.6"};
    if (!zkv_test::RuntimeProblems(zkv_test::MappedRuntimeFiles(), required).empty()) return kMixedRuntime;
    return kStarted;
  } catch (...) {
    return kThrew;
  }
}

// Runs body in a forked child that exits with its answer; the child's wait
// status, or nothing when it did not end before the deadline (it is killed).
std::optional<int> RunChild(const std::function<int()> &body) {
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child == 0) _exit(body());
  if (child < 0) return std::nullopt;
  auto give_up = std::chrono::steady_clock::now() + kDeadline;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

TEST(ForkTest, ChildExitStatusReachesParent) {
  std::optional<int> status = RunChild([] { return 3; });
  ASSERT_TRUE(status.has_value()) << "the child did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 3);
}

TEST(ForkTest, ChildStartsBuiltLibraryInHost) {
  std::optional<int> status = RunChild(StartLibrary);
  ASSERT_TRUE(status.has_value()) << "the child did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
  EXPECT_EQ(WEXITSTATUS(*status), kStarted)
      << "10 not loaded, 11 no REALPluginMain, 12 wrong record version, 13 host violation, 14 threw, 15 mixed runtime";
}

}  // namespace
