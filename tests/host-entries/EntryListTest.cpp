// The entry lists and the page of every name the SDK's Linux glue asks for
// agree row by row: name, family and C type; the resolver answers exactly
// the answered rows; fault labels come from the lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "EntryList.h"
#include "StandinHost.h"

namespace {

using standin::EntryRow;
using standin::EntryStatus;
using standin::Host;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string squeezed(std::string s) {
  std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
  return s;
}

struct PageRow {
  std::string family;
  std::set<std::string> types;  // squeezed
};

// Rows of the page: "| "Name" | `type` or `a \| b` | SDK function | §3 |".
std::map<std::string, PageRow> readPage() {
  std::ifstream in(ZKV_HOST_ENTRIES_PAGE);
  EXPECT_TRUE(in) << ZKV_HOST_ENTRIES_PAGE;
  std::map<std::string, PageRow> rows;
  std::string family, line;
  const std::regex heading("^## (.+)$");
  const std::regex row("^\\| \"([^\"]+)\" \\| `(.*?)` \\|");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, heading)) {
      family = m[1];
    } else if (std::regex_search(line, m, row)) {
      PageRow r{family, {}};
      std::string types = m[2];
      for (size_t at; (at = types.find(" \\| ")) != std::string::npos; types.erase(0, at + 4))
        r.types.insert(squeezed(types.substr(0, at)));
      r.types.insert(squeezed(types));
      EXPECT_TRUE(rows.emplace(m[1], r).second) << "twice on the page: " << m[1];
    }
  }
  return rows;
}

std::vector<const EntryRow *> listRows() {
  std::vector<const EntryRow *> rows;
  for (const EntryRow *r = standin::entryRowsBegin(); r != standin::entryRowsEnd(); ++r) rows.push_back(r);
  return rows;
}

// The contract's own entries for the library's Int32 and Int64 inserts
// (host-interface.md section 3): the SDK's Linux glue never asks for them.
const std::set<std::string> kContractOnly = {"PluginInt32ArrayInsertProc", "PluginInt64ArrayInsertProc"};

TEST(EntryListTest, EveryNameOfThePageIsListedInItsFamilyWithItsCTypes) {
  const std::map<std::string, PageRow> page = readPage();
  ASSERT_EQ(page.size(), 269u);
  std::set<std::string> listed;
  for (const EntryRow *r : listRows()) {
    EXPECT_TRUE(listed.insert(r->name).second) << "listed twice: " << r->name;
    auto it = page.find(r->name);
    if (it == page.end()) {
      EXPECT_TRUE(kContractOnly.count(r->name)) << r->name << " is on no page";
      continue;
    }
    EXPECT_EQ(it->second.family, r->family) << r->name;
    std::set<std::string> types = {squeezed(r->cType)};
    if (std::string(r->altCType) != "none") types.insert(squeezed(r->altCType));
    EXPECT_EQ(types, it->second.types) << r->name;
  }
  for (const auto &[name, row] : page) EXPECT_TRUE(listed.count(name)) << name << " is in no list";
}

// What a headless host cannot serve, and nothing else, is left unanswered
// on purpose.
TEST(EntryListTest, OnlyDrawingPicturesSocketsWindowsAndIdeDialogsAreDeliberatelyUnanswered) {
  const std::set<std::string> wholeFamilies = {"Pictures and graphics", "Sockets"};
  const std::set<std::string> oneByOne = {
      // windows and drawing of a control
      "REALGetWindowHandle", "getControlWindow", "REALGetControlHandle", "REALInvalidateControl",
      "REALInvalidateControlRect", "REALGetControlGraphics", "REALSetAccelerator",
      // the IDE's dialogs and design-time services
      "REALDBConnectionDialogAddField", "REALDBConnectionDialogCreate", "REALDBConnectionDialogDelete",
      "REALDBConnectionDialogShow", "DesignAddDataSource", "RegisterDataSource", "RegisterDataSourceInterface",
      "REALGetProjectFolder", "GetRBScriptResolver"};
  for (const EntryRow *r : listRows()) {
    const bool headless = wholeFamilies.count(r->family) || oneByOne.count(r->name);
    EXPECT_EQ(r->status == EntryStatus::Headless, headless) << r->name;
  }
}

TEST(EntryListTest, TheResolverAnswersExactlyTheAnsweredRows) {
  Host &host = Host::instance();
  host.reset();
  std::vector<std::string> notAnswered;
  for (const EntryRow *r : listRows()) {
    void *address = Host::resolve(r->name);
    EXPECT_EQ(address != nullptr, r->status == EntryStatus::Answered) << r->name;
    if (!address) notAnswered.push_back(r->name);
  }
  EXPECT_THAT(host.violations(), IsEmpty()) << "a listed name is never a fault to ask for";
  EXPECT_EQ(host.unansweredEntryNames(), notAnswered);
  Host::resolve("NoSuchEntryAnywhere");
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("\"NoSuchEntryAnywhere\", an entry the host does not have")));
  host.reset();
}

TEST(EntryListTest, FaultsAreArmedOnlyAtLabelsOfTheLists) {
  Host &host = Host::instance();
  host.reset();
  host.injectFault("REALBuildStrnig", standin::FaultAction::Fail);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("\"REALBuildStrnig\", which no entry list of the host names")));
  host.injectFault("RuntimeGraphicsDrawLine", standin::FaultAction::Fail);  // listed, not answered
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("RuntimeGraphicsDrawLine")));
  for (const char *label : {"REALBuildString", "MemoryBlock.Constructor", "the function of PluginIntegerArrayGetProc"}) {
    host.injectFault(label, standin::FaultAction::Fail);
    EXPECT_THAT(host.violations(), IsEmpty()) << label;
  }
  host.clearFaults();
  host.reset();
}

static_assert(standin::isGuardLabel("PluginRegisterClass"));
static_assert(!standin::isGuardLabel("RuntimeGraphicsDrawLine"));
static_assert(!standin::isGuardLabel("NoSuchEntry"));

}  // namespace
