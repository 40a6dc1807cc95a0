// The 22 global functions as the developer's code calls them: neutral
// answers, out-parameters, the idle-time traces and the one real back end.
#include <set>

#include "PluginLibraryTest.h"

namespace zkv_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Finds each global function by its declaration text, calls it through a typed pointer and checks
// its answer, its out-parameters, its log lines and the references it takes or gives. Most answers
// are fixed; making a folder item from a path does real work and is tried in hosts with and
// without the entries it relies on. Strings and folder items made by a test belong to that test,
// which unlocks them. Tracing is switched through the module's property where the host has that
// module, and otherwise through the environment at start-up.
class GlobalFunctionsTest : public PluginLibraryTest {};

// Each declaration is a lookup key and has a C++ signature below: "byref Disk as FolderItem"
// becomes REALfolderItem * and Integer becomes int64_t. The cast in Global is unchecked, so the
// two have to change together.
const char *const kMount =
    "MacMountServerVolumeZKV(URL as string, MountDir as String, User as String, Password as String, byref Disk as "
    "FolderItem, flags as Integer) as Integer";
const char *const kUnmount =
    "MacUnmountVolumeZKV(volume as folderItem, Force as Boolean, byref dissenter as Integer) as Integer";
const char *const kNewFolderItem = "NewFolderItemFromAbsolutePathZKV(AbsolutePath as string) as FolderItem";

using MountFn = int64_t(REALstring, REALstring, REALstring, REALstring, REALfolderItem *, int64_t);
using UnmountFn = int64_t(REALfolderItem, bool, int64_t *);
using NewFolderItemFn = REALfolderItem(REALstring);

TEST_F(GlobalFunctionsTest, MountReleasesTheDiskItHoldsAndAnswersMinusOne) {
  auto *mount = Global<MountFn>(kMount);
  ASSERT_NE(mount, nullptr);
  REALfolderItem disk = host.makeFolderItem("/mnt/server");
  REALstring url = Str("smb://server/share");
  // One string serves as all four text arguments and is unlocked once at the end, so the call must
  // not release its string arguments.
  EXPECT_EQ(mount(url, url, url, url, &disk, 7), -1);
  EXPECT_EQ(disk, nullptr);
  // A null variable alone could also mean that the reference was dropped without being released.
  // The disk was the only object in this host, so a live count of 0 settles it.
  EXPECT_EQ(host.live(standin::Kind::Object), 0u) << "the folder item it held was not released";
  // Nil everywhere, the Disk variable already nil: touches nothing.
  EXPECT_EQ(mount(nullptr, nullptr, nullptr, nullptr, &disk, 0), -1);
  EXPECT_EQ(disk, nullptr);
  standin::REALUnlockString(url);
}

TEST_F(GlobalFunctionsTest, UnmountClearsDissenterAndAnswersMinusOne) {
  auto *unmount = Global<UnmountFn>(kUnmount);
  ASSERT_NE(unmount, nullptr);
  REALfolderItem volume = host.makeFolderItem("/mnt/server");
  for (REALfolderItem item : {volume, REALfolderItem(nullptr)}) {
    for (bool force : {false, true}) {
      // Any nonzero start value would do: it makes the clearing to 0 visible. It is set anew for
      // each of the four combinations of item and force.
      int64_t dissenter = 4711;
      EXPECT_EQ(unmount(item, force, &dissenter), -1);
      EXPECT_EQ(dissenter, 0);
    }
  }
  standin::REALUnlockObject(volume);
}

