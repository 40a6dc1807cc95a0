// The counts the part declares against the lists they count: the count in
// MacOSXDefinitions.h and the counts README states. A mismatch names the
// recipe in docs/contributing.md that lists every file to touch.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "MacOSXDefinitions.h"
#include "PluginFixture.h"

namespace {

// Counts stated in the README and in a header are compared with the lists they describe.
// ReadReadme loads the text, StatedCount extracts one number from it, and each DeclaredCount row
// pairs a stated number with a counted one. The global functions form a chain: the constant is
// checked against the registered list, then the README against the constant.
std::string ReadReadme() {
  std::ifstream in(std::string(ZKV_TEST_DATA) + "/../../README.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number in the first match of pattern's group 1; -1 when none.
long StatedCount(const std::string &text, const char *pattern) {
  std::smatch match;
  // A count is never -1, so README wording that stops matching fails the comparison instead of
  // passing unnoticed.
  if (!std::regex_search(text, match, std::regex(pattern))) return -1;
  return std::stol(match[1].str());
}

// Only declared and listed are compared; the other fields word the failure message.
struct DeclaredCount {
  const char *what;
  long declared;
  const char *declaredWhere;
  long listed;
  const char *listedWhere;
  const char *recipe;
};

class DeclaredCountsTest : public zkv_test::PluginTest {};

TEST_F(DeclaredCountsTest, EveryDeclaredCountMatchesItsList) {
  const std::string readme = ReadReadme();
  // An unopened file reads as empty text. Stopping here keeps that cause from being buried under
  // README rows that all report -1.
  ASSERT_FALSE(readme.empty()) << "README.md not found next to tests/";
  const long globals = static_cast<long>(kGlobalFunctionCount);
  const DeclaredCount cases[] = {
      {"global functions", globals, "kGlobalFunctionCount in Plugins/MacOSX/MacOSXDefinitions.h",
       static_cast<long>(GlobalMethodDefinitions().size()), "kGlobalMethods in Plugins/MacOSX/GlobalFunctions.cpp",
       "A global function"},
      {"global functions", StatedCount(readme, R"(\| (\d+) global functions)"), "README.md, What it registers",
       globals, "kGlobalFunctionCount in Plugins/MacOSX/MacOSXDefinitions.h", "A global function"},
      {"constants of CopyFileZKV", StatedCount(readme, R"(CopyFileZKV`: [^|]*?(\d+) constants)"),
       "README.md, What it registers", static_cast<long>(CopyFileZKVDefinition()->constantCount),
       "Plugins/MacOSX/rbCopyFile.cpp", "A class"},
      {"methods of FolderChangedNotificationZKV",
       StatedCount(readme, R"(FolderChangedNotificationZKV` \((\d+) methods)"), "README.md, What it registers",
       static_cast<long>(FolderChangedNotificationZKVDefinition()->methodCount), "Plugins/MacOSX/filenotification.cpp",
       "A class"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports all of them.
  for (const DeclaredCount &c : cases) {
    EXPECT_EQ(c.declared, c.listed) << c.declaredWhere << " says " << c.declared << " " << c.what << ", "
                                    << c.listedWhere << " has " << c.listed
                                    << ": follow docs/contributing.md, Recipes, \"" << c.recipe
                                    << "\", which names every file to change";
  }
}

}  // namespace
