// Class extensions: direct registration or a built module of "extends"
// methods, and the rewriting of their declarations.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RegistrationTest.h"

namespace zkv_test {
namespace {

using standin::Registration;
using testing::ElementsAre;
using testing::IsEmpty;

// Owns a rewritten declaration; null stays null.
std::unique_ptr<char, decltype(&std::free)> Owned(char *text) { return {text, &std::free}; }

// Takes over a string that must come from malloc, since Owned releases it with free, and copies it
// before the buffer goes. Null turns into the text "<null>", so a refused rewrite can sit in the
// case table like any other result.
std::string Text(char *text) {
  auto owned = Owned(text);
  return owned ? std::string(owned.get()) : std::string("<null>");
}

// One row of the rewrite table. The assigns member picks the function under test: false calls
// AddClassParameter, true calls AddClassParameterAssign. The result is compared as a whole string,
// and "<null>" there means that the function returned a null pointer.
struct RewriteCase {
  const char *declaration;
  const char *className;
  bool assigns;
  const char *result;
};
void PrintTo(const RewriteCase &c, std::ostream *os) { *os << c.declaration; }

class RewriteTest : public RegistrationTest, public testing::WithParamInterface<RewriteCase> {};

// Both functions return a buffer that the caller must free, so the call is wrapped in Text. With
// "Name as String", class X and assigns set, the setter form comes back as "Name(extends ref as X,
// assigns value as String)": the return type has become the type of the last parameter and nothing
// follows the closing bracket.
TEST_P(RewriteTest, GivesTheExtendsForm) {
  const RewriteCase &c = GetParam();
  const std::string result = Text(c.assigns ? AddClassParameterAssign(c.declaration, c.className)
                                            : AddClassParameter(c.declaration, c.className));
  EXPECT_EQ(result, c.result);
}

// The rows cover where the extends parameter goes. Without brackets a new list is inserted at the
// first blank, or at the end when there is no blank, as for UpdateNowZKV. With brackets it goes
// first, followed by a comma when another parameter comes after it; both "()" and "( )" count as
// empty. Null input gives null output in either form.
INSTANTIATE_TEST_SUITE_P(
    Declarations, RewriteTest,
    testing::Values(
        RewriteCase{"UnixpathZKV as string", "FolderItem", false, "UnixpathZKV(extends ref as FolderItem) as string"},
        RewriteCase{"PermissionsZKV(OldWay as boolean) as PermissionsZKV", "FolderItem", false,
                    "PermissionsZKV(extends ref as FolderItem, OldWay as boolean) as PermissionsZKV"},
        RewriteCase{"UpdateNowZKV", "Window", false, "UpdateNowZKV(extends ref as Window)"},
        RewriteCase{"Name as String", "X", true, "Name(extends ref as X, assigns value as String)"},
        RewriteCase{"Item(index as Integer) as String", "X", true,
                    "Item(extends ref as X, index as Integer, assigns value as String)"},
        RewriteCase{"Name()", "X", false, "Name(extends ref as X)"},
        RewriteCase{"Name() as T", "X", false, "Name(extends ref as X) as T"},
        RewriteCase{"Name( ) as T", "X", false, "Name(extends ref as X) as T"},
        RewriteCase{"Name() as T", "X", true, "Name(extends ref as X, assigns value as T)"},
        RewriteCase{nullptr, "X", false, "<null>"}, RewriteCase{nullptr, "X", true, "<null>"}));

TEST_F(RegistrationTest, VeryLongDeclarationsAreCutAt999Characters) {
  const std::string name(5000, 'A');
  EXPECT_EQ(Text(AddClassParameter(name.c_str(), "X")), name.substr(0, 999));

  const std::string withList = "Run(" + std::string(5000, 'x') + " as Integer)";
  // "Run(extends ref as X, " takes 22 characters, so 977 of the 5000 x remain and both " as
  // Integer" and the closing bracket are lost.
  const std::string expected = "Run(extends ref as X, " + std::string(5000, 'x');
  EXPECT_EQ(Text(AddClassParameter(withList.c_str(), "X")), expected.substr(0, 999));

  // The class name can overflow the limit as well: "Size(extends ref as " takes 20 characters,
  // which leaves room for 979 of the 3000 C and none for the return type.
  const std::string owner(3000, 'C');
  const std::string withBlank = "Size as Integer";
  EXPECT_EQ(Text(AddClassParameter(withBlank.c_str(), owner.c_str())),
            ("Size(extends ref as " + owner).substr(0, 999));

  // Cut before any ")" or blank: the setter form has nothing to insert into.
  const auto lines = LogLines([&] { EXPECT_EQ(AddClassParameterAssign(name.c_str(), "X"), nullptr); });
  EXPECT_THAT(lines, ElementsAre(Prefixed("Error: Keine Klammer in der Deklaration " + name.substr(0, 999))));

  // The cut first form has no ")" left, so the setter text goes in at its
  // first blank.
  const std::string cutFirst = expected.substr(0, 999);
  // Position 11, right after "Run(extends". The 14 characters of "(assigns value" and the final
  // bracket make the text 1014 long, so the second cut drops that bracket and the last 14 x.
  const size_t blank = cutFirst.find(' ');
  const std::string setter = cutFirst.substr(0, blank) + "(assigns value" + cutFirst.substr(blank) + ")";
  EXPECT_EQ(Text(AddClassParameterAssign(withList.c_str(), "X")), setter.substr(0, 999));
  EXPECT_EQ(setter.substr(0, 40), "Run(extends(assigns value ref as X, xxxx");
}

// --- The extension wrapper ---

void Setter() {}

// Has static lifetime and one fixed address, so the gate test can check by pointer that built
// methods refer to this same list and not to a copy.
REALattribute gHidden[] = {{"Hidden", ""}};

// An extension of FolderItem that logs nothing as built; tests then damage it in chosen places.
// The definition points into the methods array of the same object, so a copied object would still
// refer to the array of its source. Create it in place and keep it alive while the definition is
// in use.
struct FolderItemExtension {
  REALmethodDefinition methods[3] = {
      Method("UnixpathZKV as string", 0x200),
      Method("PermissionsZKV(OldWay as boolean) as PermissionsZKV", 0x40000),
      Method("LabelZKV as String"),
  };
  REALclassDefinition definition = {};
  FolderItemExtension() {
    // A method with both a function and a setter has to become two module methods, which is why
    // three entries lead to four later. The attribute shows whether both halves keep it.
    methods[2].setterFunction = &Setter;
    methods[2].attributes = gHidden;
    methods[2].attributeCount = 1;
    definition.version = kCurrentREALControlVersion;
    definition.name = "FolderItem";
    definition.methods = methods;
    definition.methodCount = 3;
  }
};

struct ExtensionGate {
  double hostVersion;
  int32_t recordVersion;
  bool asModule;
};
void PrintTo(const ExtensionGate &g, std::ostream *os) { *os << "host " << g.hostVersion; }

class ExtensionGateTest : public RegistrationTest, public testing::WithParamInterface<ExtensionGate> {};

TEST_P(ExtensionGateTest, DirectOrAsModule) {
  const ExtensionGate &gate = GetParam();
  StartOn(gate.hostVersion);
  FolderItemExtension e;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }), IsEmpty());
  // The flags are rewritten in the caller's own array on both paths: 0x40000 becomes 0x4 whether
  // or not a module is built.
  EXPECT_EQ(e.methods[1].mFlags, 0x4u);
  ASSERT_EQ(Registered().size(), 1u);
  const Registration &r = Registered()[0];
  EXPECT_EQ(r.versionReceived, gate.recordVersion);
  if (!gate.asModule) {
    EXPECT_EQ(r.what, Registration::What::ClassExtension);
    EXPECT_EQ(r.record, &e.definition);
    return;
  }
  // On the module path the built record is the one stamped for the host; the caller's definition
  // keeps its version.
  EXPECT_EQ(e.definition.version, kCurrentREALControlVersion);
  EXPECT_EQ(r.what, Registration::What::Module);
  EXPECT_EQ(r.name, "FolderItemMacOSXExtensionZKV");
  // The record is read after the wrapper has returned, so the built module, its method array and
  // its strings have to outlive the call.
  const auto &m = *static_cast<const REALmoduleDefinition *>(r.record);
  EXPECT_EQ(m.flags, 4u);
  EXPECT_EQ(m.properties, DebuggingProperty());
  EXPECT_EQ(m.propertyCount, 1u);
  ASSERT_EQ(m.methodCount, 4u);
  const REALmethodDefinition *built = m.methods;
  EXPECT_STREQ(built[0].declaration, "UnixpathZKV(extends ref as FolderItem) as string");
  EXPECT_STREQ(built[1].declaration,
               "PermissionsZKV(extends ref as FolderItem, OldWay as boolean) as PermissionsZKV");
  // The setter half is placed before the getter half. It carries the setter in its function
  // member, and setterFunction is null in all four entries, since the extends form expresses a
  // setter as a method with an assigns parameter.
  EXPECT_STREQ(built[2].declaration, "LabelZKV(extends ref as FolderItem, assigns value as String)");
  EXPECT_EQ(built[2].function, reinterpret_cast<REALproc>(&Setter));
  EXPECT_STREQ(built[3].declaration, "LabelZKV(extends ref as FolderItem) as String");
  EXPECT_EQ(built[3].function, e.methods[2].function);
  // Each built entry gets 0x10 on top of its rewritten flags: 0x200 gives 0x210, 0x40000 becomes
  // 0x4 and then 0x14, and the two halves of LabelZKV have just 0x10.
  const uint32_t flags[] = {0x210, 0x14, 0x10, 0x10};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(built[i].mFlags, flags[i]) << i;
    EXPECT_EQ(built[i].setterFunction, nullptr);
    // Entries 2 and 3 both come from LabelZKV, so both point to gHidden; the first two had no
    // attributes and must not gain any.
    EXPECT_EQ(built[i].attributeCount, i < 2 ? 0u : 1u) << i;
    EXPECT_EQ(built[i].attributes, i < 2 ? nullptr : gHidden) << i;
  }
}

