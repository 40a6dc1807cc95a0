// --strict: what in a run fails a plug-in author's build. Every mode applies
// the same causes, ends its text with the same "Strict:" line and exits 1.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace plugin_host {

// True for a line the registration layer writes about a fault in a
// definition: "Error: ..." or "Warning: ..." (also behind a log prefix of the
// plug-in's own, "Name Debug: "),
// and the target checks' lines, which carry no such word.
bool isLayerFinding(const std::string &line);

// What one run (a run document: "log", "violations", "pendingException",
// "registered") found, and causes a mode adds (a call's violations, a crash).
struct StrictFindings {
  size_t layerLines = 0;
  size_t violations = 0;
  std::string pendingException;  // its text; empty when none
  // Declarations the host language's reader cannot read and standard
  // accessors outside the data size, each naming its owner and member.
  std::vector<std::string> declarations;
  std::vector<std::string> more;
  bool failed() const {
    return layerLines || violations || !pendingException.empty() || !declarations.empty() || !more.empty();
  }
  // "2 registration-layer log lines", "1 host violation", "an exception left pending (...)"
  std::vector<std::string> causes() const;
  // The causes joined by ", ".
  std::string causeText() const;
};

StrictFindings strictFindings(const nlohmann::json &run);
// {"failed": bool, "causes": [...]}
nlohmann::json strictJson(const StrictFindings &f);
// "Strict: passed" or "Strict: failed: <causes>".
std::string strictLine(const StrictFindings &f);

}  // namespace plugin_host
