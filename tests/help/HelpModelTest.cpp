// The help page's model: built modules read as the extension or the global
// functions they were built from, keys equal in every form, the versions
// text of a row of the gate matrix, and the descriptions check.
#include <gtest/gtest.h>

#include <functional>

#include "HelpModel.h"

namespace {

using nlohmann::json;
using namespace plugin_host::help;

// Flags travel as hexadecimal text, not as a number. Tests that don't depend on them take the
// default, the others pass their own.
json method(const std::string &declaration, const std::string &flags = "0x4") {
  return json{{"declaration", declaration}, {"flags", flags}, {"hasSetter", false}, {"attributes", json::array()}};
}

// Wraps the entries as the record of one host run. ownersOf takes such a record directly, and the
// matrix of the descriptions check holds two of them in its runs.
json report(json registered) { return json{{"hostVersion", 2023.05}, {"recordVersion", 13}, {"registered", registered}}; }

// The result points into the caller's vector, so the vector must be a named local that outlives
// it; a temporary from ownersOf would leave it dangling. An absent key gives null, which tests
// assert against before they dereference.
const Owner *find(const std::vector<Owner> &owners, const std::string &key) {
  for (const Owner &o : owners)
    if (o.key == key) return &o;
  return nullptr;
}

// Keeps the members' order, so comparing two results checks the order as well as the names.
std::vector<std::string> keys(const Owner &o) {
  std::vector<std::string> out;
  for (const Member &m : o.members) out.push_back(m.key);
  return out;
}

TEST(HelpModelTest, BuiltExtensionModuleAndDirectExtensionGiveTheSameKeys) {
  // This property belongs to the module itself and not to the class it extends, so it must stay
  // behind when the methods move to the extension.
  const json debugging = {{"name", "Debugging"}, {"type", "Boolean"}, {"access", "read-write, custom"},
                          {"offset", 0}, {"flags", "0x26"}, {"attributes", json::array()}};
  // Each method names its receiver as a first "extends" parameter, which the key must lose:
  // "RectZKV(extends ref as Window, left as integer)" becomes "RectZKV(left as integer)". With no
  // parameter left the parentheses go too, so "UpdateZKV(extends ref as Window)" becomes
  // "UpdateZKV".
  const json built = report(json::array({json{{"kind", "module"}, {"name", "WindowXExtensionZKV"}, {"version", 13},
                                              {"flags", "0x4"}, {"properties", json::array({debugging})},
                                              {"methods", json::array({method("UpdateZKV(extends ref as Window)", "0x210"),
                                                                       method("RectZKV(extends ref as Window, left as integer)", "0x210"),
                                                                       method("PathZKV(extends ref as Window) as string")})},
                                              {"constants", json::array()}, {"attributes", json::array()}}}));
  // The direct form declares no receiver and has no properties, constants or attributes entry at
  // all, so ownersOf has to accept a record without those arrays.
  const json direct = report(json::array({json{{"kind", "classExtension"}, {"name", "Window"}, {"version", 11},
                                               {"flags", "0x200"},
                                               {"methods", json::array({method("UpdateZKV"), method("RectZKV(left as integer)"),
                                                                        method("PathZKV as string")})}}}));
  const std::vector<Owner> fromModule = ownersOf(built), fromClass = ownersOf(direct);
  const Owner *a = find(fromModule, "extension Window"), *b = find(fromClass, "extension Window");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Equality alone would also hold if both forms were read equally wrong, for instance as empty
  // lists, so the next check pins the actual keys.
  EXPECT_EQ(keys(*a), keys(*b));
  EXPECT_EQ(keys(*a), (std::vector<std::string>{"UpdateZKV", "RectZKV(left as integer)", "PathZKV as string"}));
  // The extension is filed under the class but remembers the module that carried it, written like
  // that module's own key.
  EXPECT_EQ(a->receivedAs, "module WindowXExtensionZKV");
  // The key keeps the record's spelling, "PathZKV as string", while the signature is the form for
  // display.
  EXPECT_EQ(a->members[2].signature, "PathZKV As String");
  // The module keeps what is its own: the hidden switch.
  const Owner *module = find(fromModule, "module WindowXExtensionZKV");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(keys(*module), std::vector<std::string>{"Debugging"});
  EXPECT_EQ(find(fromClass, "module WindowXExtensionZKV"), nullptr);
}

TEST(HelpModelTest, GlobalFunctionsComeFromGlobalMethodsAndGlobalScopeModuleMembers) {
  // Three entries for three outcomes: a method registered on its own, a module method that becomes
  // global, and one that stays in its module. The two module methods differ in their flags, 0x14
  // against 0x24.
  const json r = report(json::array(
      {json{{"kind", "method"}, {"declaration", "FirstZKV as integer"}, {"flags", "0x4"}, {"version", 0}},
       json{{"kind", "module"}, {"name", "GlobalsZKV"}, {"flags", "0x4"}, {"version", 13},
            {"methods", json::array({method("SecondZKV(byref d as folderitem) as boolean", "0x14")})}},
       json{{"kind", "module"}, {"name", "ToolsZKV"}, {"flags", "0x4"}, {"version", 13},
            {"methods", json::array({method("Helper(x as integer)", "0x24")})}}}));
  const std::vector<Owner> owners = ownersOf(r);
  const Owner *global = find(owners, "global");
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(keys(*global), (std::vector<std::string>{"FirstZKV as integer", "SecondZKV(byref d as folderitem) as boolean"}));
  // Type names are respelled along with the keywords, folderitem to FolderItem; the parameter name
  // d stays as it is.
  EXPECT_EQ(global->members[1].signature, "SecondZKV(ByRef d As FolderItem) As Boolean");
  // Only what the globals module was built for moves: it is no section of its own.
  EXPECT_EQ(find(owners, "module GlobalsZKV"), nullptr);
  const Owner *tools = find(owners, "module ToolsZKV");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(keys(*tools), std::vector<std::string>{"Helper(x as integer)"});
  // Contents order: modules before the global functions.
  EXPECT_EQ(owners.front().key, "module ToolsZKV");
}

TEST(HelpModelTest, ClassMembersAreKeyedByNameOrDeclaration) {
  // The null super stands for a class without a parent, so the reader must cope with a null there
  // as well as with a string.
  const json r = report(json::array({json{
      {"kind", "class"}, {"name", "ThingZKV"}, {"super", nullptr}, {"dataSize", 8}, {"flags", "0x4"}, {"version", 13},
      {"properties", json::array({json{{"name", "Size"}, {"type", "integer"}, {"access", "read-only, standard"},
                                       {"offset", 0}, {"flags", "0x6"}, {"attributes", json::array()}}})},
      {"methods", json::array({method("Grow(by as integer)")})},
      {"sharedProperties", json::array()},
      {"sharedMethods", json::array({method("Make as ThingZKV")})},
      {"events", json::array({json{{"declaration", "Changed(size as integer)"}}})},
      {"constants", json::array({json{{"declaration", "kLimit = &h10"}}})},
      {"attributes", json::array()}}}));
  const std::vector<Owner> owners = ownersOf(r);
  // Stops the test here on any other count, since the next line binds a reference to the first
  // element.
  ASSERT_EQ(owners.size(), 1u);
  const Owner &o = owners[0];
  // Properties and constants are keyed by bare name, so "kLimit = &h10" gives "kLimit" and a new
  // value would keep the key. Methods and events are keyed by their whole declaration. The order
  // is the model's own, shared members last: a json object iterates its keys sorted, which would
  // put constants first.
  EXPECT_EQ(keys(o), (std::vector<std::string>{"Size", "Grow(by as integer)", "Changed(size as integer)", "kLimit",
                                               "Make as ThingZKV"}));
  EXPECT_EQ(o.members[0].signature, "Size As Integer");
  EXPECT_EQ(o.members[3].group, Group::Constant);
  EXPECT_EQ(o.members[4].group, Group::SharedMethod);
}

// Each row says at which of the ascending labels a member is present. In the fifth case it is
// present from index 2 to 5, so the text starts at 2013.00 and ends below the first label without
// it, 3000.00. A trailing zero is dropped, 2013.00 to 2013.0, but 2021.03 keeps both digits.
TEST(HelpModelTest, VersionsTextNamesTheGatesOfEachRun) {
  const std::vector<std::string> labels = {"0.00", "2012.99", "2013.00", "2021.02", "2021.03", "2999.99", "3000.00"};
  const struct {
    std::vector<bool> at;
    // Empty text means present at every label, so there is nothing to say; nullopt means present
    // at none. The two must stay distinct.
    std::optional<std::string> text;
  } cases[] = {
      {{true, true, true, true, true, true, true}, ""},
      {{false, false, false, false, false, false, false}, std::nullopt},
      {{false, false, false, false, true, true, true}, "from 2021.03"},
      {{true, true, false, false, false, false, true}, "below 2013.0 and from 3000.0"},
      {{false, false, true, true, true, true, false}, "from 2013.0 up to below 3000.0"},
      {{false, false, false, false, true, true, false}, "from 2021.03 up to below 3000.0"},
      {{true, false, false, false, false, false, false}, "below 2012.99"},
  };
  for (const auto &c : cases) EXPECT_EQ(versionsText(c.at, labels), c.text);
}

class DescriptionProblemsTest : public ::testing::Test {
 protected:
  // Two runs: the extension as a built module and directly, with one member
  // only in the second.
  json matrix = json{
      {"labels", {"2013.00", "3000.00"}},
      {"runs",
       {report(json::array({json{{"kind", "module"}, {"name", "FolderItemXZKV"}, {"flags", "0x4"}, {"version", 13},
                                 {"properties", json::array({json{{"name", "Debugging"}, {"type", "Boolean"},
                                                                  {"access", "read-write, custom"}, {"flags", "0x26"}}})},
                                 {"methods", json::array({method("PathZKV(extends ref as FolderItem) as string")})}},
                            json{{"kind", "class"}, {"name", "CZKV"}, {"version", 13},
                                 {"constants", json::array({json{{"declaration", "kOne = 1"}}})}}})),
        report(json::array({json{{"kind", "classExtension"}, {"name", "FolderItem"}, {"version", 13},
                                 {"methods", json::array({method("PathZKV as string"), method("NativePath as string")})}},
                            json{{"kind", "class"}, {"name", "CZKV"}, {"version", 13},
                                 {"constants", json::array({json{{"declaration", "kOne = 1"}}})}}}))}}};
  // Describes exactly what the matrix registers, under the same owner and member keys that
  // ownersOf gives. "module *" covers a member for any module, here Debugging, yet FolderItemXZKV
  // still needs a summary of its own. The methods and Debugging carry a linux text; the constant
  // and the owners pass without one.
  json complete = json{
      {"extension FolderItem",
       {{"summary", "s"},
        {"members", {{"PathZKV as string", {{"summary", "s"}, {"linux", "l"}}},
                     {"NativePath as string", {{"summary", "s"}, {"linux", "l"}}}}}}},
      {"module FolderItemXZKV", {{"summary", "s"}}},
      {"module *", {{"members", {{"Debugging", {{"summary", "s"}, {"linux", "l"}}}}}}},
      {"class CZKV", {{"summary", "s"}, {"members", {{"kOne", {{"summary", "s"}}}}}}}};
};

// Comparing with an empty vector instead of testing for emptiness makes a failure print the
// problems found.
TEST_F(DescriptionProblemsTest, CompleteDescriptionsPass) { EXPECT_EQ(descriptionProblems(complete, matrix), std::vector<std::string>{}); }

// Every case breaks the complete descriptions in one place and expects one problem, word for word,
// so rewording a message means changing it here too.
TEST_F(DescriptionProblemsTest, EachFaultIsNamed) {
  const struct {
    const char *fault;
    std::function<void(json &)> change;
    std::string problem;
  } cases[] = {
      {"member of one version undescribed", [](json &d) { d["extension FolderItem"]["members"].erase("NativePath as string"); },
       "no description of extension FolderItem: NativePath as string"},
      {"owner undescribed", [](json &d) { d.erase("module FolderItemXZKV"); }, "no description of module FolderItemXZKV"},
      {"module member without the wildcard", [](json &d) { d.erase("module *"); },
       "no description of module FolderItemXZKV: Debugging"},
      {"stale member", [](json &d) { d["class CZKV"]["members"]["kTwo"] = {{"summary", "s"}}; },
       "the description of class CZKV: kTwo names nothing registered"},
      {"stale owner", [](json &d) { d["class GoneZKV"] = {{"summary", "s"}}; },
       "the description of class GoneZKV names nothing registered"},
      {"stale wildcard member", [](json &d) { d["module *"]["members"]["Verbose"] = {{"summary", "s"}, {"linux", "l"}}; },
       "the description of module *: Verbose names nothing registered"},
      {"unknown field", [](json &d) { d["class CZKV"]["note"] = "x"; }, "class CZKV: unknown field \"note\""},
      {"method without Linux", [](json &d) { d["extension FolderItem"]["members"]["PathZKV as string"].erase("linux"); },
       "extension FolderItem: PathZKV as string: does not say what it does on Linux"},
      {"empty summary", [](json &d) { d["class CZKV"]["summary"] = ""; }, "class CZKV: summary is not a text"},
  };
  for (const auto &c : cases) {
    // A fresh copy for each case, or the faults of earlier cases would add up and later ones would
    // report more than their own.
    json d = complete;
    c.change(d);
    std::vector<std::string> problems = descriptionProblems(d, matrix);
    // The whole list is compared, so a follow-on problem fails too: without the entry for module
    // FolderItemXZKV, its Debugging must still count as described through the wildcard.
    EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.fault;
  }
}

}  // namespace
