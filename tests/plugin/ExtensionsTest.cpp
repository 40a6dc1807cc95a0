// The methods added to Window, DesktopWindow and FolderItem, called on
// objects of those classes as the host calls them, in either registration
// form (class extension or extension module).
#include "PluginLibraryTest.h"

namespace zkv_test {
namespace {

using testing::IsEmpty;

// Looks up extension methods by declaration in a freshly started host, calls them on live objects
// and on nil, and checks the returned value, the raised exception or the log lines. The fixture's
// lookup hides which registration form the host version led to, so one test body serves both
// forms. A test that needs a certain version starts the library on it before looking anything up,
// because a restart resets the host and its registrations. An exception raised by a window method
// is left pending in the host, so every window call is followed at once by its check.
class ExtensionsTest : public PluginLibraryTest {
 protected:
  // An extension method by its declaration, registered directly (hosts below
  // 2013.0 and from 3000.0) or in the module as an "extends" method.
  template <typename F>
  F *Extension(const std::string &className, const std::string &declaration, const std::string &moduleDeclaration) {
    // The direct form is tried first. When it is missing, "Window" turns into the module name
    // "WindowMacOSXExtensionZKV", where the declaration names the object as its "extends"
    // parameter. In both forms the handler receives the object as its first C++ argument, so one F
    // fits both. The cast is unchecked: F has to match the declaration. If neither form is
    // registered the result is null, which callers assert on.
    if (REALproc p = host.findMethod(className, declaration)) return reinterpret_cast<F *>(p);
    return Method<F>(className + "MacOSXExtensionZKV", moduleDeclaration);
  }
  // Takes the pending exception so that the next call is judged on its own. A failed ASSERT leaves
  // only this helper, not the calling test, so the calls after it still run.
  void ExpectNotAvailable() {
    std::optional<standin::RaisedException> e = host.takePendingException();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->className, "UnsupportedOperationException");
    EXPECT_EQ(e->message, "Not available for 64-bit. Please use NSWindowZKV class instead.");
    EXPECT_EQ(e->errorNumber, 0);
  }
};

TEST_F(ExtensionsTest, WindowMethodsRaiseOnBothWindowClassesAtEveryGate) {
  // 2021.03 has the methods in the modules and is the first version with DesktopWindow; 3000.0 has
  // them registered directly. Together they cover both branches of Extension.
  for (double version : {2021.03, 3000.0}) {
    SCOPED_TRACE(version);
    StartLibraryOn(version);
    for (const char *className : {"Window", "DesktopWindow"}) {
      SCOPED_TRACE(className);
      const std::string ref = std::string("extends ref as ") + className;
      auto *updateNow = Extension<void(REALobject)>(className, "UpdateNowZKV", "UpdateNowZKV(" + ref + ")");
      auto *updateRect = Extension<void(REALobject, int64_t, int64_t, int64_t, int64_t)>(
          className, "UpdateNowRectZKV(left as integer, top as integer, width as integer, height as integer)",
          "UpdateNowRectZKV(" + ref + ", left as integer, top as integer, width as integer, height as integer)");
      auto *shadow =
          Extension<void(REALobject)>(className, "InvalidateShadowZKV", "InvalidateShadowZKV(" + ref + ")");
      ASSERT_TRUE(updateNow && updateRect && shadow);
      REALobject window = host.newInstance(className);
      ASSERT_NE(window, nullptr);
      // With nil in the place of the window the same exception is expected, so raising must not
      // depend on reading the object.
      for (REALobject w : {window, REALobject(nullptr)}) {
        updateNow(w);
        ExpectNotAvailable();
        updateRect(w, 10, 20, 300, 400);
        ExpectNotAvailable();
        // A negative origin with an empty size has to end in the same exception as the ordinary
        // rectangle above.
        updateRect(w, -1, -1, 0, 0);
        ExpectNotAvailable();
        shadow(w);
        ExpectNotAvailable();
      }
      standin::REALUnlockObject(window);
    }
  }
}

TEST_F(ExtensionsTest, DesktopWindowMethodsExistFrom2021_03) {
  StartLibraryOn(2021.02);
  EXPECT_EQ(host.findMethod("DesktopWindowMacOSXExtensionZKV", "UpdateNowZKV(extends ref as DesktopWindow)"), nullptr);
  // The Window method is still found on the same host, so the null above comes from the version
  // and not from a failed start.
  EXPECT_NE(host.findMethod("WindowMacOSXExtensionZKV", "UpdateNowZKV(extends ref as Window)"), nullptr);
}

using PathFn = REALstring(REALobject);

TEST_F(ExtensionsTest, FolderItemPathGettersGiveTheHostsNativePath) {
  auto *unixpath = Extension<PathFn>("FolderItem", "UnixpathZKV as string", "UnixpathZKV(extends ref as FolderItem) as string");
  auto *absolute =
      Extension<PathFn>("FolderItem", "AbsolutePathZKV as string", "AbsolutePathZKV(extends ref as FolderItem) as string");
  auto *huge = Extension<int64_t(REALobject)>("FolderItem", "VolumeSupportsHugeFilesZKV as Integer",
                                              "VolumeSupportsHugeFilesZKV(extends ref as FolderItem) as Integer");
  auto *permissions = Extension<REALobject(REALobject, bool)>(
      "FolderItem", "PermissionsZKV(OldWay as boolean) as PermissionsZKV",
      "PermissionsZKV(extends ref as FolderItem, OldWay as boolean) as PermissionsZKV");
  ASSERT_TRUE(unixpath && absolute && huge && permissions);
  // The space and the non-ASCII letters show that the path comes back as the same UTF-8 text, with
  // nothing escaped or dropped.
  REALfolderItem item = host.makeFolderItem("/tmp/ünïcode dir/file");
  EXPECT_EQ(Take(unixpath(item)), "/tmp/ünïcode dir/file");
  EXPECT_EQ(Take(absolute(item)), "/tmp/ünïcode dir/file");
  // Nil gives a null string, not an empty one. Take is not used here because there is no string to
  // read or release.
  EXPECT_EQ(unixpath(nullptr), nullptr);
  EXPECT_EQ(absolute(nullptr), nullptr);
  // Item and nil get the same answers: -1 for the volume question and nil for the permissions,
  // whichever way OldWay is set.
  for (REALobject f : {static_cast<REALobject>(item), REALobject(nullptr)}) {
    EXPECT_EQ(huge(f), -1);
    EXPECT_EQ(permissions(f, true), nullptr);
    EXPECT_EQ(permissions(f, false), nullptr);
  }
  standin::REALUnlockObject(item);
}

// Which handler stands behind each registered entry: NativePath is the
// Unix path and AbsolutePath the absolute path, wherever they are registered.
TEST_F(ExtensionsTest, FolderItemEntriesCallTheirOwnHandlersAtEveryHostVersion) {
  for (double version : kHostVersions) {
    SCOPED_TRACE(version);
    StartLibraryOn(version);
    REALproc unixpath = nullptr, absolute = nullptr;
    std::vector<std::pair<std::string, REALproc>> entries;
    for (const standin::Registration &r : host.registrations()) {
      // These stay null and 0 for any other registration, so the loop over the methods below is
      // then skipped.
      const REALmethodDefinition *methods = nullptr;
      size_t count = 0;
      // The kind is tested before the cast because the record is untyped: a class extension and a
      // module point to different structures.
      if (r.what == standin::Registration::What::ClassExtension && r.name == "FolderItem") {
        auto *d = static_cast<const REALclassDefinition *>(r.record);
        methods = d->methods, count = d->methodCount;
      } else if (r.what == standin::Registration::What::Module && r.name == "FolderItemMacOSXExtensionZKV") {
        auto *d = static_cast<const REALmoduleDefinition *>(r.record);
        methods = d->methods, count = d->methodCount;
      }
      for (size_t i = 0; i < count; ++i) {
        std::string name = methods[i].declaration;
        // Cuts at the first space or parenthesis, so "UnixpathZKV as string" and
        // "UnixpathZKV(extends ref as FolderItem) as string" both become "UnixpathZKV".
        name = name.substr(0, name.find_first_of(" ("));
        // Entries are collected first and compared after the loop, since an entry may come before
        // the handler it is compared with.
        entries.emplace_back(name, methods[i].function);
        if (name == "UnixpathZKV") unixpath = methods[i].function;
        if (name == "AbsolutePathZKV") absolute = methods[i].function;
      }
    }
    ASSERT_TRUE(unixpath && absolute);
    // Were both handlers the same function, the comparisons below could not tell a swapped entry
    // from a right one.
    EXPECT_NE(unixpath, absolute);
    for (const auto &[name, handler] : entries) {
      if (name == "NativePath") EXPECT_EQ(handler, unixpath);
      if (name == "AbsolutePath") EXPECT_EQ(handler, absolute);
    }
  }
}

TEST_F(ExtensionsTest, PathGettersTraceTheItemWhileDebugging) {
  SetDebugging(true);
  auto *unixpath = Extension<PathFn>("FolderItem", "UnixpathZKV as string", "UnixpathZKV(extends ref as FolderItem) as string");
  // Even a nil item must leave one line, so the trace may not sit behind the nil check.
  std::vector<std::string> lines = LogLines([&] { EXPECT_EQ(unixpath(nullptr), nullptr); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], testing::StartsWith("ZKV Debug: UnixpathZKV "));
  SetDebugging(false);
  EXPECT_THAT(LogLines([&] { unixpath(nullptr); }), IsEmpty());
}

}  // namespace
}  // namespace zkv_test
