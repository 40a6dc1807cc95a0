/*
 * Loads a plug-in library, calls its entry function with the host's resolver and copies what the
 * host recorded into the report. Problems up to the entry lookup return a reason and leave the
 * report untouched. Once the entry function has returned, the result is nullopt, and faults show
 * only in the report's violations, pending exception and missing entries.
 */
#include "Startup.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "ElfCheck.h"
#include "OutputCapture.h"
#include "Supervisor.h"

namespace plugin_host {

using PluginMain = void (*)(void *(*)(const char *));

std::optional<std::string> startPlugin(const std::string &plugin, const standin::HostConfig &config,
                                       const std::vector<std::pair<std::string, std::string>> &environment,
                                       RunReport &report) {
  if (auto problem = checkLibrary(plugin)) return problem;
  // Never closed: the host keeps the plug-in's records for the life of the process.
  // A bare name means the file here, not a search of the library path.
  std::string file = plugin.find('/') == std::string::npos ? "./" + plugin : plugin;
  // The library's constructors are plug-in code too.
  enterPhase("start-up");
  void *library = nullptr;
  // RTLD_NOW makes unresolved functions fail here, where dlerror can give the reason, instead of
  // at a later call.
  CapturedOutput loading = captureOutput([&] { library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); });
  if (!library) {
    const char *why = dlerror();
    return plugin + ": cannot be loaded: " + (why ? why : "unknown reason");
  }
  void *entry = dlsym(library, "REALPluginMain");
  if (!entry) return plugin + ": has no REALPluginMain";

  standin::Host &host = standin::Host::instance();
  host.reset(config);
  // This runs after dlopen, so the library's constructors do not see these values. A name given
  // twice ends with its last value, because setenv overwrites.
  for (const auto &[name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  auto main = reinterpret_cast<PluginMain>(entry);
  CapturedOutput started = captureOutput([&] { main(&standin::Host::resolve); });
  // Lines from the constructors come before those of the entry function.
  loading.append(started);
  report.log = loading.stderrLines;
  report.output = loading.stdoutLines;

  report.plugin = plugin;
  report.hostVersion = config.hostVersion;
  report.inRuntime = config.inRuntime;
  report.registrations = host.registrations();
  // With several PluginVersion registrations, the last one wins.
  for (const standin::Registration &r : report.registrations)
    if (r.what == standin::Registration::What::PluginVersion) report.recordVersion = r.versionReceived;
  report.violations = host.violations();
  report.notes = host.notes();
  report.pendingException = host.pendingException();
  std::vector<std::string> known = standin::Host::entryNames();
  for (const std::string &name : host.askedEntryNames())
    if (std::find(known.begin(), known.end(), name) == known.end()) report.missingEntries.push_back(name);
  return std::nullopt;
}

}  // namespace plugin_host
