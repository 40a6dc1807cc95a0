// A normal start-up of the library logs nothing at any host version: its own
// definitions have no faults. Restarting in another host begins afresh.
#include "PluginLibraryTest.h"
#include "REALhostVersions.h"

namespace zkv_test {
namespace {

class StartupLogTest : public PluginLibraryTest {};

TEST_F(StartupLogTest, EveryHostVersionStartsWithoutALogLineOrAViolation) {
  for (int round = 0; round < 2; ++round) {
    for (double version : kHostVersions) {
      SCOPED_TRACE(version);
      EXPECT_THAT(StartLibraryOn(version), testing::IsEmpty());
      EXPECT_THAT(host.violations(), testing::IsEmpty());
      EXPECT_GE(host.registrations().size(), 9u);
    }
  }
}

// The library's own rules, which the host records and does not judge: it
// announces the record version its host version calls for, stamps every
// record it registers with it, and its database wrappers pass on only the
// versions they accept.
TEST_F(StartupLogTest, TheLibraryAnnouncesTheNegotiatedVersionAndStampsEveryRecordWithIt) {
  for (double version : kHostVersions) {
    SCOPED_TRACE(version);
    StartLibraryOn(version);
    const int32_t negotiated = RecordVersionFor(version);
    EXPECT_EQ(host.announcedRecordVersion(), negotiated);
    EXPECT_THAT(host.notes(), testing::IsEmpty()) << "the negotiation is what this host version calls for";
    for (const standin::Registration &r : host.registrations()) {
      using What = standin::Registration::What;
      if (r.what == What::Class || r.what == What::ClassExtension || r.what == What::Module ||
          r.what == What::Interface || r.what == What::Control) {
        EXPECT_EQ(r.versionReceived, negotiated) << r.name;
      }
    }
  }
}

TEST_F(StartupLogTest, TheFolderItemEntriesFollowTheHostVersion) {
  struct Case {
    double version;
    size_t count;
    const char *last;
  };
  // In descending and ascending order: no start-up sees what an earlier one fitted.
  const Case cases[] = {{3000.0, 6, "AbsolutePath as string"}, {2019.02, 5, "AbsolutePath as string"},
                        {2019.01, 4, "AbsolutePathZKV as string"}, {2012.0, 5, "NativePath as string"},
                        {2013.0, 4, "AbsolutePathZKV as string"}, {2999.99, 5, "AbsolutePath as string"},
                        {0.0, 5, "NativePath as string"}, {3000.0, 6, "AbsolutePath as string"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    StartLibraryOn(c.version);
    size_t count = 0;
    std::string last;
    for (const standin::Registration &r : host.registrations()) {
      if (r.what == standin::Registration::What::ClassExtension && r.name == "FolderItem") {
        auto *d = static_cast<const REALclassDefinition *>(r.record);
        count = d->methodCount, last = d->methods[count - 1].declaration;
      } else if (r.what == standin::Registration::What::Module && r.name == "FolderItemMacOSXExtensionZKV") {
        auto *d = static_cast<const REALmoduleDefinition *>(r.record);
        count = d->methodCount, last = d->methods[count - 1].declaration;
        last = last.substr(0, last.find('(')) + last.substr(last.find(')') + 1);
      }
    }
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(last, c.last);
  }
}

}  // namespace
}  // namespace zkv_test
