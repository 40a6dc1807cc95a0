// --strict: what in a start-up fails a plug-in author's build.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace plugin_host {

// True for a line the registration layer writes about a fault in a
// definition: "Error: ..." or "Warning: ..." (also behind the log prefix),
// and the target checks' lines, which carry no such word.
bool isLayerFinding(const std::string &line);

// What one start-up (a report document with "pendingException") found.
struct StrictFindings {
  size_t layerLines = 0;
  size_t violations = 0;
  bool pendingException = false;
  bool failed() const { return layerLines || violations || pendingException; }
  // "2 registration-layer log lines, 1 host violation, an exception left pending"
  std::string causes() const;
};

StrictFindings strictFindings(const nlohmann::json &document);

}  // namespace plugin_host
