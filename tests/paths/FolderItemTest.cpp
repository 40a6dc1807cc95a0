// The FolderItem extension's handlers and the folder-item lookups: the
// host's globals, the path-mode rules, the one-time lookup and the
// constructor fallback with each kind of host.
#include "FolderItemExtension.h"
#include "PathsTestSupport.h"

namespace paths_test {
namespace {

using standin::FolderItemCall;
using Via = FolderItemCall::Via;
using zkv_test::LogLines;

// Path getters and folder item lookups run against a simulated host that records the route by
// which each item was asked for, with its path mode and alias flag. A test that needs a different
// host fills a HostConfig and calls Restart before it makes strings or objects, and the Call
// matcher then checks the recorded calls. Two routes are covered: the host's global functions, and
// the FolderItem constructors that take over when those globals are removed. HostStringRef and
// HostObjectRef own what the calls return until the end of their scope.
MATCHER_P3(Call, via, pathMode, followAlias, "") {
  return arg.via == via && arg.pathMode == pathMode && arg.followAlias == followAlias;
}

TEST_F(PathsTest, PathGettersGiveTheNativePath) {
  const std::string file = dir.File(Names()[2].utf8);
  HostObjectRef item(host.makeFolderItem(file));
  HostStringRef unix(UnixpathZKV(item.get()));
  HostStringRef absolute(AbsolutePathZKV(item.get()));
  EXPECT_EQ(host.bytes(unix.get()), file);
  EXPECT_EQ(host.bytes(absolute.get()), file);
  EXPECT_EQ(VolumeSupportsHugeFilesZKV(item.get()), -1);
  EXPECT_EQ(VolumeSupportsHugeFilesZKV(nullptr), -1);
}

TEST_F(PathsTest, PathGettersOfNilAreNilAndStillTraced) {
  setDebugging(1);
  char expected[64];
  // C libraries print a null %p differently, so the expected ending is formatted at run time
  // instead of being spelled out.
  std::snprintf(expected, sizeof expected, " %p", static_cast<void *>(nullptr));
  auto lines = LogLines([] {
    EXPECT_EQ(UnixpathZKV(nullptr), nullptr);
    EXPECT_EQ(AbsolutePathZKV(nullptr), nullptr);
  });
  // ElementsAre also fixes the number and order of the lines: one trace for each getter and
  // nothing else.
  EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith(std::string("UnixpathZKV") + expected),
                                          testing::EndsWith(std::string("AbsolutePathZKV") + expected)));
}

// How each host version maps a requested path mode for the host's lookup.
struct ModeCase {
  const char *label;
  double hostVersion;
  int64_t requested;
  // The mode the host must receive. In the cases below it differs from the requested one only for
  // mode 3 on a host before 2013.
  int64_t passed;
};

class PathModeTest : public PathsTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(PathModeTest, HostLookupsReceiveTheMappedMode) {
  const ModeCase &c = GetParam();
  standin::HostConfig config;
  config.hostVersion = c.hostVersion;
  Restart(config, true);
  // Mode 1 takes a URL. Its item must still name the plain path /tmp/x, like those of the other
  // modes.
  HostStringRef path(Utf8String(c.requested == 1 ? "file:///tmp/x" : "/tmp/x"));
  std::vector<std::string> lines = LogLines([&] {
    HostObjectRef plain(rbGetFolderItem(path.get(), c.requested));
    HostObjectRef trueItem(rbGetTrueFolderItem(path.get(), c.requested));
    ASSERT_NE(plain.get(), nullptr);
    ASSERT_NE(trueItem.get(), nullptr);
    EXPECT_EQ(host.folderItemPath(static_cast<REALfolderItem>(plain.get())), "/tmp/x");
  });
  // The exact list shows one host call per lookup, made through the global function and not
  // through a constructor.
  EXPECT_THAT(host.folderItemCalls(),
              testing::ElementsAre(Call(Via::GetFolderItem, c.passed, false), Call(Via::GetTrueFolderItem, c.passed, false)));
  // Both lookups trace the mode after mapping, hence two matches: a request for 3 on host 2012.02
  // must log "pathmode 0".
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("pathmode " + std::to_string(c.passed))).Times(2));
}

INSTANTIATE_TEST_SUITE_P(Versions, PathModeTest,
                         testing::Values(ModeCase{"NativeBelow2013Becomes0", 2012.02, 3, 0},
                                         ModeCase{"NativeFrom2013Stays", 2013.0, 3, 3},
                                         ModeCase{"UrlBelow2013Stays", 2012.02, 1, 1},
                                         ModeCase{"DefaultStays", 2023.05, 0, 0}),
                         [](const testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.label); });

