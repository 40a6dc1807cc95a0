/*
 * Turns a run document into the causes that fail a strict run, and those into text and JSON.
 * strictFindings gathers counts, declaration problems and the pending exception; causes() puts
 * them in one ordered list, from which causeText, strictJson and strictLine take their wording.
 * failed() tests the same five fields that causes() reads, so a failed result has at least one
 * cause; a new field must be added to both.
 */
#include "Strict.h"

#include <string_view>

#include "ApiReport.h"
#include "Plural.h"

namespace plugin_host {
namespace {

// substr stops at the end of s, so a line shorter than head compares unequal.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

using nlohmann::json;

// A path is preferred to a name: kind "class" with path "A.B" gives "class A.B". With neither, the
// kind stands alone.
std::string ownerName(const json &r) {
  std::string kind = r.value("kind", std::string("entry"));
  if (r.contains("path")) return kind + " " + r["path"].get<std::string>();
  if (r.contains("name")) return kind + " " + r["name"].get<std::string>();
  return kind;
}

// The unreadable declarations and bad offsets of one registration, nested
// ones included; each names owner, member and what is wrong.
void declarationFindings(const json &r, std::vector<std::string> &out) {
  const std::string owner = ownerName(r);
  auto add = [&](const std::string &member, const json &text, const std::string &problem) {
    // dump puts the text in quotes and escapes it, as in: class A.B: method "foo(" (problem). The
    // replace handler matters for text that is not valid UTF-8, on which the default handler
    // throws.
    out.push_back(owner + ": " + member + " " + text.dump(-1, ' ', false, json::error_handler_t::replace) + " (" +
                  problem + ")");
  };
  // An entry with an error key must also carry the declaration or name read beside it, since
  // operator[] on a const json does not check for a missing key.
  if (r.contains("declarationError")) add("declaration", r["declaration"], r["declarationError"]);
  static const std::pair<const char *, const char *> kLists[] = {
      {"methods", "method"},     {"sharedMethods", "shared method"}, {"events", "event"},
      {"constants", "constant"}, {"delegates", "delegate"}};
  for (const auto &[key, what] : kLists)
    if (r.contains(key))
      for (const json &m : r[key])
        if (m.contains("declarationError")) add(what, m["declaration"], m["declarationError"].get<std::string>());
  for (const char *key : {"properties", "sharedProperties"})
    if (r.contains(key))
      for (const json &p : r[key]) {
        // The two tests are independent, so one property can yield two findings.
        if (p.contains("declarationError")) add("property", p["name"], p["declarationError"].get<std::string>());
        if (p.contains("offsetError")) add("property", p["name"], p["offsetError"].get<std::string>());
      }
  for (const char *key : {"structures", "enums"})
    if (r.contains(key))
      for (const json &x : r[key])
        if (x.contains("error"))
          add(std::string(key) == "enums" ? "enumeration" : "structure", x["name"], x["error"].get<std::string>());
  // Nested registrations are followed only where the key holds an array; another kind of value is
  // skipped.
  for (const char *key : {"classes", "interfaces", "modules", "controls", "mobileControls"})
    if (r.contains(key) && r[key].is_array())
      for (const json &n : r[key]) declarationFindings(n, out);
}

}  // namespace

bool isLayerFinding(const std::string &line) {
  // "Error: ...", "Warning: ...", and the target checks' lines:
  // "Console-safe method in console-unsafe class: ..." and "Method in control
  // missing REALTarget...: ...".
  auto finding = [](std::string_view s) {
    return startsWith(s, "Error: ") || startsWith(s, "Warning: ") ||
           (startsWith(s, "Console-safe ") && s.find(" in console-unsafe ") != std::string_view::npos) ||
           s.find(" missing REALTarget") != std::string_view::npos;
  };
  std::string_view s = line;
  if (finding(s)) return true;
  // A plug-in's log may put a prefix of its own ("Name Debug: ") before it.
  size_t colon = s.find(": ");
  // Only the text after the first ": " is tried. "Name Debug: Warning: x" is accepted through
  // "Warning: x", while "a: b: Error: x" is not.
  return colon != std::string_view::npos && finding(s.substr(colon + 2));
}

std::vector<std::string> StrictFindings::causes() const {
  std::vector<std::string> out;
  // A zero count adds no cause. Three log lines and one violation give "3 registration-layer log
  // lines" and "1 host violation".
  if (layerLines) out.push_back(counted(layerLines, "registration-layer log line", "registration-layer log lines"));
  if (violations) out.push_back(counted(violations, "host violation", "host violations"));
  if (!pendingException.empty()) out.push_back("an exception left pending (" + pendingException + ")");
  for (const std::string &d : declarations) out.push_back(d);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

std::string StrictFindings::causeText() const {
  std::string out;
  for (const std::string &c : causes()) out += (out.empty() ? "" : ", ") + c;
  return out;
}

// The run must hold "log", "violations" and "pendingException"; "registered" may be absent. A
// pendingException that is not an object, such as null, leaves the text empty and so is no cause.
StrictFindings strictFindings(const nlohmann::json &run) {
  StrictFindings f;
  for (const auto &line : run["log"])
    if (isLayerFinding(line.get<std::string>())) ++f.layerLines;
  f.violations = run["violations"].size();
  if (run.contains("registered"))
    for (const json &r : run["registered"]) declarationFindings(r, f.declarations);
  const nlohmann::json &e = run["pendingException"];
  if (e.is_object()) f.pendingException = exceptionText(e);
  return f;
}

// The braces form a JSON object because each pair starts with a string. With no causes, "causes"
// is an empty array.
nlohmann::json strictJson(const StrictFindings &f) { return {{"failed", f.failed()}, {"causes", f.causes()}}; }

std::string strictLine(const StrictFindings &f) {
  return f.failed() ? "Strict: failed: " + f.causeText() : std::string("Strict: passed");
}

}  // namespace plugin_host