// The versions sit on both sides of each change of path: before k2013 registration is direct, from
// k2013 up to kBefore3000 a module is built, and k3000 is direct again. The stamped version rises
// from 10 to 11 and then 13, independently of that last change.
INSTANTIATE_TEST_SUITE_P(Gates, ExtensionGateTest,
                         testing::Values(ExtensionGate{2012.0, 10, false}, ExtensionGate{kBefore2013, 10, false},
                                         ExtensionGate{k2013, 11, true},
                                         ExtensionGate{2021.03, 13, true}, ExtensionGate{kBefore3000, 13, true},
                                         ExtensionGate{k3000, 13, false}),
                         [](const testing::TestParamInfo<ExtensionGate> &info) {
                           return HostVersionName(info.param.hostVersion);
                         });

TEST_F(RegistrationTest, ExtensionFaultsAreLoggedAndRegistrationGoesOn) {
  REALproperty properties[] = {StoredProperty("A", "Integer", 0), StoredProperty("B", "Integer", 8)};
  for (auto &p : properties) p.getter = p.setter = Handler();
  REALevent events[] = {{"Opening", 0, 0, nullptr}};
  FolderItemExtension e;
  e.definition.name = "folderItem";
  e.definition.superName = "Object";
  e.definition.dataSize = 8;
  e.definition.properties = properties;
  e.definition.propertyCount = 2;
  e.definition.events = events;
  e.definition.eventCount = 1;
  // The count is set while the enum list stays null; that gives the header line alone, with no
  // line about a missing list.
  e.definition.enumCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }),
              ElementsAre("Error: A class extension can't have super name: Object",
                          "Error: The class extension folderItem has the dataSize value: 8",
                          "Error: The class extension folderItem has events: 1",
                          "Error: The class extension folderItem has enums: 1",
                          "Warning: The class extension folderItem has the propertyCount value: 2",
                          "Warning: The class extension folderItem has the eventCount value: 1",
                          "Error: The class extension name folderItem does not start with capital letter."));
  // Only the built module reaches the host, and it is sound.
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].what, Registration::What::Module);

  // Neither name starts with a capital letter, yet no line is expected: the check objects to a
  // small letter, not to an underscore or a digit.
  for (const char *name : {"_Thing", "9Thing"}) {
    FolderItemExtension other;
    other.definition.name = name;
    EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&other.definition); }), IsEmpty());
  }
  ExpectAtMostRegistrationObjections();
}

