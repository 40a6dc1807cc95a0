#include "Strict.h"

#include <string_view>

namespace plugin_host {
namespace {

constexpr std::string_view kLogPrefix = "ZKV Debug: ";

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

std::string counted(size_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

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

std::string StrictFindings::causes() const {
  std::string out;
  auto add = [&](const std::string &part) { out += (out.empty() ? "" : ", ") + part; };
  if (layerLines) add(counted(layerLines, "registration-layer log line", "registration-layer log lines"));
  if (violations) add(counted(violations, "host violation", "host violations"));
  if (pendingException) add("an exception left pending");
  return out;
}

StrictFindings strictFindings(const nlohmann::json &document) {
  StrictFindings f;
  for (const auto &line : document["log"])
    if (isLayerFinding(line.get<std::string>())) ++f.layerLines;
  f.violations = document["violations"].size();
  f.pendingException = document.value("pendingException", false);
  return f;
}

}  // namespace plugin_host