TEST_F(GlobalFunctionsTest, EveryOtherFunctionGivesItsNeutralAnswerAlsoForNilArguments) {
  REALstring text = Str("General");
  REALfolderItem item = host.makeFolderItem("/tmp");
  EXPECT_EQ(Global<uint64_t()>("MacGlobalIdleTimeZKV as UInt64")(), 0u);
  EXPECT_EQ(Global<double()>("GlobalIdleTimeZKV as double")(), 0.0);
  // These two return nothing, so the test only shows that they can be called and come back.
  Global<void()>("EnableScreenUpdatesZKV")();
  Global<void()>("DisableScreenUpdatesZKV")();
  for (REALstring path : {text, REALstring(nullptr)})
    EXPECT_EQ(Global<REALfolderItem(REALstring)>("PathToFolderItemZKV(path as string) as folderitem")(path), nullptr);
  for (REALfolderItem file : {item, REALfolderItem(nullptr)})
    EXPECT_EQ(Global<REALstring(REALfolderItem)>("FolderItemToPathZKV(file as folderitem) as string")(file), nullptr);
  EXPECT_EQ(Global<REALstring()>("CurrentAppearanceThemeZKV as String")(), nullptr);
  EXPECT_EQ(Global<REALobject()>("CGSessionZKV as CGSessionZKV")(), nullptr);
  Global<void()>("ShowCharacterPaletteZKV")();
  Global<void()>("StartDictationZKV")();
  EXPECT_FALSE(Global<bool()>("RunningOnCarbonXZKV as boolean")());
  for (REALstring name : {text, REALstring(nullptr)})
    EXPECT_EQ(Global<int64_t(REALstring)>("OpenMacOSXPreferencesPaneZKV(name as string) as integer")(name), -1);
  EXPECT_EQ(Global<int64_t()>("GetSystemUIModeZKV as integer")(), -1);
  EXPECT_EQ(Global<int64_t()>("GetSystemUIModeOptionsZKV as integer")(), -1);
  Global<void(int64_t, int64_t)>("SetSystemUIModeZKV(mode as integer, Options as integer)")(1, 2);
  EXPECT_EQ(Global<int64_t()>("GetHelpTagDelayZKV as integer")(), 0);
  Global<void(int64_t)>("SetHelpTagDelayZKV(value as integer)")(500);
  // The 500 just set is not kept: the getter answers 0 as it did before the call. The displayed
  // flag below behaves alike and stays false after being set to true.
  EXPECT_EQ(Global<int64_t()>("GetHelpTagDelayZKV as integer")(), 0);
  Global<void(bool)>("SetHelpTagDisplayedZKV(value as boolean)")(true);
  EXPECT_FALSE(Global<bool()>("GetHelpTagDisplayedZKV as boolean")());
  // Only nil is tried here, because this function gives a real folder item for a path.
  EXPECT_EQ(Global<NewFolderItemFn>(kNewFolderItem)(nullptr), nullptr);
  standin::REALUnlockObject(item);
  standin::REALUnlockString(text);
}

// Registered one by one below 2013.0 and from 3000.0, in the module between.
TEST_F(GlobalFunctionsTest, EveryEntryHasAHandlerOfItsOwnAtEveryHostVersion) {
  for (double version : kHostVersions) {
    SCOPED_TRACE(version);
    StartLibraryOn(version);
    // Filled anew for each version, next to a plain count of entries. If two entries shared one
    // handler, entries would be 22 but the set would hold 21.
    std::set<REALproc> handlers;
    size_t entries = 0;
    for (const standin::Registration &r : host.registrations()) {
      if (r.what == standin::Registration::What::Method) {
        ++entries;
        // A function registered by itself is resolved through the host, using its registered name
        // as the declaration; the module's handlers are read straight from its record.
        handlers.insert(host.findGlobalMethod(r.name));
      } else if (r.what == standin::Registration::What::Module && r.name == "MacOSXGlobalsZKV") {
        auto *m = static_cast<const REALmoduleDefinition *>(r.record);
        for (size_t i = 0; i < m->methodCount; ++i, ++entries) handlers.insert(m->methods[i].function);
      }
    }
    EXPECT_EQ(entries, 22u);
    EXPECT_EQ(handlers.size(), 22u);
    // A single missing handler would still count as one distinct value in the set, so null is
    // ruled out separately.
    EXPECT_FALSE(handlers.count(nullptr));
  }
}

TEST_F(GlobalFunctionsTest, IdleTimesTraceOnlyWhileTheDebuggingPropertyIsOn) {
  auto *idle = Global<double()>("GlobalIdleTimeZKV as double");
  auto *macIdle = Global<uint64_t()>("MacGlobalIdleTimeZKV as UInt64");
  // Start-up in SetUp ran with ZKVDEBUG unset, so tracing is expected to be off until the property
  // is set.
  EXPECT_THAT(LogLines([&] { EXPECT_EQ(idle(), 0.0); }), IsEmpty());
  EXPECT_THAT(LogLines([&] { EXPECT_EQ(macIdle(), 0u); }), IsEmpty());
  SetDebugging(true);
  EXPECT_THAT(LogLines([&] { EXPECT_EQ(idle(), 0.0); }),
              ElementsAre("ZKV Debug: GlobalIdleTimeZKV", "ZKV Debug: result 0.000000"));
  // This function writes its name only, while the one above adds a second line with the result in
  // six decimals.
  EXPECT_THAT(LogLines([&] { EXPECT_EQ(macIdle(), 0u); }), ElementsAre("ZKV Debug: MacGlobalIdleTimeZKV"));
  SetDebugging(false);
  EXPECT_THAT(LogLines([&] { idle(); macIdle(); }), IsEmpty());
}

