/*
 * Starts the plug-in at several host versions and folds the run documents into one table, with a
 * row for each registered entry and a column for each version. runVersions drives it: startInChild
 * gets the document of one version from a child process, versionMatrix merges the documents, and
 * matrixText lays the result out as text. Versions and documents are matched by index alone, so
 * both lists must keep the same order and length. A start-up that crashed stays in as an empty
 * column, while one that reports an error ends the whole run.
 */
#include "VersionMatrix.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "ElfCheck.h"
#include "Startup.h"
#include "Strict.h"
#include "Supervisor.h"
#include "Document.h"
#include "Plural.h"
#include "language/Syntax.h"

namespace plugin_host {
namespace {

using nlohmann::json;

// --- One start-up in a child process ---

// The run document of one start-up at version, or {"crashed": ...} /
// {"error": ...}.
json startInChild(const Options &options, double version) {
  // The copy leaves the caller's options unchanged. The lambda below holds it by reference, which
  // works because runInChild is done with the lambda when it returns.
  Options child = options;
  child.config.hostVersion = version;
  auto run = [&child] {
    RunReport report;
    if (auto problem = startPlugin(child.plugin, child.config, child.environment, report)) {
      std::cerr << "plugin-host: " << *problem << '\n';
      return 2;
    }
    // Bytes that are not valid UTF-8 become the replacement character. With the default handler
    // dump would throw, and a forked child would end with status 2 and an internal error instead
    // of its document.
    std::cout << toJson(report).dump(-1, ' ', false, json::error_handler_t::replace);
    return 0;
  };
  // A forked child runs the lambda, a program started afresh sees only these arguments, so both
  // have to describe the same start-up. A new option that changes the start-up must be added here
  // as well. The deadline is passed already resolved, as a plain number of seconds.
  std::vector<std::string> arguments{"--json", "--host-version", versionLabel(version)};
  if (options.config.inRuntime) arguments.push_back("--in-runtime");
  for (const auto &[name, value] : options.environment) {
    arguments.push_back("--env");
    arguments.push_back(name + "=" + value);
  }
  arguments.push_back("--timeout");
  arguments.push_back(std::to_string(childSeconds(options)));
  arguments.push_back("--");
  arguments.push_back(options.plugin);
  ChildOutcome outcome = runInChild(options, run, arguments);
  std::string at = "start-up at " + versionLabel(version);
  // An error makes runVersions give up, while crashed only marks this version, so a child that
  // could not be set up at all counts as an error.
  if (!outcome.started) return json{{"error", outcome.failure}};
  if (!outcome.completed) {
    // "start-up ended by ...": the phase named with its version.
    std::string failure = outcome.failure;
    // The first 8 characters are "start-up" and are replaced by the text with the version:
    // "start-up ended by signal 11 (SIGSEGV)" becomes "start-up at", the version label, then
    // "ended by signal 11 (SIGSEGV)". A failure that names another phase is kept as it is.
    if (failure.rfind("start-up", 0) == 0) failure = at + failure.substr(8);
    return json{{"crashed", failure}, {"hung", outcome.hung}};
  }
  // Status 2 goes with a message on standard error, of which the first line is used, without the
  // program's prefix. If that line is empty the case falls through, and the output decides below.
  if (outcome.exitStatus == 2) {
    std::string line = outcome.err.substr(0, outcome.err.find('\n'));
    const std::string prefix = "plugin-host: ";
    if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
    if (!line.empty()) return json{{"error", line}};
  }
  // With exceptions switched off, output that is empty or cut short gives a discarded value
  // instead of a throw, and is reported as a crash.
  json document = json::parse(outcome.out, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return json{{"crashed", at + " reported nothing"}};
  // A spawned child writes a whole report document: keep its run fields.
  for (const char *head : {"schema", "tool", "mode", "strict"}) document.erase(head);
  return document;
}

// --- The matrix ---

struct Placement {
  std::string row;     // "class Foo", "extension FolderItem", "method Bar as Integer"
  std::string module;  // empty: directly
  int32_t version;
  // Empty when the record has no flags field.
  std::string flags;
  size_t members;
};

// Counts direct entries only: a module with 2 methods and a class of 5 methods gives 3. Keys that
// a record lacks add nothing.
size_t membersOf(const json &r) {
  size_t n = 0;
  for (const char *key : {"properties", "methods", "sharedProperties", "sharedMethods", "events", "constants",
                          "eventInstances", "delegates", "enums", "structures", "classes", "interfaces", "modules",
                          "controls", "mobileControls"})
    if (r.contains(key)) n += r[key].size();
  return n;
}

// The class a built extension module extends: its methods all start with
// "(extends ref as X"; empty otherwise.
std::string extendedClass(const json &module) {
  // Stays empty for a module without methods, which therefore does not count as an extension.
  std::string extended;
  for (const json &m : module["methods"]) {
    std::string d = m["declaration"];
    size_t at = d.find("(extends ref as ");
    if (at == std::string::npos) return "";
    // Skips the 16 characters of the search text, so at points to the class name, which runs to
    // the next comma or closing bracket: "Foo(extends ref as FolderItem, n as Integer)" gives
    // "FolderItem".
    at += 16;
    size_t end = d.find_first_of(",)", at);
    std::string cls = d.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Methods that extend different classes make it an ordinary module, as no single class could
    // name the row.
    if (!extended.empty() && cls != extended) return "";
    extended = cls;
  }
  return extended;
}

// The rows of global methods some start-up registered one by one: a module
// that holds only such methods at another host version is the same API
// gathered into a module, and its methods keep their rows.
std::set<std::string> globalRows(const std::vector<json> &documents) {
  std::set<std::string> out;
  // Documents of crashed start-ups have no registered list and are passed over.
  for (const json &d : documents)
    if (d.contains("registered"))
      for (const json &r : d["registered"])
        if (r["kind"] == "method") out.insert("method " + r["declaration"].get<std::string>());
  return out;
}

// The whole declaration is compared, so one method with a changed parameter is enough to keep the
// module as a row of its own. An empty module is refused first, since the loop would otherwise
// accept it.
bool gathersGlobals(const json &module, const std::set<std::string> &globals) {
  if (module["methods"].empty()) return false;
  for (const json &m : module["methods"])
    if (!globals.count("method " + m["declaration"].get<std::string>())) return false;
  return true;
}

// Turns one document into rows whose names must come out the same at each version, because
// versionMatrix joins the columns by that name alone.
std::vector<Placement> placementsOf(const json &document, const std::set<std::string> &globals) {
  std::vector<Placement> out;
  for (const json &r : document["registered"]) {
    std::string kind = r["kind"];
    int32_t v = r["version"];
    std::string flags = r.value("flags", std::string());
    if (kind == "method") {
      out.push_back({"method " + r["declaration"].get<std::string>(), "", v, flags, 0});
    } else if (kind == "module") {
      std::string name = r["name"];
      std::string extended = extendedClass(r);
      if (!extended.empty()) {
        // The row is named as for a classExtension record below, so an extension that is a module
        // at one version and a record of its own at another shares one row. The module name goes
        // into the cell.
        out.push_back({"extension " + extended, name, v, flags, membersOf(r)});
      } else if (gathersGlobals(r, globals)) {
        // Each method becomes a row with its own flags but with the record version of the module
        // around it.
        for (const json &m : r["methods"])
          out.push_back({"method " + m["declaration"].get<std::string>(), name, v, m["flags"], 0});
      } else {
        out.push_back({"module " + name, "", v, flags, membersOf(r)});
      }
    } else if (kind == "classExtension") {
      out.push_back({"extension " + r["name"].get<std::string>(), "", v, flags, membersOf(r)});
    } else {
      // A record without a name is known by its kind alone, so two of the same kind in one
      // document share a row and the first fills the cell.
      std::string name = r.value("name", std::string());
      out.push_back({kind + (name.empty() ? "" : " " + name), "", v, flags, membersOf(r)});
    }
  }
  return out;
}

// Numbers modules in the order they are first met, so the same map has to be passed for all cells
// of a table. Module 2 with version 3 and flags F gives "[2] 3 F".
std::string cellText(const json &cell, std::map<std::string, int> &moduleKeys) {
  if (cell.is_null()) return "-";
  std::string how;
  if (!cell["module"].is_null()) {
    std::string name = cell["module"];
    // The size is taken before the insertion, so the first module gets 1.
    if (!moduleKeys.count(name)) moduleKeys.emplace(name, int(moduleKeys.size()) + 1);
    how = "[" + std::to_string(moduleKeys[name]) + "]";
  }
  // A method record carries no version of its own.
  int32_t version = cell["recordVersion"].get<int32_t>();
  std::string out = how;
  auto add = [&](const std::string &part) { out += (out.empty() ? "" : " ") + part; };
  if (version) add(std::to_string(version));
  if (!cell["flags"].get<std::string>().empty()) add(cell["flags"].get<std::string>());
  // An entry that is present but has nothing to show still needs a text, to tell it from the "-"
  // of an absent one.
  return out.empty() ? "direct" : out;
}

// The comparison comes first because the sizes are unsigned: a longer text would make the
// difference wrap to a huge count.
std::string padded(const std::string &s, size_t width) { return s + std::string(width > s.size() ? width - s.size() : 0, ' '); }

}  // namespace


// Expects one document for each version and none with an error, since any document that is not
// crashed is read for its registered list.
json versionMatrix(const std::vector<double> &versions, const std::vector<json> &documents) {
  json rows = json::array();
  std::map<std::string, size_t> rowIndex;
  json runs = json::array();
  // Gathered from all documents before the first column is built: a module at an early version may
  // hold methods that are registered one by one only at a later one.
  const std::set<std::string> globals = globalRows(documents);
  for (size_t i = 0; i < versions.size(); ++i) {
    const json &d = documents[i];
    if (d.contains("crashed")) {
      runs.push_back(json{{"hostVersion", versions[i]}, {"crashed", d["crashed"]}, {"hung", d.value("hung", false)}});
      continue;
    }
    for (const Placement &p : placementsOf(d, globals)) {
      if (!rowIndex.count(p.row)) {
        // The index is taken before the row is added, so it is the new row's position. Positions
        // are kept and not references, because the array may move its elements as it grows.
        rowIndex.emplace(p.row, rows.size());
        // A new row starts with a null cell for each version, so versions already passed, crashed
        // or lacking the entry need no further step to show as absent.
        rows.push_back(json{{"entry", p.row}, {"cells", json(std::vector<json>(versions.size(), nullptr))}});
      }
      json &cell = rows[rowIndex[p.row]]["cells"][i];
      if (!cell.is_null()) continue;  // registered twice: the host keeps the first
      cell = json{{"module", p.module.empty() ? json(nullptr) : json(p.module)},
                  {"recordVersion", p.version},
                  {"flags", p.flags},
                  {"members", p.members}};
    }
    runs.push_back(d);
  }
  json labels = json::array();
  for (double v : versions) labels.push_back(versionLabel(v));
  return json{{"versions", versions}, {"labels", labels}, {"rows", rows}, {"runs", runs}};
}

namespace {

// "Name/2" for "method Name(a as Integer, b as Integer) as Integer" (a
// name with a parameter count is a method); other rows as they are.
std::string shortForm(const std::string &entry) {
  const std::string head = "method ";
  if (entry.rfind(head, 0) != 0) return entry;
  // A declaration that cannot be parsed keeps its full text as the row name.
  auto d = host_language::parseSignature(entry.substr(head.size()));
  if (!d) return entry;
  return d->name + "/" + std::to_string(d->params.size());
}

// The row names: short forms, numbered where two rows share one.
std::vector<std::string> rowNames(const json &rows, bool wide) {
  std::vector<std::string> names;
  std::map<std::string, int> uses;
  for (const json &row : rows) {
    std::string entry = row["entry"];
    std::string name = wide ? entry : shortForm(entry);
    // Overloads with equally many parameters share a short form: the first stays "Foo/1", the
    // second becomes "Foo/1 #2". Wide names are the entries themselves, which are unique, and get
    // no number.
    int n = ++uses[name];
    names.push_back(n == 1 ? name : name + " #" + std::to_string(n));
  }
  return names;
}

}  // namespace

// The cells have to be rendered before the module list is written, since cellText hands out the
// numbers as it goes. Column widths also need the finished table, so nothing is output until all
// lines exist.
std::string matrixText(const json &matrix, bool wide) {
  std::map<std::string, int> moduleKeys;
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header{"Entry"};
  for (const json &v : matrix["labels"]) header.push_back(v);
  table.push_back(header);
  std::vector<std::string> names = rowNames(matrix["rows"], wide);
  for (size_t r = 0; r < names.size(); ++r) {
    std::vector<std::string> line{names[r]};
    for (const json &cell : matrix["rows"][r]["cells"]) line.push_back(cellText(cell, moduleKeys));
    table.push_back(line);
  }
  std::vector<size_t> widths(header.size(), 0);
  for (const auto &line : table)
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  std::ostringstream out;
  for (const auto &line : table) {
    // Padding after the last filled column is cut again, so that no line ends in spaces.
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) text += (c ? "  " : "") + padded(line[c], widths[c]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  }
  out << "\nEach cell: [n] when inside module n (below), else registered directly; the record version (none for a\n"
         "method registered by itself) and the flags; - = absent\n";
  std::vector<std::string> modules(moduleKeys.size());
  // The map is sorted by name, but the list should follow the numbers. They run from 1 without
  // gaps, so key - 1 fills each slot once.
  for (const auto &[name, key] : moduleKeys) modules[size_t(key - 1)] = name;
  for (size_t i = 0; i < modules.size(); ++i) out << "[" << i + 1 << "] " << modules[i] << '\n';
  bool shortened = false;
  // A name differs from its entry when it was shortened or numbered. In the wide form none does,
  // and the section is left out.
  for (size_t r = 0; r < names.size(); ++r) shortened = shortened || names[r] != matrix["rows"][r]["entry"];
  if (shortened) {
    out << "\nDeclarations:\n";
    for (size_t r = 0; r < names.size(); ++r)
      if (names[r] != matrix["rows"][r]["entry"])
        out << "  " << names[r] << " = " << matrix["rows"][r]["entry"].get<std::string>() << '\n';
  }
  out << "\nPer host version:\n";
  for (const json &run : matrix["runs"]) {
    out << "  " << versionLabel(run["hostVersion"].get<double>()) << ": ";
    // A crashed run has only its message; the fields read below exist only in a full document.
    if (run.contains("crashed")) {
      out << run["crashed"].get<std::string>() << '\n';
      continue;
    }
    StrictFindings f = strictFindings(run);
    out << "record version " << run["recordVersion"].get<int32_t>() << ", "
        << counted(run["log"].size(), "log line", "log lines") << " (" << f.layerLines << " of the registration layer), "
        << counted(run["stdout"].size(), "line", "lines") << " of standard output, "
        << counted(run["violations"].size(), "violation", "violations")
        << (run["pendingException"].is_null() ? "" : ", exception pending: " + exceptionText(run["pendingException"]))
        << '\n';
  }
  return out.str();
}

int runVersions(const Options &options, const std::function<int(const std::string &)> &fail) {
  // Checked before any child is started, so a library that cannot be used is reported once and not
  // for each version.
  if (auto problem = checkLibrary(options.plugin)) return fail(*problem);
  std::vector<json> documents;
  // A version that is not run gets a document marked as hung too. The check looks only at the last
  // document, so this mark carries the skip on to all later versions.
  for (double v : *options.versions) {
    // After a hang the rest would hang as well: they are not run.
    json d = !documents.empty() && documents.back().value("hung", false)
                 ? json{{"crashed", "not run: an earlier start-up did not finish"}, {"hung", true}}
                 : startInChild(options, v);
    // Ends the run with no table, even if earlier versions succeeded.
    if (d.contains("error")) return fail(d["error"].get<std::string>());
    documents.push_back(d);
  }
  json matrix = documentHead("versions");
  matrix["plugin"] = options.plugin;
  // Adds the matrix fields to the document head; a key present in both would take the matrix's
  // value.
  matrix.update(versionMatrix(*options.versions, documents));
  std::vector<std::string> failures;
  bool anyViolation = false, crashed = false;
  for (size_t i = 0; i < documents.size(); ++i) {
    std::string label = versionLabel((*options.versions)[i]);
    if (documents[i].contains("crashed")) {
      crashed = true;
      continue;
    }
    anyViolation = anyViolation || !documents[i]["violations"].empty();
    StrictFindings f = strictFindings(documents[i]);
    // The label goes in front because the causes of all versions end up in one joined text.
    if (f.failed()) failures.push_back(label + ": " + f.causeText());
  }
  std::string joined;
  for (const std::string &f : failures) joined += (joined.empty() ? "" : "; ") + f;
  if (options.strict) {
    std::string verdict = crashed ? "failed: a start-up did not complete" + (joined.empty() ? "" : "; " + joined)
                          : joined.empty() ? "passed at " + std::to_string(documents.size()) + " host versions"
                                           : "failed at " + joined;
    json causes = failures;
    // Put first so that the causes have the same order as the verdict text.
    if (crashed) causes.insert(causes.begin(), "a start-up did not complete");
    matrix["strict"] = {{"failed", crashed || !failures.empty()}, {"causes", causes}, {"verdict", verdict}};
    if (!options.json) std::cout << matrixText(matrix, options.wide) << "\nStrict: " << verdict << '\n';
  } else {
    // The key is written as null without the strict option, so a reader of the JSON finds it in
    // both cases.
    matrix["strict"] = nullptr;
    if (!options.json) std::cout << matrixText(matrix, options.wide);
  }
  if (options.json) std::cout << matrix.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  // In strict mode violations count only as far as strictFindings reports them; otherwise a single
  // violation at any version gives 1. A start-up that did not complete gives 1 in both modes.
  if (options.strict) return crashed || !failures.empty() ? 1 : 0;
  return crashed || anyViolation ? 1 : 0;
}

}  // namespace plugin_host
