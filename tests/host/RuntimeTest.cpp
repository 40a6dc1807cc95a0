// Runtime entries: messages, debug and thread questions, instances by
// reference and record, shared methods, interface routines, plug-in data,
// events with and without a handler, delegates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Data {
  int64_t level;
};

int64_t area(REALobject) { return 12; }
int64_t create(int64_t n) { return n + 1; }
REALevent gEvents[] = {{"Changed(level As Integer) As Boolean", 0, 0, nullptr}, {"Closed()", 0, 0, nullptr}};
REALmethodDefinition gMethods[] = {{reinterpret_cast<REALproc>(&area), nullptr, "Area() As Integer", 0, 0, nullptr}};
REALmethodDefinition gShared[] = {
    {reinterpret_cast<REALproc>(&create), nullptr, "Create(n As Integer) As Integer", 0, 0, nullptr}};

class RuntimeTest : public host_test::FreshHostTest {
 protected:
  void SetUp() override {
    FreshHostTest::SetUp();
    shape = REALclassDefinition{};
    shape.version = 13;
    shape.name = "Shape";
    shape.dataSize = sizeof(Data);
    shape.events = gEvents;
    shape.eventCount = 2;
    shape.methods = gMethods;
    shape.methodCount = 1;
    shape.sharedMethods = gShared;
    shape.sharedMethodCount = 1;
    shape.interfaces = "Measurable, Printable";
    square = REALclassDefinition{};
    square.version = 13;
    square.name = "Square";
    square.superName = "Shape";
    standin::PluginRegisterClass(&shape);
    standin::PluginRegisterClass(&square);
  }
  void TearDown() override {
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  static inline REALclassDefinition shape, square;
};

TEST_F(RuntimeTest, MessagesAreRecordedForTheReport) {
  REALstring hello = standin::REALBuildString("hello", 5);
  standin::RuntimeMsgBox(hello);
  auto msgBox = reinterpret_cast<void (*)(REALstring)>(standin::REALLoadGlobalMethod(nullptr, "MsgBox(s As String)"));
  ASSERT_NE(msgBox, nullptr);
  msgBox(hello);
  standin::RuntimeMsgBox(nullptr);
  standin::REALUnlockString(hello);
  EXPECT_THAT(host.messages(), ElementsAre("hello", "hello", ""));
}

TEST_F(RuntimeTest, DebugModeAndThreadsAreAnsweredAsTheHostRuns) {
  EXPECT_FALSE(standin::REALInDebugMode());
  EXPECT_TRUE(standin::IsXojoMainThread());
  EXPECT_TRUE(standin::IsXojoThread());
  bool main = true, any = true;
  std::thread([&] {
    main = standin::IsXojoMainThread();
    any = standin::IsXojoThread();
  }).join();
  EXPECT_FALSE(main);
  EXPECT_FALSE(any);
  standin::HostConfig config;
  config.inDebugMode = true;
  host.reset(config);
  EXPECT_TRUE(standin::REALInDebugMode());
  EXPECT_FALSE(standin::IsDarkMode());
}

TEST_F(RuntimeTest, InstancesSharedMethodsInterfacesAndPluginData) {
  REALclassRef ref = standin::pluginObjectType("Square");
  REALobject a = standin::CreateInstance(ref);
  REALobject b = standin::PluginNewInstanceOfClass(&square);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto shared = reinterpret_cast<int64_t (*)(int64_t)>(
      standin::PluginLoadSharedMethod(ref, "Create(n As Integer) As Integer"));  // inherited
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared(4), 5);
  EXPECT_EQ(standin::GetInterfaceRoutine(a, "Printable", "Area"), reinterpret_cast<REALproc>(&area));
  EXPECT_EQ(standin::GetInterfaceRoutine(a, "Drawable", "Area"), nullptr);
  EXPECT_EQ(standin::PluginGetPluginData(a, standin::pluginObjectType("Shape")), host.instanceData(a));
  EXPECT_EQ(standin::PluginGetPluginData(a, standin::pluginObjectType("MemoryBlock")), nullptr);
  for (REALobject o : {a, b}) standin::REALUnlockObject(o);
  static REALclassDefinition never{};
  EXPECT_EQ(standin::PluginNewInstanceOfClass(&never), nullptr);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("a class record the host was never given")));
}

