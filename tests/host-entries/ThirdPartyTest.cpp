// Plug-ins in plain C with their own records, loaded by the stand-in host as
// a real host loads them: one that asks for every entry name and keeps what
// it got, and one with a class of every property kind, an event, variants,
// a control and a Database subclass.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EntryList.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using standin::EntryStatus;
using standin::Host;
using testing::ElementsAre;
using testing::IsEmpty;

// Owns one loaded plug-in for the object's lifetime. The entry points are found by name, as C
// symbols, and their signatures are given by the caller.
class Plugin {
 public:
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call. RTLD_LOCAL keeps the
  // plug-ins' equally named REALPluginMain functions apart.
  explicit Plugin(const char *path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(handle_, nullptr) << dlerror();
  }
  ~Plugin() {
    if (handle_) dlclose(handle_);
  }
  template <typename F>
  F symbol(const char *name) const {
    // After a failed load the handle is null; the lookup is then skipped and the missing symbol is
    // reported as a test failure.
    void *s = handle_ ? dlsym(handle_, name) : nullptr;
    EXPECT_NE(s, nullptr) << name;
    return reinterpret_cast<F>(s);
  }
  // REALPluginMain with the stand-in host's resolver.
  void start() const { symbol<void (*)(void *(*)(const char *))>("REALPluginMain")(&Host::resolve); }

 private:
  void *handle_;
};

// All but the deliberately unanswered families: what a headless host cannot
// serve is named, per run, as asked for and not got.
TEST(EveryEntryPluginTest, GetsEveryEntryButTheHeadlessOnesAndTheReportNamesThose) {
  Host &host = Host::instance();
  // Comes before the start, so that the host's list of unanswered names holds those of this run
  // alone.
  host.reset();
  Plugin plugin(ZKV_EVERY_ENTRY_PLUGIN);
  plugin.start();
  const auto count = plugin.symbol<size_t (*)()>("EveryEntryCount")();
  const auto name = plugin.symbol<const char *(*)(size_t)>("EveryEntryName");
  const auto answered = plugin.symbol<int (*)(size_t)>("EveryEntryAnswered");
  ASSERT_EQ(count, 269u);
  // Collected in the plug-in's own order and compared element by element, so the host must report
  // the names in the order they were asked for.
  std::vector<std::string> notGot;
  for (size_t i = 0; i < count; ++i) {
    const standin::EntryRow *row = standin::entryRow(name(i));
    ASSERT_NE(row, nullptr) << name(i);
    EXPECT_EQ(answered(i) != 0, row->status == EntryStatus::Answered) << name(i);
    // Together with the line above, this leaves two states for a name the plug-in asks for:
    // answered, or headless on purpose.
    EXPECT_NE(row->status, EntryStatus::Later) << name(i);
    if (!answered(i)) notGot.push_back(name(i));
  }
  EXPECT_EQ(host.unansweredEntryNames(), notGot);
  // Pictures and graphics 24, sockets 12, windows 6 and IDE dialogs 9.
  EXPECT_EQ(notGot.size(), 24u + 12u + 6u + 9u);
  EXPECT_THAT(host.violations(), IsEmpty());
  host.reset();
}

