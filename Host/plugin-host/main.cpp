// plugin-host: loads a plug-in library into the stand-in host, starts it and
// prints what it registered.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "ApiReport.h"
#include "ElfCheck.h"
#include "StandinHost.h"
#include "StderrCapture.h"

namespace {

constexpr int kBadInput = 2;

struct Options {
  standin::HostConfig config;
  bool debug = false;
  bool json = false;
  std::string plugin;
};

const char *const kUsage = "usage: plugin-host [--host-version V] [--in-runtime] [--debug] [--json] PLUGIN";

int fail(const std::string &message) {
  std::cerr << "plugin-host: " << message << '\n';
  return kBadInput;
}

// Parses the command line; an error text on bad usage.
std::optional<std::string> parse(int argc, char **argv, Options &options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--host-version") {
      if (++i >= argc) return "--host-version needs a value; " + std::string(kUsage);
      char *end = nullptr;
      options.config.hostVersion = std::strtod(argv[i], &end);
      if (end == argv[i] || *end != '\0') return "bad host version '" + std::string(argv[i]) + "'";
    } else if (arg == "--in-runtime") {
      options.config.inRuntime = true;
    } else if (arg == "--debug") {
      options.debug = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg + "; " + kUsage;
    } else if (options.plugin.empty()) {
      options.plugin = arg;
    } else {
      return std::string("more than one plug-in given; ") + kUsage;
    }
  }
  if (options.plugin.empty()) return std::string("no plug-in given; ") + kUsage;
  return std::nullopt;
}

using PluginMain = void (*)(void *(*)(const char *));

int run(const Options &options) {
  if (auto problem = plugin_host::checkLibrary(options.plugin)) return fail(*problem);
  // Never closed: the host keeps the plug-in's records for the life of the process.
  // A bare name means the file here, not a search of the library path.
  std::string file = options.plugin.find('/') == std::string::npos ? "./" + options.plugin : options.plugin;
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char *why = dlerror();
    return fail(options.plugin + ": cannot be loaded: " + (why ? why : "unknown reason"));
  }
  void *entry = dlsym(library, "REALPluginMain");
  if (!entry) return fail(options.plugin + ": has no REALPluginMain");

  standin::Host &host = standin::Host::instance();
  host.reset(options.config);
  if (options.debug) setenv("ZKVDEBUG", "1", 1);
  auto main = reinterpret_cast<PluginMain>(entry);
  plugin_host::RunReport report;
  report.log = plugin_host::captureStderr([&] { main(&standin::Host::resolve); });

  report.plugin = options.plugin;
  report.hostVersion = options.config.hostVersion;
  report.inRuntime = options.config.inRuntime;
  report.registrations = host.registrations();
  for (const standin::Registration &r : report.registrations)
    if (r.what == standin::Registration::What::PluginVersion) report.recordVersion = r.versionReceived;
  report.violations = host.violations();

  nlohmann::json document = plugin_host::toJson(report);
  if (options.json)
    std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  else
    std::cout << plugin_host::toText(document);
  std::cout.flush();
  return report.violations.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    Options options;
    if (auto problem = parse(argc, argv, options)) return fail(*problem);
    return run(options);
  } catch (const std::exception &e) {
    return fail(std::string("internal error: ") + e.what());
  }
}
