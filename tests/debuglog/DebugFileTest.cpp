// The debug file: candidates, modes, and a symbolic link planted at a name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "PluginFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zkv_test::LogLines;

// Gives an empty string for a missing file as well as for an empty one; tests that must tell them
// apart use Exists.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool Exists(const std::string &path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The descriptor of this process open on path, or -1.
int OpenDescriptorOf(const std::string &path) {
  // Each entry here is a link to what the descriptor has open. The kernel gives absolute paths, so
  // a relative path would never match.
  DIR *dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent *entry = readdir(dir)) {
    char link[PATH_MAX] = {};
    const std::string name = std::string("/proc/self/fd/") + entry->d_name;
    // readlink writes no terminator. The zeroed buffer and the byte held back keep link a valid
    // string.
    const ssize_t n = readlink(name.c_str(), link, sizeof link - 1);
    if (n > 0 && path == link) found = atoi(entry->d_name);
  }
  closedir(dir);
  return found;
}

// The part name and the open debug file are state of the whole process, so each test sets the name
// first and leaves nothing open for the next.
class DebugFileTest : public testing::Test {
 protected:
  // A part name of this process alone, so that parallel tests use other files.
  std::string part = "DebugFileTest-" + std::to_string(getpid());
  std::string tmpFile = "/tmp/zkvdebug " + part + ".txt";
  std::string varTmpFile = "/var/tmp/zkvdebug " + part + ".txt";
  std::string relativeFile = "zkvdebug " + part + ".txt";

  void SetUp() override { SetLogPartName(part.c_str()); }
  void TearDown() override {
    // Also covers a test that stopped at a failed ASSERT with the file still open; otherwise later
    // log lines would go to a deleted file.
    CloseDebugFile();
    for (const std::string &f : {tmpFile, varTmpFile, relativeFile}) unlink(f.c_str());
    SetLogPartName(nullptr);
  }
  // The first candidate holds content, or does not exist for null.
  void Prepare(const char *content) {
    unlink(tmpFile.c_str());
    // The temporary stream is destroyed at the end of the statement, so the content is on disk
    // before the code under test opens the file.
    if (content) std::ofstream(tmpFile) << content;
  }
};

TEST_F(DebugFileTest, LinesGoToTheOpenFileAndBackToStderrAfterClose) {
  EXPECT_THAT(LogLines([] {
                OpenDebugFile();
                LogMessage("one");
                LogMessageX("two");
              }),
              IsEmpty());
  // Read while the debug file is still open, so lines must be flushed as they are written. Only
  // LogMessage adds the prefix.
  EXPECT_EQ(ReadFile(tmpFile), "ZKV Debug: one\ntwo\n");

  struct stat info {};
  ASSERT_EQ(stat(tmpFile.c_str(), &info), 0);
  // Under the common umask 022 a plain fopen would give 0644, so 0600 has to be asked for when the
  // file is created.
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

  // Appending must refuse the link too and reach the same second candidate, whose earlier line
  // stays.
  AppendDebugFile();
  LogMessageX("more");
  CloseDebugFile();
  EXPECT_EQ(ReadFile(target), "keep\n");
  EXPECT_EQ(ReadFile(varTmpFile), "line\nmore\n");
  unlink(target.c_str());
}

// Runs fn in a fresh empty working directory.
void InScratchDirectory(const std::function<void()> &fn) {
  // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
  char scratch[] = "/tmp/zkvdebug-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(scratch), 0);
  fn();
  // A failed ASSERT inside fn leaves only fn, so the way back and the removal still run.
  ASSERT_EQ(chdir(previous), 0);
  std::string cleanup = std::string("rm -rf '") + scratch + "'";
  ASSERT_EQ(system(cleanup.c_str()), 0);
}

TEST_F(DebugFileTest, LaterCandidatesAreRelativeToTheWorkingDirectory) {
  // A part name with a folder in it makes the /tmp and /var/tmp candidates fail.
  SetLogPartName("part/x");
  InScratchDirectory([] {
    ASSERT_EQ(mkdir("zkvdebug part", 0700), 0);
    OpenDebugFile();
    LogMessageX("relative");
    CloseDebugFile();
    EXPECT_EQ(ReadFile("zkvdebug part/x.txt"), "relative\n");
  });
  // The new directory has no "zkvdebug part" folder, so the plain relative candidate fails and the
  // one under "~" is reached.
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
  SetLogPartName("no-such-dir/x");
  EXPECT_THAT(LogLines([] {
                OpenDebugFile();
                LogMessageX("still on stderr");
              }),
              ElementsAre("Failed to open debug file: ~/zkvdebug no-such-dir/x.txt", "still on stderr"));
}

// OpenDebugFileMode used to truncate for every mode but "a", so that "r" and
// "r+" emptied an existing file.
struct ModeCase {
  const char *mode;
  int access;           // O_RDONLY, O_WRONLY or O_RDWR
  bool append;          // O_APPEND
  // For "r+" the four bytes "new\n" replace "old " at the start, which leaves "new\nline\n".
  // Truncation would leave "new\n", appending "old line\nnew\n".
  const char *written;  // the file after "old line" was there and "new" was written
};

