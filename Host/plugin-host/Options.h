// The command line of plugin-host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StandinHost.h"

namespace plugin_host {

struct Options {
  standin::HostConfig config;
  bool debug = false;
  bool json = false;
  bool strict = false;
  bool help = false;
  bool version = false;
  bool markdown = false;
  std::optional<std::string> call;             // --call EXPR
  std::optional<std::vector<double>> versions;  // --versions
  std::string plugin;
};

extern const char *const kUsage;
// The usage with a line per option, for --help.
extern const char *const kHelp;
// The tool's version line.
extern const char *const kToolVersion;

// Parses the command line; an error text on bad usage.
std::optional<std::string> parse(int argc, char **argv, Options &options);

}  // namespace plugin_host
