#include "StartupBench.h"

#include <dlfcn.h>

#include <string>

#include "StandinHost.h"
#include "Table.h"

namespace zkv_bench {
namespace {

using PluginMain = void (*)(void *(*)(const char *));

// One load, start-up and unload of the library in a fresh host. The host's
// reset is not timed.
void LoadAndStart(benchmark::State &state, const std::string &library, double hostVersion) {
  standin::HostConfig config;
  config.hostVersion = hostVersion;
  for (auto _ : state) {
    state.PauseTiming();
    standin::Host::instance().reset(config);
    state.ResumeTiming();
    void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return state.SkipWithError(dlerror());
    auto entry = reinterpret_cast<PluginMain>(dlsym(handle, "REALPluginMain"));
    if (!entry) return state.SkipWithError("no REALPluginMain");
    entry(&standin::Host::resolve);
    dlclose(handle);
    // Each round must start the library afresh (its records change in place).
    if (void *still = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(still);
      return state.SkipWithError("the library stays loaded after dlclose");
    }
  }
  if (standin::Host::instance().registrations().empty()) state.SkipWithError("nothing was registered");
  standin::Host::instance().reset(standin::HostConfig());
}

}  // namespace

void AddStartupBenchmarks(const char *library) {
  const std::string file = library;
  for (double version : {2012.0, 2023.05}) {
    const std::string name = "startup/" + Fixed(version, 2);
    Add(name, [file, version](benchmark::State &state) { LoadAndStart(state, file, version); });
    AddTimeRow("Start-up: load, register, unload", "host " + Fixed(version, 2), "", name, "", "", 1, "us", 0);
  }
}

}  // namespace zkv_bench
