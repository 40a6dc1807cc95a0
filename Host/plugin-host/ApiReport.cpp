/*
 * Renders a finished run as one JSON document, taking the registrations from an ApiModel and
 * everything else straight from the RunReport. exceptionText() works on the object exceptionJson()
 * makes, not on its null.
 */
#include "ApiReport.h"

#include "ApiModel.h"
#include "ModelJson.h"

namespace plugin_host {

using nlohmann::json;

json exceptionJson(const std::optional<standin::RaisedException> &e) {
  if (!e) return nullptr;
  return json{{"class", e->className}, {"message", e->message}, {"errorNumber", e->errorNumber}};
}

std::string exceptionText(const json &e) {
  // Dumping the message quotes and escapes it; the replace handler substitutes invalid UTF-8,
  // where the default would throw.
  return e["class"].get<std::string>() + ": " + json(e["message"]).dump(-1, ' ', false, json::error_handler_t::replace) +
         " (error number " + std::to_string(e["errorNumber"].get<int64_t>()) + ")";
}

// The temporary model lasts until the call returns, which suffices because the JSON holds its own
// copies.
json toJson(const RunReport &report) { return toJson(report, buildModel(report)); }

json toJson(const RunReport &report, const ApiModel &model) {
  json out{{"plugin", report.plugin},
              {"hostVersion", report.hostVersion},
              {"inRuntime", report.inRuntime},
              {"recordVersion", report.recordVersion},
              {"log", report.log},
              {"stdout", report.output},
              {"registered", registeredJson(model)},
              {"violations", report.violations},
              {"missingEntries", report.missingEntries},
              {"pendingException", exceptionJson(report.pendingException)}};
  // The key is left out when there are no notes, unlike violations, which appears even when empty.
  if (!report.notes.empty()) out["notes"] = report.notes;
  return out;
}

}  // namespace plugin_host
