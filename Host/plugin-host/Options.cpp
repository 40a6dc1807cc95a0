/*
 * Turns the command line into an Options value and holds the texts shown to the user. parse walks
 * the arguments, looks each option up in the kOptions table and runs its apply function, which
 * checks the value and stores it. Only after the last argument does conflicts check which options
 * may stand together. Success comes back as nullopt and failure as the message to show, in which
 * case Options is left partly filled.
 */
#include "Options.h"

#include <cstdlib>
#include <sstream>

#include "Gates.h"

namespace plugin_host {

const char *const kUsage = "usage: plugin-host [OPTION]... PLUGIN";

// Nothing ties this text to kOptions, so a new option or a changed limit has to be entered in both
// places.
const char *const kHelp =
    "Loads a plug-in library into the stand-in host, runs its start-up in a child\n"
    "process and reports what it registered (record version, the plug-in's output,\n"
    "registered API, host violations). Options take their value as \"--opt value\"\n"
    "or \"--opt=value\"; \"--\" ends the options.\n"
    "\n"
    "  --host-version V   the host version the host reports (default 2023.05): a\n"
    "                     non-negative decimal as host versions are written\n"
    "  --in-runtime       the host answers REALinRuntime with true\n"
    "  --env NAME=VALUE   set an environment variable for the plug-in's start-up\n"
    "                     (repeatable; a plug-in's own switches, its debug log)\n"
    "  --json             one JSON document instead of text (schema in the\n"
    "                     repository: Host/plugin-host/plugin-host.schema.json)\n"
    "  --strict           exit 1 when start-up logged a registration-layer line (Error:,\n"
    "                     Warning:, target checks), the host recorded a violation, an\n"
    "                     exception was left pending, a declaration cannot be read or a\n"
    "                     standard accessor lies outside the data; applies to every mode;\n"
    "                     the last line names the causes\n"
    "  --timeout SECONDS  the deadline of start-up and of each call (default 60)\n"
    "  --versions LIST    start the plug-in once per host version, each in a fresh\n"
    "                     child process, and print one matrix; LIST is V1,V2,... or 'gates'\n"
    "  --wide             with --versions: rows named by the full declaration\n"
    "  --call EXPR        call a registered method or read or set a property:\n"
    "                     Name(args), Owner.Name(args), Class.Prop, Class.Prop = value,\n"
    "                     new Class, new Class.Method(args), new Class.Prop = value,\n"
    "                     Owner.Method(args) = value (Assigns); owners may be dotted\n"
    "                     (Outer.Inner.Method()); literals: integers, &hFF, doubles, true,\n"
    "                     false, \"strings\", nil, &cRRGGBB[AA], Enum.Member, Owner.kConstant,\n"
    "                     {\"field\": value} for a structure, [1, 2, 3] for an array\n"
    "  --handle EVENT[=V] with --call on a new instance: handle its event EVENT as the\n"
    "                     developer would, answering V (a literal); the report shows\n"
    "                     how often it was raised and with which arguments\n"
    "  --markdown         the registered API as a Markdown reference; calls every\n"
    "                     registered method with sample arguments to observe it\n"
    "  --html             the registered API as a self-contained HTML page, in the\n"
    "                     shape of the host language's reference\n"
    "  --descriptions FILE  with --html: the members' descriptions (JSON)\n"
    "  --matrix FILE      with --html: the JSON of --versions for the same plug-in,\n"
    "                     for the host versions each entry is registered at\n"
    "  --version          the tool's version and the host versions it emulates\n"
    "  -h, --help         this text\n"
    "\n"
    "Environment:\n"
    "  PLUGIN_HOST_CHILD_TIMEOUT  the deadline in seconds when --timeout is not given\n"
    "  PLUGIN_HOST_EMULATOR       a command (\"qemu-aarch64 -L /\") that starts each child\n"
    "                             afresh, for emulators in which a forked child cannot run\n"

