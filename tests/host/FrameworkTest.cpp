// Framework classes reached by declaration: FolderItem and MemoryBlock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::Host;
using testing::IsEmpty;

// Looks up framework members by their declaration text, casts the address to a function type that
// takes the object first, and calls it as the library would. Objects come from PluginNewInstance
// without arguments, so a test runs the loaded constructor on them before using them. There is no
// TearDown here: each test unlocks what it holds and checks the violations itself, and the first
// also removes the directory it made on disk.
class FrameworkTest : public host_test::FreshHostTest {
 protected:
  REALstring utf8(const std::string &s) { return host.makeString(s, kREALTextEncodingUTF8); }
};

TEST_F(FrameworkTest, FolderItemConstructorsAndTrueItem) {
  char dir[] = "/tmp/zkvhostXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // b.txt is written first, while item 1 is expected to be a.txt, so the order of creation must
  // not show through.
  for (const char *name : {"b.txt", "a.txt"}) std::ofstream(std::string(dir) + "/" + name) << "x";

  REALobject f = standin::PluginNewInstance("FolderItem");
  // Nothing checks this cast: the parameter types have to follow the declaration string, with the
  // object in front, or the call passes its arguments wrongly.
  auto constructor = reinterpret_cast<void (*)(REALobject, REALstring, int64_t, bool)>(standin::REALLoadObjectMethod(
      f, "Constructor(path As String, pathMode As FolderItem.PathModes, followAlias As Boolean)"));
  ASSERT_NE(constructor, nullptr);
  REALstring url = utf8(std::string("file://") + dir);
  constructor(f, url, 1, true);
  EXPECT_EQ(host.folderItemPath(static_cast<REALfolderItem>(f)), dir);

  auto trueItem = reinterpret_cast<REALobject (*)(REALobject, int64_t)>(
      standin::REALLoadObjectMethod(f, "TrueItem(Index as integer) as FolderItem"));
  REALobject first = trueItem(f, 1);
  EXPECT_EQ(host.folderItemPath(static_cast<REALfolderItem>(first)), std::string(dir) + "/a.txt");
  // Items count from 1 and the directory holds two files, so 3 is past the end and gives nil.
  EXPECT_EQ(trueItem(f, 3), nullptr);
  REALstring path = standin::REALpathFromFolderItem(static_cast<REALfolderItem>(first));
  EXPECT_EQ(host.bytes(path), std::string(dir) + "/a.txt");
  REALstring native = nullptr;
  EXPECT_TRUE(standin::REALGetPropValueString(first, "NativePath", &native));
  EXPECT_EQ(host.bytes(native), host.bytes(path));

  // The two strings read back carry references of their own, as the one made by utf8 does; all
  // three are released here.
  for (REALstring s : {url, path, native}) standin::REALUnlockString(s);
  standin::REALUnlockObject(first);
  standin::REALUnlockObject(f);
  // The files go first because rmdir removes only an empty directory.
  for (const char *name : {"a.txt", "b.txt"}) unlink((std::string(dir) + "/" + name).c_str());
  rmdir(dir);
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(FrameworkTest, EmptyPathRaisesThroughTheHandler) {
  struct Work {
    REALstring path;
  } work{utf8("")};
  // The callback is a plain function pointer, so its lambda can capture nothing; the path travels
  // through the data pointer, and work must outlive the call.
  REALobject e = standin::PluginCallFunctionWithExceptionHandler(
      [](void *data) {
        REALobject f = standin::PluginNewInstance("FolderItem");
        auto constructor = reinterpret_cast<void (*)(REALobject, REALstring, int64_t)>(
            standin::REALLoadObjectMethod(f, "Constructor(path As String, pathMode As Integer = 0)"));
        constructor(f, static_cast<Work *>(data)->path, 3);
        // The raise inside the constructor returns normally, so this line still runs and the
        // object is released.
        standin::REALUnlockObject(f);
      },
      &work);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(host.className(e), "UnsupportedOperationException");
  standin::REALUnlockObject(e);
  standin::REALUnlockString(work.path);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(FrameworkTest, MemoryBlockConstructorConversionsAndSize) {
  REALobject m = standin::PluginNewInstance("MemoryBlock");
  auto constructor = reinterpret_cast<void (*)(REALobject, int64_t)>(
      standin::REALLoadObjectMethod(m, "Constructor(bytes as Integer)"));
  constructor(m, 16);
  int64_t size = 0;
  EXPECT_TRUE(standin::REALGetPropValueInteger(m, "Size", &size));
  EXPECT_EQ(size, 16);
  auto toPtr = reinterpret_cast<void *(*)(REALobject)>(standin::REALLoadObjectMethod(m, "Operator_Convert() As Ptr"));
  EXPECT_EQ(toPtr(m), standin::memoryBlockGetPtr(static_cast<REALmemoryBlock>(m)));
  // Offset 15 is the last byte of the 16, so this checks that the block is zeroed up to its end.
  EXPECT_EQ(static_cast<char *>(toPtr(m))[15], 0);

  char bytes[4] = {};
  REALmemoryBlock wrapped = standin::PtrToMemoryBlock(bytes);
  // The block points at the caller's array instead of a copy, so the array has to outlive it. A
  // bare pointer carries no length, hence the size of -1 below.
  EXPECT_EQ(standin::memoryBlockGetPtr(wrapped), bytes);
  EXPECT_EQ(standin::memoryBlockGetSize(wrapped), -1);
  standin::REALUnlockObject(wrapped);
  standin::REALUnlockObject(m);
  EXPECT_THAT(host.violations(), IsEmpty());
}

TEST_F(FrameworkTest, RemovedMembersDoNotExist) {
  standin::HostConfig config;
  // Methods are removed by their full declaration, a property by class and name. The reset below
  // then replaces the default configuration that SetUp installed.
  config.removed = {"Constructor(bytes as Integer)", "MemoryBlock.Size",
                    "GetFolderItem(path as string, pathMode as integer) as folderitem"};
  host.reset(config);
  REALobject m = standin::PluginNewInstance("MemoryBlock");
  EXPECT_EQ(standin::REALLoadObjectMethod(m, "Constructor(bytes as Integer)"), nullptr);
  int64_t size = 0;
  EXPECT_FALSE(standin::REALGetPropValueInteger(m, "Size", &size));
  EXPECT_EQ(standin::REALLoadGlobalMethod(nullptr, "GetFolderItem(path as string, pathMode as integer) as folderitem"),
            nullptr);
  // A neighbouring global that is not in the removed list must still be found.
  EXPECT_NE(standin::REALLoadGlobalMethod(nullptr, "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem"),
            nullptr);
  standin::REALUnlockObject(m);
  EXPECT_THAT(host.violations(), IsEmpty());
}

}  // namespace