TEST_F(GlobalFunctionsTest, ZKVDEBUGSwitchesTheTracesOnWhereNoModuleCarriesDebugging) {
  standin::HostConfig config;
  config.hostVersion = 3000.0;
  // StartLibrary sets the variable before the start and removes it afterwards. The traces below
  // still appear, so the setting has to be taken over during start-up.
  StartLibrary(config, "yes");
  bool flag = false;
  // Without this property SetDebugging would fail here, which leaves the environment variable as
  // the switch.
  EXPECT_FALSE(host.getSharedBoolean("MacOSXGlobalsZKV", "Debugging", &flag)) << "no module on 3000.0";
  auto *idle = Global<double()>("GlobalIdleTimeZKV as double");
  ASSERT_NE(idle, nullptr);
  EXPECT_THAT(LogLines([&] { idle(); }), ElementsAre("ZKV Debug: GlobalIdleTimeZKV", "ZKV Debug: result 0.000000"));
}

TEST_F(GlobalFunctionsTest, NewFolderItemFromAbsolutePathUsesTheHostsLookup) {
  auto *newItem = Global<NewFolderItemFn>(kNewFolderItem);
  REALstring path = Str("/tmp/some folder/file.txt");
  REALfolderItem item = newItem(path);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(host.className(item), "FolderItem");
  EXPECT_EQ(host.folderItemPath(item), "/tmp/some folder/file.txt");
  EXPECT_EQ(host.refCount(item), 1) << "the caller owns exactly one reference";
  standin::REALUnlockObject(item);
  standin::REALUnlockString(path);
}

TEST_F(GlobalFunctionsTest, NewFolderItemFromAbsolutePathFallsBackToTheConstructorWithoutTheLookup) {
  standin::HostConfig config;
  // Entries are removed by their full declaration. The host has to be started again with this
  // configuration, since SetUp already started it with the lookup in place.
  config.removed = {"GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem"};
  StartLibrary(config);
  SetDebugging(true);
  auto *newItem = Global<NewFolderItemFn>(kNewFolderItem);
  REALstring path = Str("/var/tmp/x");
  REALfolderItem item = nullptr;
  // LogLines returns the log and not the result of the call, so the lambda stores the item in a
  // variable outside.
  std::vector<std::string> lines = LogLines([&] { item = newItem(path); });
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(host.folderItemPath(item), "/var/tmp/x");
  // Shows which way the item was made: its path would be the same had the lookup been used.
  EXPECT_THAT(lines, testing::Contains("ZKV Debug: GetTrueFolderItem missing"));
  standin::REALUnlockObject(item);
  // Neither the lookup nor a constructor: nil, and the made object released.
  SetDebugging(false);
  standin::HostConfig bare = config;
  // Both constructor declarations go, so that neither form can stand in for the missing lookup.
  bare.removed.insert("Constructor(path As String, pathMode As FolderItem.PathModes, followAlias As Boolean)");
  bare.removed.insert("Constructor(path As String, pathMode As Integer = 0)");
  // The string belongs to the current host and is released before the restart resets it. After the
  // restart both the path and the function pointer are fetched anew.
  standin::REALUnlockString(path);
  StartLibrary(bare);
  path = Str("/var/tmp/x");
  EXPECT_EQ(Global<NewFolderItemFn>(kNewFolderItem)(path), nullptr);
  standin::REALUnlockString(path);
}

TEST_F(GlobalFunctionsTest, NewFolderItemFromANilPathIsNilWithoutATrace) {
  SetDebugging(true);
  auto *newItem = Global<NewFolderItemFn>(kNewFolderItem);
  // Debugging is on, so the empty log means that a nil path writes nothing, not that tracing was
  // off.
  EXPECT_THAT(LogLines([&] { EXPECT_EQ(newItem(nullptr), nullptr); }), IsEmpty());
}

}  // namespace
}  // namespace zkv_test