    "\n"
    "Exit status: 0 done, 1 violations (or --strict findings, or a write error),\n"
    "2 bad input or usage, 3 the plug-in crashed or did not finish in time,\n"
    "4 a --call that plugin-host does not support.\n";

const char *const kToolVersion = "plugin-host 1.2";

const char *const kTryHelp = "Try 'plugin-host --help' for more information.";

// Accepts "2023.05" and "5"; refuses ".5", "1.", "-1" and "1e3".
std::optional<double> parseHostVersion(const std::string &text) {
  // Digits, then at most three fraction digits: the gate 2010.029 has three.
  size_t dot = text.find('.');
  // Without a dot the position is npos, and substr then takes the whole text.
  std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  // This is true for an empty string as well, so both tests below check for emptiness on their
  // own.
  auto digits = [](const std::string &s) { return s.find_first_not_of("0123456789") == std::string::npos; };
  if (whole.empty() || whole.size() > 6 || !digits(whole)) return std::nullopt;
  // A second dot ends up in the fraction and fails the digit test: "1.2.3" has the fraction "2.3".
  if (dot != std::string::npos && (fraction.empty() || fraction.size() > 3 || !digits(fraction))) return std::nullopt;
  // Blanks, signs, exponents and words such as "inf", which strtod would take, have been refused
  // by now, so no end pointer is needed.
  return std::strtod(text.c_str(), nullptr);
}

namespace {

// The versions are stored only once the whole list has been read, so a bad item leaves the option
// as it was.
std::optional<std::string> parseVersions(const std::string &text, Options &options) {
  if (text == "gates") {
    options.versions = gateVersions();
    return std::nullopt;
  }
  std::vector<double> list;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    auto v = parseHostVersion(item);
    // An empty item between two commas, as in "1,,2", is refused here.
    if (!v) return "bad host version '" + item + "' in --versions";
    list.push_back(*v);
  }
  // getline gives no empty item after a final comma, so "1,2," would pass as two versions without
  // the second test. The empty list is tested first because back() must not be called on an empty
  // text.
  if (list.empty() || text.back() == ',') return "--versions needs V1,V2,... or gates, not '" + text + "'";
  options.versions = list;
  return std::nullopt;
}

using Apply = std::optional<std::string> (*)(Options &, const std::string &value);

// One option: its name, whether it takes a value, what it does.
struct OptionSpec {
  const char *name;
  // When this is false, "--opt=value" is refused and apply receives an empty string.
  bool takesValue;
  // A plain function pointer, so the functions in the table cannot capture anything; what they
  // need arrives through the two parameters. They return nullopt or the message to show.
  Apply apply;
};

// A value option given twice keeps its last value, except --env, which adds an entry each time.
const OptionSpec kOptions[] = {
    {"--host-version", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       auto n = parseHostVersion(v);
       if (!n) return "bad host version '" + v + "' (a non-negative decimal such as 2023.05)";
       o.config.hostVersion = *n;
       // Recorded apart from the value, so that conflicts can see that the option was given even
       // when it names the default version.
       o.hostVersionGiven = true;
       return std::nullopt;
     }},
    {"--versions", true, [](Options &o, const std::string &v) { return parseVersions(v, o); }},
    {"--call", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       o.call = v;
       return std::nullopt;
     }},
    {"--descriptions", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       o.descriptions = v;
       return std::nullopt;
     }},
    {"--matrix", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       o.matrix = v;
       return std::nullopt;
     }},
    {"--handle", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       // The event name must not be empty. The text is stored whole, with any "=VALUE" still
       // attached.
       if (v.empty() || v[0] == '=') return "bad --handle '" + v + "' (EVENT or EVENT=VALUE)";
       o.handle = v;
       return std::nullopt;
     }},
    {"--timeout", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       char *end = nullptr;
       // strtol would skip leading blanks and accept a sign, so the first character has to be a
       // digit. Otherwise the result is 0 and end stays null.
       long seconds = v.empty() || v[0] < '0' || v[0] > '9' ? 0 : std::strtol(v.c_str(), &end, 10);
       // The order matters: end is read only when seconds is positive, which means strtol has set
       // it. "10s" stops at the "s" and is refused, and a number too large for long comes back as
       // the largest long and fails the upper limit.
       if (seconds <= 0 || seconds > 86400 || *end != '\0')
         return "bad --timeout '" + v + "' (whole seconds, 1 to 86400)";
       o.timeout = int(seconds);
       return std::nullopt;
     }},
    {"--in-runtime", false, [](Options &o, const std::string &) { return o.config.inRuntime = true, std::optional<std::string>(); }},
    {"--env", true,
     [](Options &o, const std::string &v) -> std::optional<std::string> {
       // Only the first "=" splits, so "A=b=c" sets A to "b=c". "A=" is accepted with an empty
       // value, "=b" is not.
       size_t eq = v.find('=');
       if (eq == 0 || eq == std::string::npos) return "bad --env '" + v + "' (NAME=VALUE)";
       o.environment.emplace_back(v.substr(0, eq), v.substr(eq + 1));
       return std::nullopt;
     }},
    {"--json", false, [](Options &o, const std::string &) { return o.json = true, std::optional<std::string>(); }},
    {"--strict", false, [](Options &o, const std::string &) { return o.strict = true, std::optional<std::string>(); }},
    {"--markdown", false, [](Options &o, const std::string &) { return o.markdown = true, std::optional<std::string>(); }},
    {"--html", false,
     [](Options &o, const std::string &) { return o.markdown = o.html = true, std::optional<std::string>(); }},
    {"--wide", false, [](Options &o, const std::string &) { return o.wide = true, std::optional<std::string>(); }},
    {"--help", false, [](Options &o, const std::string &) { return o.help = true, std::optional<std::string>(); }},
    {"-h", false, [](Options &o, const std::string &) { return o.help = true, std::optional<std::string>(); }},
    {"--version", false, [](Options &o, const std::string &) { return o.version = true, std::optional<std::string>(); }},
};