TEST_F(PathsTest, MissingGlobalsAreLookedUpOnceThenTheConstructorEveryCall) {
  standin::HostConfig config;
  config.removed = {kGetFolderItem, kGetTrueFolderItem};
  Restart(config, true);
  HostStringRef path(Utf8String("/tmp/x"));
  auto lines = LogLines([&] {
    // The second round shows that a failed lookup is remembered as well as a successful one: the
    // counts below stay at 1.
    for (int i = 0; i < 2; ++i) {
      HostObjectRef plain(rbGetFolderItem(path.get(), 0));
      HostObjectRef trueItem(rbGetTrueFolderItem(path.get(), 0));
      ASSERT_NE(plain.get(), nullptr);
      ASSERT_NE(trueItem.get(), nullptr);
      EXPECT_EQ(host.folderItemPath(static_cast<REALfolderItem>(trueItem.get())), "/tmp/x");
    }
  });
  EXPECT_EQ(FrameworkLookups()[kGetFolderItem], 1);
  EXPECT_EQ(FrameworkLookups()[kGetTrueFolderItem], 1);
  // pathMode 0 becomes 3 in the fallback; followAlias tells which lookup.
  const auto plain = Call(Via::ConstructorWithAlias, 3, true);
  const auto trueItem = Call(Via::ConstructorWithAlias, 3, false);
  // Four entries for two rounds: the lookup is cached, but the constructor runs for each item.
  EXPECT_THAT(host.folderItemCalls(), testing::ElementsAre(plain, trueItem, plain, trueItem));
  // The message belongs to the lookup, not to the call, so two calls still log it once.
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("GetFolderItem missing")).Times(1));
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("GetTrueFolderItem missing")).Times(1));
}

TEST_F(PathsTest, PresentGlobalsAreLookedUpOnce) {
  HostStringRef path(Utf8String("/tmp/x"));
  for (int i = 0; i < 3; ++i) {
    HostObjectRef plain(rbGetFolderItem(path.get(), 3));
    HostObjectRef trueItem(rbGetTrueFolderItem(path.get(), 3));
  }
  EXPECT_EQ(FrameworkLookups()[kGetFolderItem], 1);
  EXPECT_EQ(FrameworkLookups()[kGetTrueFolderItem], 1);
  // Three rounds of two calls give six host calls, although each function was looked up once.
  EXPECT_EQ(host.folderItemCalls().size(), 6u);
}

TEST_F(PathsTest, OnlyThePlainConstructorServesTrueFolderItemsAlone) {
  standin::HostConfig config;
  // With the alias-aware constructor gone, only the plain one is left, and it takes no alias flag.
  // It can serve rbGetTrueFolderItem, which asks not to follow aliases, but not rbGetFolderItem,
  // which asks to follow them.
  config.removed = {kGetFolderItem, kGetTrueFolderItem, kConstructorWithAlias};
  Restart(config, true);
  HostStringRef path(Utf8String("/tmp/x"));
  HostObjectRef trueItem(rbGetTrueFolderItem(path.get(), 0));
  ASSERT_NE(trueItem.get(), nullptr);
  EXPECT_EQ(host.folderItemPath(static_cast<REALfolderItem>(trueItem.get())), "/tmp/x");
  // A non-null start value, so the check for null proves that the call's result was assigned.
  REALfolderItem plain = reinterpret_cast<REALfolderItem>(1);
  auto lines = LogLines([&] { plain = rbGetFolderItem(path.get(), 0); });
  EXPECT_EQ(plain, nullptr);
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("FolderItem constructor not found!?")));
  // A single entry shows that the refused lookup ran no constructor. Mode 0 again arrives as 3.
  EXPECT_THAT(host.folderItemCalls(), testing::ElementsAre(Call(Via::Constructor, 3, false)));
}

TEST_F(PathsTest, NoConstructorGivesNilAndReleasesTheObject) {
  standin::HostConfig config;
  config.removed = {kGetFolderItem, kGetTrueFolderItem, kConstructorWithAlias, kConstructorPlain};
  Restart(config);
  HostStringRef path(Utf8String("/tmp/x"));
  EXPECT_EQ(rbGetFolderItem(path.get(), 3), nullptr);
  EXPECT_EQ(rbGetTrueFolderItem(path.get(), 3), nullptr);
  EXPECT_EQ(NewFolderItem(path.get(), 0, false), nullptr);
  // An instance created before the constructor turned out to be missing would still be counted
  // here if it were not released.
  EXPECT_EQ(host.live(standin::Kind::Object), 0u);
}

