// Shared by the path suites: a temporary directory with files named in
// several scripts, their expected path units written independently of the
// library (string literals of each width), and a fixture that starts the
// library with the folder-item lookups forgotten and REALLoadFrameworkMethod
// counted.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "REALexports.h"
#include "rbGetFolderItem.h"
#include "rbUtil.h"

namespace paths_test {

// One file name in its three encodings.
struct Name {
  const char *label;
  const char *utf8;
  std::u16string utf16;
  std::u32string utf32;
};

inline const std::vector<Name> &Names() {
  static const std::vector<Name> names = {
      {"ASCII", "plain.txt", u"plain.txt", U"plain.txt"},
      {"AccentedLatin", "caf\xC3\xA9 d\xC3\xA9j\xC3\xA0.txt", u"caf\u00E9 d\u00E9j\u00E0.txt",
       U"caf\u00E9 d\u00E9j\u00E0.txt"},
      {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", u"\u65E5\u672C\u8A9E.txt", U"\u65E5\u672C\u8A9E.txt"},
      {"Astral", "smile \xF0\x9F\x98\x80.txt", u"smile \U0001F600.txt", U"smile \U0001F600.txt"},
  };
  return names;
}

template <typename Char> std::basic_string<Char> Widen(const std::string &ascii) {
  return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// A fresh directory below /tmp, removed with what is in it.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/zkvpathsXXXXXX";
    if (mkdtemp(name)) path_ = name;
  }
  ~TempDir() {
    if (path_.empty()) return;
    if (DIR *dir = opendir(path_.c_str())) {
      while (dirent *e = readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) unlink((path_ + "/" + e->d_name).c_str());
      closedir(dir);
    }
    rmdir(path_.c_str());
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  // The full UTF-8 path of a name in the directory.
  std::string File(const std::string &name) const { return path_ + "/" + name; }
  // Writes a file and answers its path.
  std::string Write(const std::string &name, const std::string &contents) const {
    std::ofstream(File(name), std::ios::binary) << contents;
    return File(name);
  }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How often the library asked the host for each global method by declaration.
inline std::map<std::string, int> &FrameworkLookups() {
  static std::map<std::string, int> counts;
  return counts;
}
inline void *CountingLoadGlobalMethod(const char *module, const char *declaration) {
  if (declaration) ++FrameworkLookups()[declaration];
  auto real = reinterpret_cast<void *(*)(const char *, const char *)>(standin::Host::resolve("REALLoadGlobalMethod"));
  return real(module, declaration);
}
inline void *CountingResolve(const char *entryName) {
  if (entryName && std::strcmp(entryName, "REALLoadGlobalMethod") == 0)
    return reinterpret_cast<void *>(&CountingLoadGlobalMethod);
  return standin::Host::resolve(entryName);
}

constexpr const char *kGetFolderItem = "GetFolderItem(path as string, pathMode as integer) as folderitem";
constexpr const char *kGetTrueFolderItem = "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem";
constexpr const char *kConstructorWithAlias =
    "Constructor(path As String, pathMode As FolderItem.PathModes, followAlias As Boolean)";
constexpr const char *kConstructorPlain = "Constructor(path As String, pathMode As Integer = 0)";

class PathsTest : public zkv_test::PluginTest {
 protected:
  void SetUp() override { Restart({}); }
  // The library started anew in a host of this configuration, as a fresh
  // process would find it.
  void Restart(const standin::HostConfig &config, bool debugging = false) {
    host.reset(config);
    setDebugging(0);
    FrameworkLookups().clear();
    REALPluginMain(&CountingResolve);
    ForgetFolderItemLookups();
    setDebugging(debugging ? 1 : 0);
  }
  void TearDown() override {
    setDebugging(0);
    PluginTest::TearDown();
  }
  REALstring Utf8String(const std::string &bytes) { return host.makeString(bytes, kREALTextEncodingUTF8); }

  TempDir dir;
};

}  // namespace paths_test