TEST_F(RegistrationTest, ExtensionWithoutMethodsBuildsNoModule) {
  FolderItemExtension e;
  e.definition.methodCount = 0;
  e.definition.methods = nullptr;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }), IsEmpty());
  e.definition.methodCount = 2;
  e.definition.version = kCurrentREALControlVersion;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }),
              ElementsAre("Error: The class extension FolderItem has the wrong methodCount value: 2",
                          "Error: method FolderItem.0 is NULL."));
  // Function and setter are both cleared, which leaves nothing to build from. The count of 1
  // limits the check to the first method, so the other two nil functions draw no line.
  for (auto &method : e.methods) method.function = method.setterFunction = nullptr;
  e.definition.methods = e.methods;
  e.definition.methodCount = 1;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }),
              ElementsAre("Error: The method FolderItem.UnixpathZKV as string has nil function."));
  EXPECT_THAT(Registered(), IsEmpty());
}

// Every list present with count 0: each header line, in order, and nothing
// read or built.
TEST_F(RegistrationTest, ExtensionHeaderLinesInTheirOrder) {
  REALclassDefinition e = {};
  e.version = 14;
  e.superName = "Object";
  e.dataSize = 8;
  e.forSystemUse = 2;
  PresentEmptyLists(e);
  // A missing name is printed as "(null)" in the other lines. The texts are compared letter for
  // letter, so a changed wording or a changed order of the checks fails here.
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e); }),
              ElementsAre("Error: The class extension (null) has the wrong kCurrentREALControlVersion: 14 vs. 15",
                          "Error: A class extension without name.",
                          "Error: A class extension can't have super name: Object",
                          "Error: The class extension (null) has the dataSize value: 8",
                          "Error: The class extension (null) has the wrong forSystemUse value: 2",
                          "Error: The class extension (null) has the wrong propertyCount value: 0",
                          "Error: The class extension (null) has the wrong methodCount value: 0",
                          "Error: The class extension (null) has events: 0",
                          "Error: The class extension (null) has event instances: 0",
                          "Error: The class extension (null) has constants: 0",
                          "Error: The class extension (null) has shared Properties: 0",
                          "Error: The class extension (null) has shared Methods: 0",
                          "Error: The class extension (null) has wrong attributes: 0",
                          "Error: The class extension (null) has delegates 0",
                          "Error: The class extension (null) has enums: 0"));
  EXPECT_THAT(Registered(), IsEmpty());
}