// Names must match exactly; abbreviations are not accepted. The pointer leads into the static
// table and stays valid.
const OptionSpec *findOption(const std::string &name) {
  for (const OptionSpec &spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

// The modes that exclude each other, and what refuses a combination.
std::optional<std::string> conflicts(const Options &o) {
  if (o.versions && o.hostVersionGiven) return std::string("--versions and --host-version exclude each other");
  // --html sets markdown too, so the --markdown entry and the --json test below cover it. --call
  // with --html is therefore reported as "--call and --markdown exclude each other".
  const std::pair<bool, const char *> modes[] = {
      {o.versions.has_value(), "--versions"}, {o.call.has_value(), "--call"}, {o.markdown, "--markdown"}};
  const char *first = nullptr;
  for (const auto &[given, name] : modes) {
    if (!given) continue;
    if (first) return std::string(first) + " and " + name + " exclude each other";
    first = name;
  }
  if (o.json && o.markdown) return std::string("--json and --markdown exclude each other");
  if (o.wide && !o.versions) return std::string("--wide applies only to --versions");
  if (o.handle && !o.call) return std::string("--handle applies only to --call");
  // html is set by --html alone, so --markdown does not satisfy this test.
  if ((o.descriptions || o.matrix) && !o.html) return std::string("--descriptions and --matrix apply only to --html");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse(int argc, char **argv, Options &options) {
  bool optionsEnded = false;
  // The raw arguments, options and their values included, are copied before parsing, so the list
  // is complete even when the loop below returns early.
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Only the first "--" ends the options; a second one is taken as the plug-in's name.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is too short to be an option and counts as the plug-in.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // Only a name that starts with "--" may carry "=value". For "-h=x" the whole text is looked
      // up and reported as unknown.
      size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
      std::string name = arg.substr(0, eq);
      const OptionSpec *spec = findOption(name);
      if (!spec) return "unknown option " + name;
      std::string value;
      if (spec->takesValue) {
        // "--call=" hands over an empty value, which is not the same as giving none. The split is
        // at the first "=", so an expression may contain more of them.
        if (eq != std::string::npos) {
          value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
          // The next argument is taken whatever it looks like, so a value may begin with a dash:
          // in "--call --json" the expression is "--json". Advancing i keeps the loop from reading
          // it again.
          value = argv[++i];
        } else {
          return name + " needs a value";
        }
      } else if (eq != std::string::npos) {
        return name + " takes no value";
      }
      if (auto problem = spec->apply(options, value)) return problem;
      continue;
    }
    if (!options.plugin.empty()) return "more than one plug-in given ('" + options.plugin + "' and '" + arg + "')";
    options.plugin = arg;
  }
  // Help and version need no plug-in and ignore conflicting options, but an unknown option or a
  // bad value has already been reported from the loop.
  if (options.help || options.version) return std::nullopt;
  if (auto problem = conflicts(options)) return problem;
  if (options.plugin.empty()) return std::string("no plug-in given");
  return std::nullopt;
}

}  // namespace plugin_host
