// The debug file: candidates, modes, and a symbolic link planted at a name.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "PluginFixture.h"
#include "rbclassutil_start.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zkv_test::LogLines;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class DebugFileTest : public testing::Test {
 protected:
  // A part name of this process alone, so that parallel tests use other files.
  std::string part = "DebugFileTest-" + std::to_string(getpid());
  std::string tmpFile = "/tmp/zkvdebug " + part + ".txt";
  std::string varTmpFile = "/var/tmp/zkvdebug " + part + ".txt";

  void SetUp() override { gpartname = part.c_str(); }
  void TearDown() override {
    CloseDebugFile();
    unlink(tmpFile.c_str());
    unlink(varTmpFile.c_str());
    gpartname = nullptr;
  }
};

TEST_F(DebugFileTest, LinesGoToTheOpenFileAndBackToStderrAfterClose) {
  EXPECT_THAT(LogLines([] {
                OpenDebugFile();
                LogMessage("one");
                LogMessageX("two");
              }),
              IsEmpty());
  EXPECT_EQ(ReadFile(tmpFile), "ZKV Debug: one\ntwo\n");

  struct stat info {};
  ASSERT_EQ(stat(tmpFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_THAT(LogLines([] {
                CloseDebugFile();
                LogMessage("three");
              }),
              ElementsAre("ZKV Debug: three"));
  EXPECT_EQ(ReadFile(tmpFile), "ZKV Debug: one\ntwo\n");
}

TEST_F(DebugFileTest, OpenTruncatesAgainAndAppendKeepsEarlierLines) {
  OpenDebugFile();
  LogMessageX("first");
  OpenDebugFile();  // closes the first stream, truncates
  LogMessageX("second");
  EXPECT_EQ(ReadFile(tmpFile), "second\n");

  AppendDebugFile();
  LogMessageX("third");
  CloseDebugFile();
  EXPECT_EQ(ReadFile(tmpFile), "second\nthird\n");
  CloseDebugFile();  // nothing open: no effect
}

TEST_F(DebugFileTest, APlantedSymbolicLinkIsNotFollowed) {
  const std::string target = "/tmp/zkvdebug-target-" + std::to_string(getpid());
  { std::ofstream(target) << "keep\n"; }
  ASSERT_EQ(symlink(target.c_str(), tmpFile.c_str()), 0);

  EXPECT_THAT(LogLines([] {
                OpenDebugFile();
                LogMessageX("line");
                CloseDebugFile();
              }),
              IsEmpty());
  EXPECT_EQ(ReadFile(target), "keep\n");
  EXPECT_EQ(ReadFile(varTmpFile), "line\n");  // the next candidate

  AppendDebugFile();
  LogMessageX("more");
  CloseDebugFile();
  EXPECT_EQ(ReadFile(target), "keep\n");
  EXPECT_EQ(ReadFile(varTmpFile), "line\nmore\n");
  unlink(target.c_str());
}

// Runs fn in a fresh empty working directory.
void InScratchDirectory(const std::function<void()> &fn) {
  char scratch[] = "/tmp/zkvdebug-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(scratch), 0);
  fn();
  ASSERT_EQ(chdir(previous), 0);
  std::string cleanup = std::string("rm -rf '") + scratch + "'";
  ASSERT_EQ(system(cleanup.c_str()), 0);
}

TEST_F(DebugFileTest, LaterCandidatesAreRelativeToTheWorkingDirectory) {
  // A part name with a folder in it makes the /tmp and /var/tmp candidates fail.
  gpartname = "part/x";
  InScratchDirectory([] {
    ASSERT_EQ(mkdir("zkvdebug part", 0700), 0);
    OpenDebugFile();
    LogMessageX("relative");
    CloseDebugFile();
    EXPECT_EQ(ReadFile("zkvdebug part/x.txt"), "relative\n");
  });
  InScratchDirectory([] {
    ASSERT_EQ(mkdir("~", 0700), 0);  // "~" is a folder name here, not the home folder
    ASSERT_EQ(mkdir("~/zkvdebug part", 0700), 0);
    OpenDebugFile();
    LogMessageX("tilde");
    CloseDebugFile();
    EXPECT_EQ(ReadFile("~/zkvdebug part/x.txt"), "tilde\n");
  });
}

TEST_F(DebugFileTest, NoCandidateOpensGivesOneLineWithTheLastPath) {
  gpartname = "no-such-dir/x";
  EXPECT_THAT(LogLines([] {
                OpenDebugFile();
                LogMessageX("still on stderr");
              }),
              ElementsAre("Failed to open debug file: ~/zkvdebug no-such-dir/x.txt", "still on stderr"));
}

}  // namespace
