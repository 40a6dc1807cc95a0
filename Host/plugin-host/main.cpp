// plugin-host: loads a plug-in library into the stand-in host, starts it and
// prints what it registered; checks it strictly, across host versions, calls
// its methods or writes its API reference. Plug-in code runs in a child
// process (Supervisor.h).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "ApiModel.h"
#include "ApiReport.h"
#include "CallCommand.h"
#include "Document.h"
#include "Expression.h"
#include "Gates.h"
#include "HtmlReport.h"
#include "MarkdownReport.h"
#include "Options.h"
#include "Plural.h"
#include "REALhostVersions.h"
#include "REALplugin.h"
#include "Startup.h"
#include "Strict.h"
#include "Supervisor.h"
#include "TextReport.h"
#include "VersionMatrix.h"

namespace {

using nlohmann::json;
using plugin_host::Options;

// Status 2 covers rejected options, an unreadable JSON file, a plug-in that startPlugin reports a
// problem for, a child that could not be started and an exception caught in main.
constexpr int kBadInput = 2;
// Kept apart from 1, which stands for findings or a failed write: here the child started but
// crashed or hung.
constexpr int kDidNotComplete = 3;

// Answers the status as well as printing, so a caller can write "return fail(...)"; runCall and
// runVersions get it as a callback.
int fail(const std::string &message) {
  std::cerr << "plugin-host: " << message << '\n';
  return kBadInput;
}

// For what parse and parseExpression reject, both of which run before any plug-in is started.
int usageError(const std::string &message) {
  std::cerr << "plugin-host: " << message << '\n' << plugin_host::kTryHelp << '\n';
  return kBadInput;
}

// Plug-in text may hold bytes that are not UTF-8. With its default handler dump would throw on
// them; replace writes a substitute character instead.
void printJson(const json &document) {
  std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

// The status depends on the mode: with --strict the findings decide between 0 and 1, without it
// run.violations does.
int report(const Options &options) {
  plugin_host::RunReport run;
  if (auto problem = plugin_host::startPlugin(options.plugin, options.config, options.environment, run)) return fail(*problem);
  plugin_host::ApiModel model = plugin_host::buildModel(run);
  json document = plugin_host::documentHead("report");
  document.update(plugin_host::toJson(run, model));
  // strictFindings reads the JSON document, which is why the document is built for text output
  // too.
  plugin_host::StrictFindings findings = plugin_host::strictFindings(document);
  // Without --strict the key is still written, as null.
  document["strict"] = options.strict ? plugin_host::strictJson(findings) : json(nullptr);
  if (options.json)
    printJson(document);
  else
    std::cout << plugin_host::toText(run, model);
  // In JSON mode the verdict is already in the document, and a line after it would make the output
  // invalid JSON.
  if (options.strict && !options.json) std::cout << "\n" << plugin_host::strictLine(findings) << '\n';
  if (options.strict) return findings.failed() ? 1 : 0;
  return run.violations.empty() ? 0 : 1;
}

// The expression was parsed in main, so a syntax error is reported without loading the plug-in.
int call(const Options &options, const plugin_host::Expression &expression) {
  plugin_host::RunReport run;
  if (auto problem = plugin_host::startPlugin(options.plugin, options.config, options.environment, run)) return fail(*problem);
  return plugin_host::runCall(expression, run, options, fail);
}

// A JSON document named by an option, or the problem reading it.
std::optional<std::string> readJson(const std::optional<std::string> &path, json &out) {
  // An option that was not given is no problem: out stays null.
  if (!path) return std::nullopt;
  std::ifstream in(*path);
  if (!in) return "cannot read " + *path;
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches. Valid JSON that is not an object, such as [1], is refused there too.
  out = json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) return *path + " is not a JSON object";
  return std::nullopt;
}

// Both JSON files are read before startPlugin, so a bad file ends the run with 2 before plug-in
// code has run.
int markdown(const Options &options) {
  json descriptions, matrix;
  // The pairs hold pointers, so readJson fills the two locals above although the loop copies each
  // pair.
  for (auto [path, document] : {std::pair{&options.descriptions, &descriptions}, std::pair{&options.matrix, &matrix}})
    if (auto problem = readJson(*path, *document)) return fail(*problem);
  plugin_host::RunReport run;
  if (auto problem = plugin_host::startPlugin(options.plugin, options.config, options.environment, run)) return fail(*problem);
  plugin_host::StrictFindings findings = plugin_host::strictFindings(plugin_host::toJson(run));
  // For "/opt/a/libx.so" the last slash is at 6 and the name starts at 7. Without a slash
  // find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole string.
  const std::string name = options.plugin.substr(options.plugin.find_last_of('/') + 1);
  if (options.html) {
    json document = plugin_host::documentHead("report");
    document.update(plugin_host::toJson(run));
    // A null pointer says the option was not given, which an empty object from a file would not.
    plugin_host::HtmlInputs inputs{options.descriptions ? &descriptions : nullptr, options.matrix ? &matrix : nullptr};
    std::cout << plugin_host::htmlPage(document, name + ": API reference", inputs);
  } else {
    plugin_host::enterPhase("the calls of --markdown");
    std::cout << plugin_host::markdownReference(run);
  }
  // Unlike report, violations do not change the status here unless --strict is given.
  if (!options.strict) return 0;
  // Text after an HTML page would break it: the verdict goes to standard error there.
  (options.html ? std::cerr : std::cout) << "\n" << plugin_host::strictLine(findings) << '\n';
  return findings.failed() ? 1 : 0;
}

// Tests call before markdown, the same order as the run lambda in main; the two must agree, or a
// failure document would name the wrong mode.
const char *modeName(const Options &options) { return options.call ? "call" : options.markdown ? "markdown" : "report"; }

// A child that crashed or hung: one line saying so, after what the plug-in
// wrote until then.
int didNotComplete(const Options &options, const plugin_host::ChildOutcome &child) {
  // The failure becomes an entry of the findings, so --strict gives its verdict in the same form
  // as after a completed run.
  plugin_host::StrictFindings findings;
  findings.more.push_back(child.failure);
  if (options.json) {
    json document = plugin_host::documentHead(modeName(options));
    document.update(json{{"plugin", options.plugin},
                         {"hostVersion", options.config.hostVersion},
                         {"inRuntime", options.config.inRuntime},
                         {"failure", child.failure},
                         {"hung", child.hung},
                         {"log", child.pluginStderr},
                         {"stdout", child.pluginStdout},
                         {"strict", options.strict ? plugin_host::strictJson(findings) : json(nullptr)}});
    printJson(document);
  } else {
    std::cout << "Plug-in: " << options.plugin << '\n';
    auto section = [](const char *what, const std::vector<std::string> &lines) {
      if (lines.empty()) return;
      std::cout << "Plug-in " << what << " until then (" << plugin_host::counted(lines.size(), "line", "lines")
                << "):\n";
      for (const std::string &l : lines) std::cout << "  " << l << '\n';
    };
    section("standard error", child.pluginStderr);
    section("standard output", child.pluginStdout);
    std::cout << "Failed: " << child.failure << '\n';
    if (options.strict) std::cout << "\n" << plugin_host::strictLine(findings) << '\n';
  }
  return kDidNotComplete;
}

// started is tested first, as a child that never ran has no output to show. Only a completed child
// has its output replayed and its own status passed on.
int supervised(const Options &options, const std::function<int()> &run) {
  plugin_host::ChildOutcome child = plugin_host::runInChild(options, run, options.arguments);
  if (!child.started) return fail(child.failure);
  if (!child.completed) return didNotComplete(options, child);
  std::cout << child.out;
  std::cerr << child.err;
  return child.exitStatus;
}

int toolVersion() {
  std::cout << plugin_host::kToolVersion << " (JSON schema " << plugin_host::kSchemaVersion << ")\n"
            << "Emulates any host version (--host-version, default 2023.05): record versions " << kOldestRecordVersion
            << " to " << NewestRecordVersion() << ";\n"
            << "gates: " << plugin_host::gateList() << '\n';
  return 0;
}

// Standard output is plugin-host's result: a failed write fails the run.
int finish(int status) {
  // The order matters: cout hands its text to stdout, then fflush hands that to the system. ferror
  // and good also catch a write that failed earlier, and any failure replaces the status with 1.
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return status;
  // Saved before the write to standard error can change it; when it is 0 the message goes out
  // without a reason.
  int error = errno;
  std::cerr << "plugin-host: write error on standard output" << (error ? std::string(": ") + std::strerror(error) : "")
            << '\n';
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    // The same main serves parent and child; this answer decides at the end whether the process
    // runs the plug-in itself or supervises.
    bool child = plugin_host::adoptParent();
    Options options;
    if (auto problem = plugin_host::parse(argc, argv, options)) return usageError(*problem);
    if (options.help) {
      std::cout << plugin_host::kUsage << "\n\n" << plugin_host::kHelp;
      return finish(0);
    }
    if (options.version) return finish(toolVersion());
    if (options.versions) return finish(plugin_host::runVersions(options, fail));
    plugin_host::Expression expression;
    if (options.call)
      if (auto problem = plugin_host::parseExpression(*options.call, expression)) return usageError(*problem);
    // Captures by reference, which holds because options and expression live until main leaves the
    // try block.
    auto run = [&] {
      if (options.call) return call(options, expression);
      if (options.markdown) return markdown(options);
      return report(options);
    };
    // Relies on finishChild ending the process: if it returned, the child would go on to supervise
    // a child of its own.
    if (child) plugin_host::finishChild(run());
    return finish(supervised(options, run));
  } catch (const std::exception &e) {
    return fail(std::string("internal error: ") + e.what());
  }
}