// One fault in every list the member checks read, then the count warnings:
// the lines show the order of both.
TEST_F(RegistrationTest, ExtensionMemberChecksAndWarningsInTheirOrder) {
  REALproperty properties[] = {StoredProperty("A", "Integer", 0), StoredProperty("B", nullptr, 0)};
  REALconstant constants[] = {{nullptr, nullptr, 0, 0, nullptr}};
  REALevent events[] = {{nullptr, 0, 0, nullptr}};
  REALproperty sharedProperties[] = {StoredProperty("S", nullptr, 0)};
  REALmethodDefinition sharedMethods[] = {Method(nullptr)};
  REALdelegate delegates[] = {{nullptr, 1, 0, nullptr}};
  for (auto *p : {&properties[0], &properties[1], &sharedProperties[0]}) p->getter = p->setter = Handler();
  FolderItemExtension e;
  e.methods[0].attributes = SomeList<REALattribute>();
  e.definition.properties = properties;
  e.definition.propertyCount = 2;
  e.definition.constants = constants;
  e.definition.constantCount = 1;
  e.definition.events = events;
  e.definition.eventCount = 1;
  e.definition.sharedProperties = sharedProperties;
  e.definition.sharedPropertyCount = 1;
  e.definition.sharedMethods = sharedMethods;
  e.definition.sharedMethodCount = 1;
  e.definition.delegates = delegates;
  e.definition.delegateCount = 1;
  // Shared members print the same prefix as ordinary ones, so position tells them apart: the
  // shared method and shared property lines follow the event line and come before the delegate,
  // unlike in a class, where the delegate comes first. Five header errors precede the member
  // checks and five count warnings follow them.
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }),
              ElementsAre("Error: The class extension FolderItem has events: 1",
                          "Error: The class extension FolderItem has constants: 1",
                          "Error: The class extension FolderItem has shared Properties: 1",
                          "Error: The class extension FolderItem has shared Methods: 1",
                          "Error: The class extension FolderItem has delegates 1",
                          "Error: The method FolderItem.UnixpathZKV as string has the wrong attributeCount value: 0",
                          "Error: The property FolderItem.1 has nil type.",
                          "Error: The constant FolderItem.0 has nil declaration.",
                          "Error: The event FolderItem.0 has nil declaration.",
                          "Error: The method FolderItem.0 has nil declaration.",
                          "Error: The property FolderItem.0 has nil type.",
                          "Error: The delegate FolderItem.0 has nil declaration.",
                          "Warning: The class extension FolderItem has the propertyCount value: 2",
                          "Warning: The class extension FolderItem has the constantCount value: 1",
                          "Warning: The class extension FolderItem has the eventCount value: 1",
                          "Warning: The class extension FolderItem has the sharedProperties value: 1",
                          "Warning: The class extension FolderItem has the sharedMethods value: 1",
                          // The built module's own check sees the copied attributes.
                          "Error: The method FolderItemMacOSXExtensionZKV.UnixpathZKV(extends ref as FolderItem) "
                          "as string has the wrong attributeCount value: 0"));
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].name, "FolderItemMacOSXExtensionZKV");
}

// A declaration that cannot be rewritten stops the build: no module, and
// nothing of the build left behind.
TEST_F(RegistrationTest, ExtensionMethodWithoutDeclarationBuildsNoModule) {
  FolderItemExtension e;
  // The first and third methods could still be rewritten, but one null declaration is enough to
  // drop the whole module rather than register it with the remaining methods.
  e.methods[1].declaration = nullptr;
  EXPECT_THAT(LogLines([&] { MyREALRegisterClassExtension(&e.definition); }),
              ElementsAre("Error: The method FolderItem.1 has nil declaration."));
  EXPECT_THAT(Registered(), IsEmpty());
}

}  // namespace
}  // namespace zkv_test