RBBoolean changedHandler(REALobject, RBInteger level) { return level > 2; }
RBBoolean otherHandler(REALobject, RBInteger) { return 0; }

TEST_F(RuntimeTest, EventsAreNumberedAndAnsweredWithAndWithoutAHandler) {
  EXPECT_EQ(gEvents[0].forSystemUse, 1);
  EXPECT_EQ(gEvents[1].forSystemUse, 2);
  REALobject o = standin::PluginNewInstance("Square");  // handles its superclass's events
  EXPECT_EQ(standin::GetEventInstance(o, gEvents[0].forSystemUse), nullptr);
  REALstring changed = standin::REALBuildString("Changed", 7);
  EXPECT_FALSE(standin::PluginIsEventHandled(o, changed));
  ASSERT_TRUE(host.attachEventHandler(o, "changed", reinterpret_cast<void *>(&changedHandler)));
  EXPECT_TRUE(standin::PluginIsEventHandled(o, changed));
  auto handler = reinterpret_cast<RBBoolean (*)(REALobject, RBInteger)>(standin::GetEventInstance(o, 1));
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(handler(o, 3));
  EXPECT_EQ(standin::GetEventInstance(o, 2), nullptr);
  EXPECT_FALSE(standin::PluginRemoveEventHandler(o, changed, reinterpret_cast<void *>(&otherHandler)));
  EXPECT_TRUE(standin::PluginRemoveEventHandler(o, changed, reinterpret_cast<void *>(&changedHandler)));
  EXPECT_TRUE(standin::PluginAddEventHandler(o, changed, reinterpret_cast<void *>(&otherHandler)));
  EXPECT_EQ(standin::GetEventInstance(o, 1), reinterpret_cast<void *>(&otherHandler));
  REALstring missing = standin::REALBuildString("Missing", 7);
  EXPECT_FALSE(standin::PluginAddEventHandler(o, missing, reinterpret_cast<void *>(&otherHandler)));
  EXPECT_THAT(host.eventsOf(o), ElementsAre("Changed(level As Integer) As Boolean", "Closed()"));
  EXPECT_EQ(standin::GetEventInstance(o, 99), nullptr);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("99, which is no event number")));
  for (REALstring s : {changed, missing}) standin::REALUnlockString(s);
  standin::REALUnlockObject(o);
}

int64_t invoke(REALobject, int64_t x) { return x * 2; }

TEST_F(RuntimeTest, ADelegateAnswersItsInvoker) {
  REALobject d = host.makeDelegate(reinterpret_cast<void *>(&invoke), nullptr);
  auto invoker = reinterpret_cast<int64_t (*)(REALobject, int64_t)>(standin::PluginGetDelegateInvoker(d));
  ASSERT_NE(invoker, nullptr);
  EXPECT_EQ(invoker(d, 21), 42);
  standin::REALUnlockObject(d);
}

TEST_F(RuntimeTest, AmpersandsAndFolderItemsByPath) {
  REALstring s = standin::REALBuildString("&Save && &Quit", 14);
  standin::REALStripAmpersands(&s);
  EXPECT_EQ(host.bytes(s), "Save & Quit");
  standin::REALUnlockString(s);
  REALfolderItem f = standin::FolderItemFromPath("/tmp/x");
  EXPECT_EQ(host.folderItemPath(f), "/tmp/x");
  standin::REALUnlockObject(f);
  EXPECT_EQ(standin::FolderItemFromPath(""), nullptr);
}

}  // namespace
