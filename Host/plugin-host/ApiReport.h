// What one start-up reported, and its JSON document.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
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
  std::vector<std::string> log;     // what the plug-in wrote to standard error
  std::vector<std::string> output;  // and to standard output
  std::vector<standin::Registration> registrations;
  std::vector<std::string> violations;
  // What the host noticed that is no fault (a record version this host
  // version would not call for): a note, never a violation.
  std::vector<std::string> notes;
  std::vector<std::string> missingEntries;  // asked for, not the host's
  std::optional<standin::RaisedException> pendingException;  // left pending after start-up
};

struct ApiModel;

// The run as JSON: registrations in order, each with its full content (the
// model is built from the report when not given).
nlohmann::json toJson(const RunReport &report);
nlohmann::json toJson(const RunReport &report, const ApiModel &model);
// null, or {"class", "message", "errorNumber"}.
nlohmann::json exceptionJson(const std::optional<standin::RaisedException> &e);
// "RuntimeException: \"message\" (error number 0)".
std::string exceptionText(const nlohmann::json &e);

}  // namespace plugin_host
