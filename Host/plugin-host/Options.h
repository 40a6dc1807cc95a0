// The command line of plugin-host (GNU conventions: "--opt value" and
// "--opt=value", "--" ends the options).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StandinHost.h"

namespace plugin_host {

struct Options {
  standin::HostConfig config;
  bool hostVersionGiven = false;
  // --env NAME=VALUE: set for the plug-in before its start-up (as given, in order).
  std::vector<std::pair<std::string, std::string>> environment;
  bool json = false;
  bool strict = false;
  bool help = false;
  bool version = false;
  bool markdown = false;
  bool html = false;  // with markdown: the reference as an HTML page
  std::optional<std::string> descriptions;  // --descriptions FILE, with --html
  std::optional<std::string> matrix;        // --matrix FILE, with --html
  bool wide = false;                            // --versions matrix rows by full declaration
  int timeout = 0;                              // --timeout SECONDS; 0: the default
  std::optional<std::string> call;             // --call EXPR
  std::optional<std::string> handle;           // --handle EVENT[=VALUE], with --call
  std::optional<std::vector<double>> versions;  // --versions
  std::string plugin;
  std::vector<std::string> arguments;  // as given, for a child started afresh
};

extern const char *const kUsage;
// The usage with a line per option, for --help.
extern const char *const kHelp;
// The tool's version line.
extern const char *const kToolVersion;
// The second line of every usage error.
extern const char *const kTryHelp;

// A host version as written: a non-negative decimal ("2020.02", "0", "2010.029").
std::optional<double> parseHostVersion(const std::string &text);

// Parses the command line; the one-line problem on bad usage.
std::optional<std::string> parse(int argc, char **argv, Options &options);

}  // namespace plugin_host