// One "b" may follow the letter or the "+".
const ModeCase kModes[] = {
    {"r", O_RDONLY, false, "old line\n"},     {"rb", O_RDONLY, false, "old line\n"},
    {"r+", O_RDWR, false, "new\nline\n"},     {"r+b", O_RDWR, false, "new\nline\n"},
    {"rb+", O_RDWR, false, "new\nline\n"},    {"w", O_WRONLY, false, "new\n"},
    {"wb", O_WRONLY, false, "new\n"},         {"w+", O_RDWR, false, "new\n"},
    {"w+b", O_RDWR, false, "new\n"},          {"wb+", O_RDWR, false, "new\n"},
    {"a", O_WRONLY, true, "old line\nnew\n"}, {"ab", O_WRONLY, true, "old line\nnew\n"},
    {"a+", O_RDWR, true, "old line\nnew\n"},  {"a+b", O_RDWR, true, "old line\nnew\n"},
    {"ab+", O_RDWR, true, "old line\nnew\n"},
};

// Checks the flags on the live descriptor and then the resulting content, since "a" and "w" share
// the access mode O_WRONLY.
TEST_F(DebugFileTest, OpenDebugFileModeMapsEachModeToItsOpenFlags) {
  for (const ModeCase &c : kModes) {
    SCOPED_TRACE(c.mode);
    Prepare("old line\n");
    OpenDebugFileMode(c.mode);
    const int fd = OpenDescriptorOf(tmpFile);
    ASSERT_GE(fd, 0) << "the existing file was opened";
    const int status = fcntl(fd, F_GETFL);
    EXPECT_EQ(status & O_ACCMODE, c.access);
    EXPECT_EQ((status & O_APPEND) != 0, c.append);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "close-on-exec";
    LogLines([] { LogMessageX("new"); });  // a read-only stream loses the line
    CloseDebugFile();
    EXPECT_EQ(ReadFile(tmpFile), c.written);
  }
}

TEST_F(DebugFileTest, OpenDebugFileModeCreatesOnlyForWriteAndAppendModesWithOwnerOnlyAccess) {
  for (const ModeCase &c : kModes) {
    SCOPED_TRACE(c.mode);
    Prepare(nullptr);
    // The first letter decides this alone; a "+" adds access but never lets "r" create a file.
    const bool creates = c.mode[0] != 'r';
    const std::vector<std::string> lines = LogLines([&] {
      OpenDebugFileMode(c.mode);
      CloseDebugFile();
    });
    EXPECT_EQ(Exists(tmpFile), creates);
    if (creates) {
      EXPECT_THAT(lines, IsEmpty());
      struct stat info {};
      ASSERT_EQ(stat(tmpFile.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
    } else {
      // No candidate exists to read: nothing made anywhere, the one line.
      EXPECT_FALSE(Exists(varTmpFile));
      EXPECT_FALSE(Exists(relativeFile));
      EXPECT_THAT(lines, ElementsAre("Failed to open debug file: ~/zkvdebug " + part + ".txt"));
    }
  }
}

TEST_F(DebugFileTest, OpenDebugFileModeFailsEveryCandidateForAnUnknownMode) {
  // Near misses of valid modes, such as a second "b" or "+". None may fall back to a similar mode,
  // and the old content shows that the file was not truncated before the mode was rejected.
  for (const char *mode : {"", "x", "rw", "r++", "rbb", "wx", "b", "+", "a+x", "e"}) {
    SCOPED_TRACE(mode);
    Prepare("old line\n");
    EXPECT_THAT(LogLines([&] {
                  OpenDebugFileMode(mode);
                  LogMessageX("on stderr");
                }),
                ElementsAre("Failed to open debug file: ~/zkvdebug " + part + ".txt", "on stderr"));
    EXPECT_EQ(ReadFile(tmpFile), "old line\n");
    EXPECT_FALSE(Exists(varTmpFile));
  }
  EXPECT_THAT(LogLines([] { OpenDebugFileMode(nullptr); }),
              ElementsAre("Failed to open debug file: ~/zkvdebug " + part + ".txt"));
}

TEST_F(DebugFileTest, OpenDebugFileModeFollowsNoPlantedLinkInAnyMode) {
  const std::string target = "/tmp/zkvdebug-mode-target-" + std::to_string(getpid());
  for (const ModeCase &c : kModes) {
    SCOPED_TRACE(c.mode);
    { std::ofstream(target) << "keep\n"; }
    // symlink fails when the name exists, and the link of the previous round is still there.
    unlink(tmpFile.c_str());
    ASSERT_EQ(symlink(target.c_str(), tmpFile.c_str()), 0);
    LogLines([&] {
      OpenDebugFileMode(c.mode);
      LogMessageX("line");
      CloseDebugFile();
    });
    EXPECT_EQ(ReadFile(target), "keep\n");
    // Write and append modes move on to this candidate. Without the removal, a later mode would
    // start with a file left by an earlier one.
    unlink(varTmpFile.c_str());
  }
  unlink(target.c_str());
}

}  // namespace
