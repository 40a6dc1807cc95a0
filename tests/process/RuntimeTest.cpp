// The process runs on one glibc build: loader, libc, libm, the C++ runtime
// and the gconv modules all from the platform's multiarch directory. Under
// qemu with the cross sysroot as prefix, the sysroot's loader mapped the
// multiarch libc and libm next to itself, and forked children never returned.
#include <gtest/gtest.h>
#include <iconv.h>

#include <iostream>
#include <string>
#include <vector>

#include "RuntimeMaps.h"

namespace {

using zkv_test::kLoader;
using zkv_test::kRuntimeDir;
using zkv_test::RuntimeProblems;

TEST(RuntimeTest, NoSecondGlibcBuildMapped) {
  // Makes iconv map its module for this conversion.
  iconv_t conversion = iconv_open("WINDOWS-1252", "UTF-8");
  ASSERT_NE(conversion, reinterpret_cast<iconv_t>(-1)) << "iconv has no module for WINDOWS-1252";
  std::vector<std::string> files = zkv_test::MappedRuntimeFiles();
  iconv_close(conversion);

  for (const std::string &file : files) std::cout << "mapped: " << file << '\n';
  std::vector<std::string> problems = RuntimeProblems(files, {kLoader, "libc.so.6", "libm.so.6", "CP1252.so"});
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

struct MapsCase {
  const char *what;
  std::vector<std::string> files;
  size_t problems;
};

// The rule itself, on the mappings seen with each emulator prefix.
TEST(RuntimeTest, RuleTellsMixedRuntimesApart) {
  const std::string multiarch = "/usr" + kRuntimeDir;
  const std::string sysroot = "/usr/" + kRuntimeDir.substr(5) + "/lib";
  const std::vector<std::string> required = {kLoader, "libc.so.6", "libm.so.6"};
  const MapsCase cases[] = {
      {"one runtime", {multiarch + "/" + kLoader, multiarch + "/libc.so.6", multiarch + "/libm.so.6",
                       multiarch + "/gconv/CP1252.so"}, 0},
      {"without the /usr prefix", {kRuntimeDir + "/" + kLoader, kRuntimeDir + "/libc.so.6",
                                   kRuntimeDir + "/libm.so.6", multiarch + "/gconv/CP1252.so"}, 0},
      {"sysroot loader, multiarch libc", {sysroot + "/" + kLoader, multiarch + "/libc.so.6",
                                          multiarch + "/libm.so.6", multiarch + "/gconv/CP1252.so"}, 1},
      {"sysroot libraries by LD_LIBRARY_PATH", {multiarch + "/" + kLoader, sysroot + "/libc.so.6",
                                                sysroot + "/libm.so.6", sysroot + "/libstdc++.so.6.0.30"}, 3},
      {"gconv module of the sysroot", {multiarch + "/" + kLoader, multiarch + "/libc.so.6",
                                       multiarch + "/libm.so.6", sysroot + "/gconv/CP1252.so"}, 1},
      {"libm missing", {multiarch + "/" + kLoader, multiarch + "/libc.so.6"}, 1},
  };
  for (const MapsCase &c : cases)
    EXPECT_EQ(RuntimeProblems(c.files, required).size(), c.problems) << c.what;
}

}  // namespace
