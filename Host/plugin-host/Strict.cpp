/*
 * Reduces one run document to counts and texts of what fails a strict run, and renders them.
 * strictFindings() fills the structure, a caller may add to its list of further causes, and
 * causes() turns it into the phrases that causeText(), strictJson() and strictLine() build on, so
 * text and JSON name the same causes.
 */
#include "Strict.h"

#include <string_view>

#include "ApiReport.h"
#include "Plural.h"

namespace plugin_host {
namespace {

constexpr std::string_view kLogPrefix = "ZKV Debug: ";

// A line shorter than head gives a shorter substr and compares unequal, so no length check is
// needed.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

}  // namespace

bool isLayerFinding(const std::string &line) {
  std::string_view s = line;
  if (startsWith(s, kLogPrefix)) s.remove_prefix(kLogPrefix.size());
  if (startsWith(s, "Error: ") || startsWith(s, "Warning: ")) return true;
  // The target checks' lines: "Console-safe method in console-unsafe class: ..."
  // and "Method in control missing REALTargetDesktop: ...".
  return (startsWith(s, "Console-safe ") && s.find(" in console-unsafe ") != std::string_view::npos) ||
         s.find(" missing REALTarget") != std::string_view::npos;
}

std::vector<std::string> StrictFindings::causes() const {
  std::vector<std::string> out;
  if (layerLines) out.push_back(counted(layerLines, "registration-layer log line", "registration-layer log lines"));
  if (violations) out.push_back(counted(violations, "host violation", "host violations"));
  if (!pendingException.empty()) out.push_back("an exception left pending (" + pendingException + ")");
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

std::string StrictFindings::causeText() const {
  std::string out;
  for (const std::string &c : causes()) out += (out.empty() ? "" : ", ") + c;
  return out;
}

// The three keys must be present: operator[] on a const document does not create a missing one,
// and its behaviour is then undefined.
StrictFindings strictFindings(const nlohmann::json &run) {
  StrictFindings f;
  for (const auto &line : run["log"])
    if (isLayerFinding(line.get<std::string>())) ++f.layerLines;
  f.violations = run["violations"].size();
  const nlohmann::json &e = run["pendingException"];
  if (e.is_object()) f.pendingException = exceptionText(e);
  return f;
}

// A run that passed gives an empty array of causes.
nlohmann::json strictJson(const StrictFindings &f) { return {{"failed", f.failed()}, {"causes", f.causes()}}; }

std::string strictLine(const StrictFindings &f) {
  return f.failed() ? "Strict: failed: " + f.causeText() : std::string("Strict: passed");
}

}  // namespace plugin_host
