#include "Options.h"

#include <cstdlib>
#include <sstream>

#include "Gates.h"

namespace plugin_host {

const char *const kUsage =
    "usage: plugin-host [--host-version V | --versions V1,V2,...|gates] [--in-runtime] [--debug] [--json] [--strict] "
    "[--call EXPR | --markdown] PLUGIN";

const char *const kHelp =
    "Loads a plug-in library into the stand-in host, runs its start-up and reports\n"
    "what it registered (record version, start-up log, registered API, host violations).\n"
    "\n"
    "  --host-version V   the host version the host reports (default 2023.05)\n"
    "  --in-runtime       the host answers REALinRuntime with true\n"
    "  --debug            start with ZKVDEBUG=1\n"
    "  --json             one JSON document instead of text\n"
    "  --strict           exit 1 when start-up logged a registration-layer line (Error:,\n"
    "                     Warning:, target checks), the host recorded a violation or an\n"
    "                     exception was left pending; the last line names the cause\n"
    "  --versions LIST    start the plug-in once per host version, each in a fresh child\n"
    "                     process, and print one matrix; LIST is V1,V2,... or 'gates'\n"
    "  --call EXPR        call a registered method: Name(args), Owner.Name(args),\n"
    "                     new Class, new Class.Method(args); literals: integers, doubles,\n"
    "                     true, false, \"strings\", nil\n"
    "  --markdown         the registered API as a Markdown reference\n"
    "  --version          the tool's version and the host versions it emulates\n"
    "  -h, --help         this text\n"
    "\n"
    "Exit status: 0 done, 1 violations (or --strict findings), 2 bad input.\n";

const char *const kToolVersion = "plugin-host 1.1";

namespace {

std::optional<double> number(const std::string &text) {
  if (text.empty()) return std::nullopt;
  char *end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || v < 0 || v != v) return std::nullopt;
  return v;
}

std::optional<std::string> parseVersions(const std::string &text, Options &options) {
  if (text == "gates") {
    options.versions = gateVersions();
    return std::nullopt;
  }
  std::vector<double> list;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    auto v = number(item);
    if (!v) return "bad host version '" + item + "' in --versions";
    list.push_back(*v);
  }
  if (list.empty()) return std::string("--versions needs V1,V2,... or gates");
  options.versions = list;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse(int argc, char **argv, Options &options) {
  bool versionGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char * { return ++i < argc ? argv[i] : nullptr; };
    if (arg == "--host-version") {
      const char *v = value();
      if (!v) return "--host-version needs a value; " + std::string(kUsage);
      auto n = number(v);
      if (!n) return "bad host version '" + std::string(v) + "'";
      options.config.hostVersion = *n;
      versionGiven = true;
    } else if (arg == "--versions") {
      const char *v = value();
      if (!v) return "--versions needs a value; " + std::string(kUsage);
      if (auto problem = parseVersions(v, options)) return problem;
    } else if (arg == "--call") {
      const char *v = value();
      if (!v) return "--call needs an expression; " + std::string(kUsage);
      options.call = v;
    } else if (arg == "--in-runtime") {
      options.config.inRuntime = true;
    } else if (arg == "--debug") {
      options.debug = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--markdown") {
      options.markdown = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg + "; " + kUsage;
    } else if (options.plugin.empty()) {
      options.plugin = arg;
    } else {
      return std::string("more than one plug-in given; ") + kUsage;
    }
  }
  if (options.help || options.version) return std::nullopt;
  if (options.versions && versionGiven) return std::string("--versions and --host-version exclude each other");
  if (options.call && options.markdown) return std::string("--call and --markdown exclude each other");
  if (options.versions && (options.call || options.markdown))
    return std::string("--versions cannot be combined with --call or --markdown");
  if (options.plugin.empty()) return std::string("no plug-in given; ") + kUsage;
  return std::nullopt;
}

}  // namespace plugin_host
