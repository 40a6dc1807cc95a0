// The runtime files this process maps (loader, C and C++ runtime, gconv
// modules) and the rule that they all come from one glibc build: the
// platform's multiarch directory, with or without the /usr prefix.
#pragma once

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zkv_test {

#if defined(__aarch64__)
inline const std::string kRuntimeDir = "/lib/aarch64-linux-gnu";
inline const std::string kLoader = "ld-linux-aarch64.so.1";
#elif defined(__x86_64__)
inline const std::string kRuntimeDir = "/lib/x86_64-linux-gnu";
inline const std::string kLoader = "ld-linux-x86-64.so.2";
#else
#error "no runtime directory known for this machine"
#endif

inline std::string BaseName(const std::string &path) { return path.substr(path.rfind('/') + 1); }

inline std::string DirName(const std::string &path) { return path.substr(0, path.rfind('/')); }

inline bool StartsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

inline bool IsGconvModule(const std::string &path) { return BaseName(DirName(path)) == "gconv"; }

// A file of the C or C++ runtime (the loader of any machine included).
inline bool IsRuntimeLibrary(const std::string &path) {
  static const char *const kPrefixes[] = {"ld-linux", "libc.so.",      "libm.so.",   "libstdc++.so.", "libgcc_s.so.",
                                          "libdl.so.", "libpthread.so.", "librt.so.", "libmvec.so."};
  for (const char *prefix : kPrefixes)
    if (StartsWith(BaseName(path), prefix)) return true;
  return false;
}

// Every runtime file mapped into this process, each once, as the kernel
// names it (symbolic links resolved).
inline std::vector<std::string> MappedRuntimeFiles() {
  std::set<std::string> files;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::string::size_type at = line.find('/');
    if (at == std::string::npos) continue;
    std::string path = line.substr(at);
    if (IsRuntimeLibrary(path) || IsGconvModule(path)) files.insert(path);
  }
  return {files.begin(), files.end()};
}

// The directory a runtime file must come from.
inline std::string ExpectedDir(const std::string &path) {
  return IsGconvModule(path) ? kRuntimeDir + "/gconv" : kRuntimeDir;
}

// One sentence for each runtime file outside the multiarch runtime, and for
// each required file name (exact base name) that is not mapped at all.
inline std::vector<std::string> RuntimeProblems(const std::vector<std::string> &files,
                                                const std::vector<std::string> &required) {
  std::vector<std::string> problems;
  for (const std::string &path : files) {
    std::string dir = DirName(path);
    if (StartsWith(dir, "/usr/")) dir.erase(0, 4);
    if (dir != ExpectedDir(path)) problems.push_back(path + " is not in /usr" + ExpectedDir(path));
  }
  for (const std::string &name : required) {
    bool mapped = false;
    for (const std::string &path : files) mapped = mapped || BaseName(path) == name;
    if (!mapped) problems.push_back(name + " is not mapped");
  }
  return problems;
}

}  // namespace zkv_test
