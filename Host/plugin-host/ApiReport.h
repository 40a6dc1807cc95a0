// The registered API as one JSON document, and as a readable tree.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StandinHost.h"

namespace plugin_host {

// Everything a run reports.
struct RunReport {
  std::string plugin;
  double hostVersion = 0;
  bool inRuntime = false;
  int32_t recordVersion = 0;  // 0 when the plug-in reported none
  std::vector<std::string> log;
  std::vector<standin::Registration> registrations;
  std::vector<std::string> violations;
  bool pendingException = false;  // an exception left pending after start-up
};

// The report as JSON: registrations in order, each with its full content.
nlohmann::json toJson(const RunReport &report);
// The same as indented text.
std::string toText(const nlohmann::json &document);

}  // namespace plugin_host