// The host's raise never unwinds: the constructor returns, its object is the
// result, and the exception is released rather than passed on (TearDown
// checks that nothing is pending or leaked).
TEST_F(PathsTest, RaisingConstructorStillGivesItsObjectAndSwallowsTheException) {
  standin::HostConfig config;
  config.removed = {kGetFolderItem};
  config.folderItemConstructorRaises = true;
  Restart(config, true);
  HostStringRef path(Utf8String("/tmp/x"));
  REALfolderItem got = nullptr;
  auto lines = LogLines([&] { got = rbGetFolderItem(path.get(), 3); });
  // Takes ownership before the ASSERT, which returns early on failure, so the reference is dropped
  // on either path.
  HostObjectRef item(got);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(host.className(got), "FolderItem");
  char nullException[64];
  // This is how the trace would end if no exception had been found. Ruling that ending out below
  // shows that the raised exception was seen.
  std::snprintf(nullException, sizeof nullException, "exception %p", static_cast<void *>(nullptr));
  EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("exception ")));
  EXPECT_THAT(lines, testing::Not(testing::Contains(testing::EndsWith(nullException))));
  EXPECT_EQ(host.live(standin::Kind::Object), 1u) << "only the folder item; the exception is released";
}

TEST_F(PathsTest, FolderItemThatCannotBeCreatedGivesNil) {
  standin::HostConfig config;
  // The global has to be missing, or the host's own function would answer and the blocked creation
  // of a FolderItem would never be tried.
  config.removed = {kGetTrueFolderItem};
  config.failNewInstance = {"FolderItem"};
  Restart(config, true);
  HostStringRef path(Utf8String("/tmp/x"));
  REALfolderItem got = reinterpret_cast<REALfolderItem>(1);
  auto lines = LogLines([&] { got = rbGetTrueFolderItem(path.get(), 3); });
  EXPECT_EQ(got, nullptr);
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("failed to create FolderItem.")));
}

TEST_F(PathsTest, TextFormsConvertAndReleaseTheirString) {
  const Name &name = Names()[3];
  const std::string prefix = dir.path() + "/";
  const std::u16string utf16 = Widen<char16_t>(prefix) + name.utf16;
  const std::u32string utf32 = Widen<char32_t>(prefix) + name.utf32;
  // The units are copied one for one, which relies on a 32-bit wchar_t, as on macOS and Linux.
  const std::wstring wide(utf32.begin(), utf32.end());
  // Points into utf16, which must therefore stay alive and unchanged while the lookups below read
  // it.
  const auto *units16 = reinterpret_cast<const uint16_t *>(utf16.c_str());
  HostObjectRef a(rbGetFolderItem(units16, 3));
  HostObjectRef b(rbGetFolderItem(wide.c_str(), 3));
  HostObjectRef c(rbGetTrueFolderItem(units16, 3));
  HostObjectRef d(rbGetTrueFolderItem(wide.c_str(), 3));
  // The list holds addresses, so looping over the references does not copy them.
  for (const HostObjectRef *item : {&a, &b, &c, &d}) {
    ASSERT_NE(item->get(), nullptr);
    EXPECT_EQ(host.folderItemPath(static_cast<REALfolderItem>(item->get())), prefix + name.utf8);
  }
  // The four items are still held here, so a count of zero shows that the strings made from the
  // texts were released without waiting for the items.
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
}

TEST_F(PathsTest, NullTextsAndNilPathsGiveNilWithoutAskingTheHost) {
  // The casts pick the overload; a bare nullptr would fit several of them equally well.
  EXPECT_EQ(rbGetFolderItem(static_cast<const uint16_t *>(nullptr), 3), nullptr);
  EXPECT_EQ(rbGetFolderItem(static_cast<const wchar_t *>(nullptr), 3), nullptr);
  EXPECT_EQ(rbGetTrueFolderItem(static_cast<const uint16_t *>(nullptr), 3), nullptr);
  EXPECT_EQ(rbGetTrueFolderItem(static_cast<const wchar_t *>(nullptr), 3), nullptr);
  EXPECT_EQ(rbGetFolderItem(REALstring(nullptr), 3), nullptr);
  EXPECT_EQ(rbGetTrueFolderItem(REALstring(nullptr), 3), nullptr);
  EXPECT_EQ(NewFolderItem(nullptr, 3, true), nullptr);
  EXPECT_THAT(host.folderItemCalls(), testing::IsEmpty());
  // Not even the search for the host's function took place, so null paths are refused ahead of the
  // one-time lookup.
  EXPECT_EQ(FrameworkLookups().count(kGetFolderItem), 0u);
}

}  // namespace
}  // namespace paths_test
