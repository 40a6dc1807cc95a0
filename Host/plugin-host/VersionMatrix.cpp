#include "VersionMatrix.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <sstream>

#include "ElfCheck.h"
#include "Startup.h"
#include "Strict.h"

namespace plugin_host {
namespace {

using nlohmann::json;

// --- One start-up in a child process ---

void writeAll(int fd, const std::string &text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// A start-up that takes longer has hung (a child of a broken emulator
// spins); PLUGIN_HOST_CHILD_TIMEOUT (seconds) changes it.
int childSeconds() {
  const char *text = std::getenv("PLUGIN_HOST_CHILD_TIMEOUT");
  int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 60;
}

// Reads until end of file; false when the deadline passes first.
bool readAll(int fd, std::string &text) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(childSeconds());
  char buffer[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0 ? false : true;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    text.append(buffer, size_t(n));
  }
}

// The child's side: start-up, then the report document (or {"error": ...})
// down the pipe. _exit: the parent's buffers and exit handlers are not ours.
[[noreturn]] void childRun(int fd, const Options &options, double version) {
  json out;
  try {
    standin::HostConfig config = options.config;
    config.hostVersion = version;
    RunReport run;
    if (auto problem = startPlugin(options.plugin, config, options.debug, run)) {
      out = json{{"error", *problem}};
    } else {
      out = toJson(run);
      out["pendingException"] = run.pendingException;
    }
  } catch (const std::exception &e) {
    out = json{{"error", std::string("internal error: ") + e.what()}};
  }
  writeAll(fd, out.dump(-1, ' ', false, json::error_handler_t::replace));
  close(fd);
  _exit(0);
}

// A child that runs one start-up: its pid and the read end of its output.
struct Child {
  pid_t pid = -1;
  int output = -1;
  FILE *errors = nullptr;  // the spawned child's standard error
};

// Fork without exec: start-up runs once per process, and the child needs
// nothing but the plug-in's path.
std::optional<std::string> forkChild(const Options &options, double version, Child &child) {
  int fds[2];
  if (pipe(fds) != 0) return std::string("cannot create a pipe");
  std::cout.flush();
  std::fflush(nullptr);
  child.pid = fork();
  if (child.pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::string("cannot fork");
  }
  if (child.pid == 0) {
    close(fds[0]);
    childRun(fds[1], options, version);
  }
  close(fds[1]);
  child.output = fds[0];
  return std::nullopt;
}

// PLUGIN_HOST_EMULATOR ("qemu-aarch64 -L /"): each child is this program
// started afresh through that emulator, for emulators in which a forked child
// cannot run (under qemu-user /proc/self/exe is the guest program, which only
// the emulator can start). Empty or unset: children are forks.
std::vector<std::string> emulatorCommand() {
  std::vector<std::string> words;
  if (const char *text = std::getenv("PLUGIN_HOST_EMULATOR")) {
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
  }
  return words;
}

std::optional<std::string> spawnChild(const Options &options, double version, const std::vector<std::string> &emulator,
                                      Child &child) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return std::string("cannot find this program to start it again");
  self[n] = '\0';
  char versionText[40];
  std::snprintf(versionText, sizeof versionText, "%.17g", version);
  std::vector<std::string> words = emulator;
  for (const char *w : {static_cast<const char *>(self), "--json", "--strict", "--host-version",
                        static_cast<const char *>(versionText)})
    words.push_back(w);
  if (options.config.inRuntime) words.push_back("--in-runtime");
  if (options.debug) words.push_back("--debug");
  words.push_back(options.plugin);
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return std::string("cannot create a pipe");
  child.errors = std::tmpfile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  if (child.errors) posix_spawn_file_actions_adddup2(&actions, fileno(child.errors), 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  int failed = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (failed) {
    close(fds[0]);
    return "cannot start " + words[0] + ": " + std::strerror(failed);
  }
  child.output = fds[0];
  return std::nullopt;
}

// The first line the spawned child wrote to standard error, without the
// program's prefix.
std::string firstErrorLine(FILE *errors) {
  if (!errors) return "";
  std::rewind(errors);
  char line[4096] = "";
  if (!std::fgets(line, sizeof line, errors)) return "";
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::string prefix = "plugin-host: ";
  return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

json startInChild(const Options &options, double version) {
  Child child;
  std::vector<std::string> emulator = emulatorCommand();
  auto problem = emulator.empty() ? forkChild(options, version, child) : spawnChild(options, version, emulator, child);
  if (problem) {
    if (child.errors) std::fclose(child.errors);
    return json{{"error", *problem}};
  }
  std::string text;
  bool finished = readAll(child.output, text);
  close(child.output);
  if (!finished) kill(child.pid, SIGKILL);  // our own child, hung
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::string errorLine = firstErrorLine(child.errors);
  if (child.errors) std::fclose(child.errors);
  std::string at = "start-up at " + versionLabel(version);
  if (!finished)
    return json{{"crashed", at + " did not finish within " + std::to_string(childSeconds()) + " s"}, {"hung", true}};
  if (WIFSIGNALED(status)) return json{{"crashed", at + " ended by signal " + std::to_string(WTERMSIG(status))}};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2 && !errorLine.empty()) return json{{"error", errorLine}};
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return json{{"crashed", at + " reported nothing"}};
  return document;
}

// --- The matrix ---

struct Placement {
  std::string row;     // "class Foo", "extension FolderItem", "method Bar as Integer"
  std::string module;  // empty: directly
  int32_t version;
  std::string flags;
  size_t members;
};

size_t membersOf(const json &r) {
  size_t n = 0;
  for (const char *key : {"properties", "methods", "sharedProperties", "sharedMethods", "events", "constants"})
    if (r.contains(key)) n += r[key].size();
  return n;
}

// The class a built extension module extends: its methods all start with
// "(extends ref as X"; empty otherwise.
std::string extendedClass(const json &module) {
  std::string extended;
  for (const json &m : module["methods"]) {
    std::string d = m["declaration"];
    size_t at = d.find("(extends ref as ");
    if (at == std::string::npos) return "";
    at += 16;
    size_t end = d.find_first_of(",)", at);
    std::string cls = d.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!extended.empty() && cls != extended) return "";
    extended = cls;
  }
  return extended;
}

bool endsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<Placement> placementsOf(const json &document) {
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
        out.push_back({"extension " + extended, name, v, flags, membersOf(r)});
      } else if (endsWith(name, "GlobalsZKV")) {
        for (const json &m : r["methods"])
          out.push_back({"method " + m["declaration"].get<std::string>(), name, v, m["flags"], 0});
      } else {
        out.push_back({"module " + name, "", v, flags, membersOf(r)});
      }
    } else if (kind == "classExtension") {
      out.push_back({"extension " + r["name"].get<std::string>(), "", v, flags, membersOf(r)});
    } else {
      std::string name = r.value("name", std::string());
      out.push_back({kind + (name.empty() ? "" : " " + name), "", v, flags, membersOf(r)});
    }
  }
  return out;
}