// Shares one loaded plug-in among the tests but has it register again for each, so host state is
// fresh while the plug-in's own counters run on.
class ThirdPartyTest : public testing::Test {
 protected:
  // The host forgets the previous test's registrations before the plug-in makes them anew. A
  // violation at this point keeps the test body from running.
  void SetUp() override {
    host.reset();
    plugin.start();
    ASSERT_THAT(host.violations(), IsEmpty());
  }
  // Whatever a test creates it must unlock before it ends, or the leak check here fails it.
  void TearDown() override {
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  Host &host = Host::instance();
  // Loaded once, before the tests run, and not reloaded between them; the plug-in's static
  // counters therefore carry over from test to test.
  static inline Plugin plugin{ZKV_THIRD_PARTY_PLUGIN};
};

TEST_F(ThirdPartyTest, RegistersItsRecordsWithTheirStamps) {
  std::vector<std::string> names;
  for (const standin::Registration &r : host.registrations()) {
    EXPECT_EQ(r.versionReceived, 13) << r.name;
    names.push_back(r.name);
  }
  // One entry for each of the six host calls in REALPluginMain, in order: the version
  // announcement, the two classes with the control between them, then the engine and cursor
  // records, which have no names.
  EXPECT_THAT(names, ElementsAre("", "Gauge", "Dial", "TinyDB", "", ""));
  EXPECT_EQ(host.announcedRecordVersion(), 13);
}

TEST_F(ThirdPartyTest, PropertiesOfEveryKindByNameAndTheFinalizerReleasesTheString) {
  REALobject g = standin::PluginNewInstance("Gauge");
  ASSERT_NE(g, nullptr);
  REALstring name = standin::REALBuildString("dial", 4);
  EXPECT_TRUE(standin::REALSetPropValueString(g, "Name", name));
  standin::REALUnlockString(name);  // the field holds it; the finalizer gives it back
  EXPECT_TRUE(standin::REALSetPropValueInteger(g, "Level", 5));
  EXPECT_TRUE(standin::REALSetPropValueColor(g, "Tint", 0xFF0000));
  EXPECT_TRUE(standin::REALSetPropValueDouble(g, "Ratio", 0.5));
  EXPECT_TRUE(standin::REALSetPropValueBoolean(g, "On", 1));
  EXPECT_TRUE(standin::REALSetPropValueInt16(g, "Small", -2));
  EXPECT_TRUE(standin::REALSetPropValueCurrency(g, "Price", 25000));
  RBColor tint = 0;
  double ratio = 0;
  RBBoolean on = 0;
  int16_t small = 0;
  REALcurrency price = 0;
  const char *text = nullptr;
  EXPECT_TRUE(standin::REALGetPropValueColor(g, "Tint", &tint));
  // This getter and the C string one answer a long, the others here an RBBoolean, hence the
  // comparison with 1L.
  EXPECT_EQ(standin::REALGetPropValueDouble(g, "Ratio", &ratio), 1L);
  EXPECT_TRUE(standin::REALGetPropValueBool(g, "On", &on));
  EXPECT_TRUE(standin::REALGetPropValueInt16(g, "Small", &small));
  EXPECT_TRUE(standin::REALGetPropValueCurrency(g, "Price", &price));
  EXPECT_EQ(standin::REALGetPropValueCString(g, "Name", &text), 1L);
  EXPECT_EQ(tint, 0xFF0000u);
  EXPECT_EQ(ratio, 0.5);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(small, -2);
  EXPECT_EQ(price, 25000);
  EXPECT_STREQ(text, "dial");
  // The last reference goes, so gaugeDestructor runs and gives back the name; the next line would
  // count one live string if it did not. The text pointer has been read before this.
  standin::REALUnlockObject(g);
  EXPECT_EQ(host.live(standin::Kind::String), 0u);
}

// A global, because the handler is a plain function that receives the object and the event's
// parameter and has no room for a context.
std::vector<RBInteger> gHandled;
RBBoolean changedHandler(REALobject, RBInteger level) {
  gHandled.push_back(level);
  return 1;
}

TEST_F(ThirdPartyTest, AnEventRaisedWithAndWithoutAHandler) {
  REALobject g = standin::PluginNewInstance("Gauge");
  // The method is found by its full declaration and called as the C function it is, with the
  // object as first argument.
  auto raise = reinterpret_cast<RBBoolean (*)(REALobject, RBInteger)>(
      standin::REALLoadObjectMethod(g, "Raise(level As Integer) As Boolean"));
  ASSERT_NE(raise, nullptr);
  gHandled.clear();
  EXPECT_EQ(raise(g, 3), 0);  // nobody handles it
  // The event is named without its parameters, while the plug-in declared it as "Changed(level As
  // Integer) As Boolean".
  ASSERT_TRUE(host.attachEventHandler(g, "Changed", reinterpret_cast<void *>(&changedHandler)));
  EXPECT_EQ(raise(g, 4), 1);
  // Only 4 arrives: the 3 raised before the handler was attached is not kept for later.
  EXPECT_THAT(gHandled, ElementsAre(4));
  standin::REALUnlockObject(g);
}

TEST_F(ThirdPartyTest, EveryVariantTypeRoundTrips) {
  REALobject g = standin::PluginNewInstance("Gauge");
  auto roundTrip = reinterpret_cast<RBInteger (*)(REALobject)>(
      standin::REALLoadObjectMethod(g, "VariantRoundTrip() As Integer"));
  ASSERT_NE(roundTrip, nullptr);
  // The plug-in counts the variants that came back wrong; 100 would mean that the host lacks one
  // of the entries needed for reading or releasing them.
  EXPECT_EQ(roundTrip(g), 0);
  standin::REALUnlockObject(g);
}

TEST_F(ThirdPartyTest, AControlWithAColorPropertyHasAHeadlessInstance) {
  REALobject d = standin::PluginNewInstance("Dial");
  ASSERT_NE(d, nullptr);
  RBColor tint = 0;
  EXPECT_TRUE(standin::REALGetPropValueColor(d, "Tint", &tint));
  EXPECT_EQ(tint, 0x336699u);  // the behaviour's constructor ran
  EXPECT_EQ(standin::ctlPosGetter(d, 2), 80);  // the record's default width
  EXPECT_TRUE(standin::GetControlVisible(d));
  int databases = 0, cursors = 0, dials = 0;
  auto counts = plugin.symbol<void (*)(int *, int *, int *)>("ThirdPartyCounts");
  // Taken before the release, since earlier tests may already have destroyed dials; what counts is
  // the difference of one.
  counts(&databases, &cursors, &dials);
  standin::REALUnlockObject(d);
  int after = 0;
  counts(&databases, &cursors, &after);
  EXPECT_EQ(after, dials + 1);  // and its destructor
}

TEST_F(ThirdPartyTest, ADatabaseSubclassIsCreatedConnectedQueriedAndClosed) {
  int databases = 0, cursors = 0, dials = 0;
  auto counts = plugin.symbol<void (*)(int *, int *, int *)>("ThirdPartyCounts");
  counts(&databases, &cursors, &dials);
  REALobject db = standin::PluginNewInstance("TinyDB");
  ASSERT_NE(db, nullptr);
  auto connect = reinterpret_cast<RBBoolean (*)(REALobject)>(standin::REALLoadObjectMethod(db, "Connect() As Boolean"));
  ASSERT_NE(connect, nullptr);
  EXPECT_TRUE(connect(db));
  RBBoolean connected = 0;
  EXPECT_TRUE(standin::REALGetPropValueBool(db, "IsConnected", &connected));
  EXPECT_EQ(connected, 1);
  // TinyDB does not declare this method. It belongs to Database and reaches the plug-in's
  // selectSQL through the engine record handed over in Connect.
  auto select = reinterpret_cast<REALobject (*)(REALobject, REALstring)>(
      standin::REALLoadObjectMethod(db, "SelectSQL(sql As String) As RowSet"));
  ASSERT_NE(select, nullptr);
  REALstring sql = standin::REALBuildString("SELECT 1", 8);
  REALobject rows = select(db, sql);
  // The query has returned, so the test gives up its own reference to the text at once.
  standin::REALUnlockString(sql);
  ASSERT_NE(rows, nullptr);
  RBInteger columns = 0, count = 0;
  EXPECT_TRUE(standin::REALGetPropValueInteger(rows, "ColumnCount", &columns));
  EXPECT_TRUE(standin::REALGetPropValueInteger(rows, "RowCount", &count));
  // The numbers are those of the plug-in's columnCount and rowCount, so the cursor record was read
  // at the right offsets.
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(count, 3);
  // The RowSet goes before the Database it came from.
  standin::REALUnlockObject(rows);
  standin::REALUnlockObject(db);
  int databasesAfter = 0, cursorsAfter = 0;
  counts(&databasesAfter, &cursorsAfter, &dials);
  EXPECT_EQ(cursorsAfter, cursors + 1);      // closeCursor when the RowSet died
  EXPECT_EQ(databasesAfter, databases + 1);  // closeDatabase when the Database died
}

}  // namespace
