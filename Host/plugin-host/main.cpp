// plugin-host: loads a plug-in library into the stand-in host, starts it and
// prints what it registered; checks it strictly, across host versions, calls
// its methods or writes its API reference.
#include <cstdio>
#include <iostream>
#include <string>

#include "ApiReport.h"
#include "CallCommand.h"
#include "Expression.h"
#include "Gates.h"
#include "MarkdownReport.h"
#include "Options.h"
#include "REALplugin.h"
#include "Startup.h"
#include "Strict.h"
#include "VersionMatrix.h"

namespace {

using plugin_host::Options;

constexpr int kBadInput = 2;

int fail(const std::string &message) {
  std::cerr << "plugin-host: " << message << '\n';
  return kBadInput;
}

void printJson(const nlohmann::json &document) {
  std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int report(const Options &options) {
  plugin_host::RunReport run;
  if (auto problem = plugin_host::startPlugin(options.plugin, options.config, options.debug, run)) return fail(*problem);
  nlohmann::json document = plugin_host::toJson(run);
  plugin_host::StrictFindings findings;
  if (options.strict) {
    document["pendingException"] = run.pendingException;
    findings = plugin_host::strictFindings(document);
    document["strict"] = {{"failed", findings.failed()}, {"causes", findings.causes()}};
  }
  if (options.json)
    printJson(document);
  else
    std::cout << plugin_host::toText(document);
  if (options.strict && !options.json)
    std::cout << "\n"
              << (findings.failed() ? "Strict: failed: " + findings.causes() : std::string("Strict: passed")) << '\n';
  std::cout.flush();
  if (options.strict) return findings.failed() ? 1 : 0;
  return run.violations.empty() ? 0 : 1;
}

int call(const Options &options) {
  plugin_host::Expression expression;
  if (auto problem = plugin_host::parseExpression(*options.call, expression)) return fail(*problem);
  plugin_host::RunReport run;
  if (auto problem = plugin_host::startPlugin(options.plugin, options.config, options.debug, run)) return fail(*problem);
  return plugin_host::runCall(expression, run, options.json, fail);
}

int markdown(const Options &options) {
  plugin_host::RunReport run;
  if (auto problem = plugin_host::startPlugin(options.plugin, options.config, options.debug, run)) return fail(*problem);
  std::cout << plugin_host::markdownReference(run);
  std::cout.flush();
  return 0;
}

int toolVersion() {
  std::cout << plugin_host::kToolVersion << '\n'
            << "Emulates any host version (--host-version, default 2023.05): record versions " << kOldestRecordVersion
            << " to " << NewestRecordVersion() << ";\n"
            << "gates: " << plugin_host::gateList() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    Options options;
    if (auto problem = plugin_host::parse(argc, argv, options)) return fail(*problem);
    if (options.help) {
      std::cout << plugin_host::kUsage << "\n\n" << plugin_host::kHelp;
      return 0;
    }
    if (options.version) return toolVersion();
    if (options.versions) return plugin_host::runVersions(options, fail);
    if (options.call) return call(options);
    if (options.markdown) return markdown(options);
    return report(options);
  } catch (const std::exception &e) {
    return fail(std::string("internal error: ") + e.what());
  }
}