std::string cellText(const json &cell, std::map<std::string, int> &moduleKeys) {
  if (cell.is_null()) return "-";
  std::string how = "direct";
  if (!cell["module"].is_null()) {
    std::string name = cell["module"];
    if (!moduleKeys.count(name)) moduleKeys.emplace(name, int(moduleKeys.size()) + 1);
    how = "[" + std::to_string(moduleKeys[name]) + "]";
  }
  // A method record carries no version of its own.
  int32_t version = cell["recordVersion"].get<int32_t>();
  std::string out = version ? how + " " + std::to_string(version) : how;
  if (!cell["flags"].get<std::string>().empty()) out += " " + cell["flags"].get<std::string>();
  return out;
}

std::string padded(const std::string &s, size_t width) { return s + std::string(width > s.size() ? width - s.size() : 0, ' '); }

}  // namespace

std::string versionLabel(double version) {
  char text[32];
  double hundredths = version * 100;
  bool twoDecimals = std::fabs(hundredths - std::round(hundredths)) < 1e-6;
  std::snprintf(text, sizeof text, twoDecimals ? "%.2f" : "%.3f", version);
  return text;
}

json versionMatrix(const std::vector<double> &versions, const std::vector<json> &documents) {
  json rows = json::array();
  std::map<std::string, size_t> rowIndex;
  json runs = json::array();
  for (size_t i = 0; i < versions.size(); ++i) {
    const json &d = documents[i];
    std::string label = versionLabel(versions[i]);
    json run{{"hostVersion", label}};
    if (d.contains("crashed")) {
      run["crashed"] = d["crashed"];
      runs.push_back(run);
      continue;
    }
    for (const Placement &p : placementsOf(d)) {
      if (!rowIndex.count(p.row)) {
        rowIndex.emplace(p.row, rows.size());
        rows.push_back(json{{"entry", p.row}, {"cells", json::object()}});
      }
      json &cells = rows[rowIndex[p.row]]["cells"];
      if (cells.contains(label)) continue;  // registered twice: the host keeps the first
      cells[label] = json{{"module", p.module.empty() ? json(nullptr) : json(p.module)},
                          {"recordVersion", p.version},
                          {"flags", p.flags},
                          {"members", p.members}};
    }
    StrictFindings f = strictFindings(d);
    run["recordVersion"] = d["recordVersion"];
    run["logLines"] = d["log"].size();
    run["layerLines"] = f.layerLines;
    run["violations"] = d["violations"].size();
    run["pendingException"] = f.pendingException;
    run["log"] = d["log"];
    run["violationTexts"] = d["violations"];
    runs.push_back(run);
  }
  json labels = json::array();
  for (double v : versions) labels.push_back(versionLabel(v));
  return json{{"versions", labels}, {"rows", rows}, {"runs", runs}};
}

