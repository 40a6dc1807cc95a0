// The path object: cached forms, locks on the source, chains, and the two
// ways to read a folder item's path.
#include "PathsTestSupport.h"
#include "rbPath.h"
#include "rbcfileutil.h"

namespace paths_test {
namespace {

using zkv_test::LogLines;

// Drives rbPath objects built from a host folder item or string and checks their text forms, log
// lines and effect on the host's reference counts. An object computes a form on first request,
// hands out the same buffer afterwards, and holds one reference to its source until it is
// destroyed. Objects from NewPath are linked through next by AddPathChain and released together by
// FreePathChain. The last two tests compare the functions that read a path straight from a folder
// item.
TEST_F(PathsTest, GettersComputeOnceAndAgreeWithTheCopies) {
  HostObjectRef item(host.makeFolderItem("/tmp/a"));
  rbPath p(static_cast<REALfolderItem>(item.get()));
  const char *unix = p.GetUnixPath();
  ASSERT_NE(unix, nullptr);
  EXPECT_STREQ(unix, "/tmp/a");
  // Compares addresses, not text: an equal pointer shows that the buffer of the first call was
  // reused.
  EXPECT_EQ(p.GetUnixPath(), unix);
  EXPECT_EQ(p.GetNative(), unix);
  EXPECT_EQ(GetUnixPath(p), unix);
  const wchar_t *wide = p.GetUTF32();
  EXPECT_EQ(std::wstring(wide), L"/tmp/a");
  EXPECT_EQ(p.GetWChar(), wide);
  EXPECT_EQ(GetWChar(p), wide);
  EXPECT_EQ(p.LengthWChar(), 6);
  const uint16_t *utf16 = p.GetUTF16();
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(utf16)), u"/tmp/a");
  EXPECT_EQ(GetUTF16(p), utf16);
}

TEST_F(PathsTest, NilSourceGivesNullFormsSilently) {
  // With debugging off the log could stay empty for the wrong reason; GetUTF16 does trace a source
  // that is not nil.
  setDebugging(1);
  auto lines = LogLines([] {
    // The typed nulls choose the constructor, so both kinds of source are covered.
    rbPath fromItem(REALfolderItem(nullptr));
    rbPath fromString(REALstring(nullptr));
    for (rbPath *p : {&fromItem, &fromString}) {
      EXPECT_EQ(p->GetUnixPath(), nullptr);
      EXPECT_EQ(p->GetUTF16(), nullptr);
      EXPECT_EQ(p->GetUTF32(), nullptr);
      EXPECT_EQ(p->LengthWChar(), 0);
    }
  });
  EXPECT_THAT(lines, testing::IsEmpty());
}

TEST_F(PathsTest, FirstUTF16TracesItsSourceOnce) {
  HostObjectRef item(host.makeFolderItem("/tmp/a"));
  HostStringRef path(Utf8String("/tmp/b"));
  setDebugging(1);
  rbPath fromItem(static_cast<REALfolderItem>(item.get()));
  rbPath fromString(path.get());
  auto lines = LogLines([&] {
    fromItem.GetUTF16();
    fromItem.GetUTF16();
    fromString.GetUTF16();
    fromString.GetUTF16();
  });
  // Four calls give two lines, since the second call on each object finds its form cached; the
  // ending tells a folder item ("file") from a string ("path").
  EXPECT_THAT(lines, testing::ElementsAre(testing::EndsWith("UnixFilePathUTF16 file..."),
                                          testing::EndsWith("UnixFilePathUTF16 path...")));
}

TEST_F(PathsTest, SourceIsLockedForTheObjectsLife) {
  HostObjectRef item(host.makeFolderItem("/tmp/a"));
  HostStringRef path(Utf8String("/tmp/b"));
  {
    rbPath fromItem(static_cast<REALfolderItem>(item.get()));
    rbPath fromString(path.get());
    // One reference is the test's own, the other the path object's.
    EXPECT_EQ(host.refCount(item.get()), 2);
    EXPECT_EQ(host.refCount(path.get()), 2);
    // Fills the caches first, so the counts of 1 below also hold for objects that have computed a
    // form.
    fromItem.GetUnixPath();
    fromString.GetUTF32();
  }
  EXPECT_EQ(host.refCount(item.get()), 1);
  EXPECT_EQ(host.refCount(path.get()), 1);
}

TEST_F(PathsTest, ChainsKeepInsertionOrderReversedAndFreeAll) {
  HostStringRef a(Utf8String("/a")), b(Utf8String("/b"));
  HostObjectRef c(host.makeFolderItem("/c"));
  rbPath *head = nullptr;
  rbPath *first = NewPath(a.get());
  ASSERT_NE(first, nullptr);
  rbPath marker(REALstring(nullptr));
  first->next = &marker;  // a null head leaves next as it was
  AddPathChain(head, first);
  EXPECT_EQ(head, first);
  EXPECT_EQ(first->next, &marker);
  // The link to marker must go before the chain is walked or freed: marker lives on the stack and
  // was not made by NewPath.
  first->next = nullptr;
  AddPathChain(head, NewPath(b.get()));
  AddPathChain(head, NewPath(static_cast<REALfolderItem>(c.get())));
  AddPathChain(head, nullptr);  // a failed NewPath changes nothing
  std::vector<std::string> order;
  for (rbPath *p = head; p; p = p->next) order.push_back(p->GetUnixPath());
  EXPECT_THAT(order, testing::ElementsAre("/c", "/b", "/a"));
  FreePathChain(head);
  FreePathChain(nullptr);
  EXPECT_EQ(host.refCount(a.get()), 1);
  EXPECT_EQ(host.refCount(c.get()), 1);
}

TEST_F(PathsTest, BothPathReadersGiveTheNativePath) {
  // The astral name, with a character of four UTF-8 bytes; File only joins the path and creates
  // nothing on disk.
  const std::string file = dir.File(Names()[3].utf8);
  HostObjectRef item(host.makeFolderItem(file));
  auto *folderItem = static_cast<REALfolderItem>(item.get());
  HostStringRef viaHost(MyREALpathFromFolderItem(folderItem));
  HostStringRef viaProperty(myREALpathFromFolderItem(folderItem));
  EXPECT_EQ(host.bytes(viaHost.get()), file);
  EXPECT_EQ(host.bytes(viaProperty.get()), file);
  EXPECT_EQ(MyREALpathFromFolderItem(nullptr), nullptr);
  EXPECT_EQ(myREALpathFromFolderItem(nullptr), nullptr);
}

TEST_F(PathsTest, PropertyReaderWithoutNativePathIsNil) {
  standin::HostConfig config;
  config.removed = {"FolderItem.NativePath"};
  Restart(config, true);
  HostObjectRef item(host.makeFolderItem("/tmp/a"));
  // A non-null start value, never dereferenced, so that the null below can only come from the
  // call.
  REALstring got = reinterpret_cast<REALstring>(1);
  auto lines = LogLines([&] { got = myREALpathFromFolderItem(static_cast<REALfolderItem>(item.get())); });
  EXPECT_EQ(got, nullptr);
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith("Failed to read NativePath property.")));
}

}  // namespace
}  // namespace paths_test
