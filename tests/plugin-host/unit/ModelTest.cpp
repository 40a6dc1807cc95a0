// The API model read from records as stamped: records copied into memory
// that ends at an inaccessible page, so a read past the stamp faults; what
// the stamp lacks has no key in the JSON.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "ApiModel.h"
#include "ApiReport.h"
#include "ModelJson.h"
#include "RecordReader.h"
#include "Strict.h"
#include "TextReport.h"

namespace {

using namespace plugin_host;
using What = standin::Registration::What;

// A record of size bytes ending right before an inaccessible page.
class Guarded {
 public:
  // Rounds the size up to whole pages and adds one for the guard. With 4096-byte pages, a record
  // of 100 bytes takes two pages and starts at offset 3996, so the byte after its last one is the
  // first of the protected page. EXPECT is used because the ASSERT macros return from the
  // function, which a constructor does not allow.
  Guarded(const void *record, size_t size) {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    pages_ = (size + page - 1) / page + 1;
    base_ = static_cast<char *>(mmap(nullptr, pages_ * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base_, MAP_FAILED);
    EXPECT_EQ(mprotect(base_ + (pages_ - 1) * page, page, PROT_NONE), 0);
    at_ = base_ + (pages_ - 1) * page - size;
    std::memcpy(at_, record, size);
    page_ = page;
  }
  // Pointers from get() end here, so the object must outlive each report and model build that
  // reads through it.
  ~Guarded() { munmap(base_, pages_ * page_); }
  // A copy would unmap the same pages a second time.
  Guarded(const Guarded &) = delete;
  Guarded &operator=(const Guarded &) = delete;
  const void *get() const { return at_; }

 private:
  char *base_ = nullptr;
  char *at_ = nullptr;
  size_t pages_ = 0, page_ = 0;
};

// A registration carries the address of its record, so the caller keeps the record alive while the
// report is in use.
RunReport reportOf(std::vector<standin::Registration> registrations) {
  RunReport r;
  r.plugin = "third-party.so";
  r.hostVersion = 2023.05;
  r.recordVersion = 13;
  r.registrations = std::move(registrations);
  return r;
}

REALattribute gAttribute[] = {{"Hidden", ""}};

TEST(Model, AModuleStampedThirteenHasNoFlags) {
  REALmoduleDefinition m{};
  m.version = 13;
  m.name = "Old";
  m.flags = 0xDEADBEEF;  // beyond what a version-13 record has: never read
  // Copies only as many bytes as a version-13 module has; the flags set above fall beyond them, on
  // the inaccessible side.
  Guarded record(&m, standin::recordSize(standin::RecordKind::Module, 13));
  RunReport report = reportOf({{What::Module, record.get(), 13, "Old"}});
  ApiModel model = buildModel(report);
  ASSERT_EQ(model.owners.size(), 1u);
  EXPECT_FALSE(model.owners[0].flags);
  nlohmann::json j = ownerJson(model.owners[0]);
  EXPECT_FALSE(j.contains("flags"));
  EXPECT_TRUE(j.contains("classes"));  // 13 has the nested lists
  EXPECT_FALSE(j.contains("mobileControls"));
  EXPECT_EQ(toText(report, model).find("DEADBEEF"), std::string::npos);
}

TEST(Model, EachVersionedFieldByTheStampThatIntroducedIt) {
  struct Case {
    uint32_t version;
    bool attributes, delegates;
  };
  // The stamps sit on both sides of each change: 9 has neither list, 10 adds attributes, 11 adds
  // delegates and enums, and 15 shows that a later stamp keeps them.
  for (Case c : {Case{9, false, false}, Case{10, true, false}, Case{11, true, true}, Case{15, true, true}}) {
    REALclassDefinition d{};
    d.version = c.version;
    d.name = "Stamped";
    // Filled in for each stamp, so a missing key at 9 comes from the version and not from an empty
    // list.
    d.attributes = gAttribute;
    d.attributeCount = 1;
    Guarded record(&d, standin::recordSize(standin::RecordKind::Class, c.version));
    ApiModel model = buildModel(reportOf({{What::Class, record.get(), int32_t(c.version), "Stamped"}}));
    nlohmann::json j = ownerJson(model.owners.at(0));
    EXPECT_EQ(j.contains("attributes"), c.attributes) << c.version;
    EXPECT_EQ(j.contains("delegates"), c.delegates) << c.version;
    EXPECT_EQ(j.contains("enums"), c.delegates) << c.version;
  }
}

TEST(Model, AControlStampedTenHasNoSharedMembers) {
  REALcontrol c{};
  c.version = 10;
  c.name = "Gauge";
  c.defaultWidth = 80;
  c.defaultHeight = 22;
  // Cut to the size of a version-10 control, so looking for shared members in it would fault
  // instead of reading zeros.
  Guarded record(&c, standin::recordSize(standin::RecordKind::Control, 10));
  ApiModel model = buildModel(reportOf({{What::Control, record.get(), 10, "Gauge"}}));
  nlohmann::json j = ownerJson(model.owners.at(0));
  EXPECT_FALSE(j.contains("sharedMethods"));
  EXPECT_FALSE(j.contains("sharedProperties"));
  EXPECT_EQ(j["defaultWidth"], 80);
  EXPECT_EQ(j["defaultHeight"], 22);
}

TEST(Model, StructuresLaidOutAndEnumerationsCounted) {
  static const char *fields[] = {"a As Int8", "b As Double", "m As Speed", "name As String*5"};
  static const char *members[] = {"Slow", "Fast = 7", "Faster"};
  REALenum e[] = {{"Speed", "Int16", 0, members, 3, 0, nullptr}};
  REALstructure s[] = {{"Rec", 0, fields, 4, 0, nullptr}};
  REALmoduleDefinition m{};
  m.version = 13;
  m.name = "Types";
  m.structures = s;
  m.structureCount = 1;
  m.enums = e;
  m.enumCount = 1;
  ApiModel model = buildModel(reportOf({{What::Module, &m, 13, "Types"}}));
  const StructureModel &rec = model.owners.at(0).structures.at(0);
  ASSERT_TRUE(rec.layout) << rec.problem;
  // a is at 0, b is aligned to 8, m takes 16 and 17, and the five bytes of name run from 18 to 22.
  // The end at 23 is rounded up to 24, a multiple of the Double's alignment.
  EXPECT_EQ(rec.layout->size, 24u);
  EXPECT_EQ(rec.layout->fields[2].offset, 16u);  // Int16 enumeration
  EXPECT_EQ(rec.layout->fields[3].offset, 18u);
  const EnumModel &speed = model.owners.at(0).enums.at(0);
  ASSERT_TRUE(speed.values);
  // Slow starts at 0, Fast sets 7, and Faster continues from there with 8.
  EXPECT_EQ((*speed.values)[2].value, 8);
  Scope scope(model);
  // The structure is found by its dotted path and the enumeration by its bare name in another
  // case. Comparing addresses shows that the scope points into the model, which therefore has to
  // outlive it.
  EXPECT_EQ(scope.structure("Types.Rec"), &rec);
  EXPECT_EQ(scope.enumeration("speed"), &speed);
}

// The record lists itself as its own child. It appears once at the top and once below as
// Loop.Loop, where the descent stops; without that stop the nesting would have no end.
TEST(Model, AModuleThatHoldsItselfIsReadOnce) {
  REALmoduleDefinition m{};
  m.version = 13;
  m.name = "Loop";
  REALmoduleDefinition *self[] = {&m};
  m.modules = self;
  m.moduleCount = 1;
  ApiModel model = buildModel(reportOf({{What::Module, &m, 13, "Loop"}}));
  ASSERT_EQ(model.owners.size(), 1u);
  ASSERT_EQ(model.owners[0].nested.size(), 1u);
  EXPECT_TRUE(model.owners[0].nested[0].nested.empty());
  EXPECT_EQ(model.owners[0].nested[0].path, "Loop.Loop");
}

TEST(Model, ImplementedInterfacesAreSplitAtCommas) {
  REALclassDefinition d{};
  d.version = 13;
  d.name = "C";
  d.interfaces = " A, B ,C,, ";
  ApiModel model = buildModel(reportOf({{What::Class, &d, 13, "C"}}));
  // Blanks around the names are trimmed, and the empty pieces from the doubled and the trailing
  // comma are dropped.
  EXPECT_EQ(model.owners.at(0).interfaces, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Strict, NamesTheOwnerAndMemberOfEveryUnreadableDeclaration) {
  static REALmethodDefinition methods[] = {{nullptr, nullptr, "Good(a As Integer)", 0, 0, nullptr},
                                           {nullptr, nullptr, "Bad(a As", 0, 0, nullptr}};
  // The getter of -1 is the mark of a standard accessor, so the offset is checked against the data
  // size: 12 + 4 = 16 is more than the 8 bytes declared below.
  static REALproperty properties[] = {
      {nullptr, "Far", "Int32", 0, reinterpret_cast<REALproc>(-1), nullptr, 12, nullptr, 0, nullptr, 0, nullptr}};
  REALclassDefinition d{};
  d.version = 13;
  d.name = "Owner";
  d.dataSize = 8;
  d.methods = methods;
  d.methodCount = 2;
  d.properties = properties;
  d.propertyCount = 1;
  RunReport report = reportOf({{What::Class, &d, 13, "Owner"}});
  StrictFindings f = strictFindings(toJson(report));
  // Good is readable and adds nothing; the findings list the method before the property.
  ASSERT_EQ(f.declarations.size(), 2u);
  // The text has eight characters, so byte 8 is its end, where the type name was expected.
  EXPECT_EQ(f.declarations[0], "class Owner: method \"Bad(a As\" (at byte 8: expected a type name at the end)");
  EXPECT_EQ(f.declarations[1],
            "class Owner: property \"Far\" (standard-accessor offset 12 with width 4 lies outside the data size 8)");
  EXPECT_TRUE(f.failed());
}

// A marker counts at the start of the line or after a prefix that ends in a colon. In "an Error:
// inside" plain words come before it, so the line is no finding.
TEST(Strict, RegistrationFindingsBehindAnyLogPrefix) {
  EXPECT_TRUE(isLayerFinding("Error: bad"));
  EXPECT_TRUE(isLayerFinding("Other Debug: Warning: careful"));
  EXPECT_TRUE(isLayerFinding("P: Console-safe method in console-unsafe class: X"));
  EXPECT_FALSE(isLayerFinding("Loading Other in a host"));
  EXPECT_FALSE(isLayerFinding("an Error: inside"));
}

}  // namespace