std::string matrixText(const json &matrix) {
  std::map<std::string, int> moduleKeys;
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header{"Entry"};
  for (const json &v : matrix["versions"]) header.push_back(v);
  table.push_back(header);
  for (const json &row : matrix["rows"]) {
    std::vector<std::string> line{row["entry"].get<std::string>()};
    for (const json &v : matrix["versions"]) {
      std::string label = v;
      line.push_back(cellText(row["cells"].contains(label) ? row["cells"][label] : json(nullptr), moduleKeys));
    }
    table.push_back(line);
  }
  std::vector<size_t> widths(header.size(), 0);
  for (const auto &line : table)
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  std::ostringstream out;
  for (const auto &line : table) {
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) text += (c ? "  " : "") + padded(line[c], widths[c]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  }
  out << "\ndirect = registered directly, [n] = inside module n (below), - = absent; then the record version (none for\n"
         "a method registered by itself) and the flags\n";
  std::vector<std::string> names(moduleKeys.size());
  for (const auto &[name, key] : moduleKeys) names[size_t(key - 1)] = name;
  for (size_t i = 0; i < names.size(); ++i) out << "[" << i + 1 << "] " << names[i] << '\n';
  out << "\nPer host version:\n";
  for (const json &run : matrix["runs"]) {
    out << "  " << run["hostVersion"].get<std::string>() << ": ";
    if (run.contains("crashed")) {
      out << run["crashed"].get<std::string>() << '\n';
      continue;
    }
    out << "record version " << run["recordVersion"].get<int32_t>() << ", " << run["logLines"].get<size_t>()
        << " log lines (" << run["layerLines"].get<size_t>() << " of the registration layer), "
        << run["violations"].get<size_t>() << " violations" << (run["pendingException"].get<bool>() ? ", exception pending" : "")
        << '\n';
  }
  return out.str();
}

int runVersions(const Options &options, const std::function<int(const std::string &)> &fail) {
  if (auto problem = checkLibrary(options.plugin)) return fail(*problem);
  std::vector<json> documents;
  for (double v : *options.versions) {
    // After a hang the rest would hang as well: they are not run.
    json d = !documents.empty() && documents.back().contains("hung")
                 ? json{{"crashed", "not run: an earlier start-up did not finish"}, {"hung", true}}
                 : startInChild(options, v);
    if (d.contains("error")) return fail(d["error"].get<std::string>());
    documents.push_back(d);
  }
  json matrix = versionMatrix(*options.versions, documents);
  std::string failures;
  bool anyViolation = false, crashed = false;
  for (size_t i = 0; i < documents.size(); ++i) {
    if (documents[i].contains("crashed")) {
      crashed = true;
      continue;
    }
    anyViolation = anyViolation || !documents[i]["violations"].empty();
    StrictFindings f = strictFindings(documents[i]);
    if (f.failed()) failures += (failures.empty() ? "" : "; ") + versionLabel((*options.versions)[i]) + ": " + f.causes();
  }
  if (options.strict) {
    std::string verdict = crashed ? "failed: a start-up did not complete" + (failures.empty() ? "" : "; " + failures)
                          : failures.empty() ? "passed at " + std::to_string(documents.size()) + " host versions"
                                             : "failed at " + failures;
    matrix["strict"] = {{"failed", crashed || !failures.empty()}, {"verdict", verdict}};
    if (!options.json) {
      std::cout << matrixText(matrix) << "\nStrict: " << verdict << '\n';
      std::cout.flush();
    }
  } else if (!options.json) {
    std::cout << matrixText(matrix);
  }
  if (options.json) std::cout << matrix.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  std::cout.flush();
  if (options.strict) return crashed || !failures.empty() ? 1 : 0;
  return crashed || anyViolation ? 1 : 0;
}

}  // namespace plugin_host
