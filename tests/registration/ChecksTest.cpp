// The six list checks: one line per fault, in order, in the system's words.
#include <functional>
#include <string>
#include <vector>

#include "RegistrationTest.h"

namespace zkv_test {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Runs the list checks directly on small hand-made records and compares the complete log output
// with the expected lines, so an extra, missing or reordered line fails a case. The cases sit in
// one table; each holds a function that builds its records and calls a check, and the
// parameterized test runs them one at a time. The attribute array is shared: its 1001 entries are
// one more than a method may have, so the case over the limit still points at real memory.
REALattribute gAttributes[1001] = {};

// Refills the whole array on each call, so a case gets entries that all have a name and a value.
// The out-of-range case passes 10001 with this list of 1001, which works only because the range is
// tested before an entry is read.
REALattribute *Attributes() {
  for (auto &attribute : gAttributes) attribute = {"Name", "Value"};
  return gAttributes;
}

// Count and list are set independently, so a case can make them contradict each other: a list with
// count 0, or a count with no list.
REALmethodDefinition MethodWithAttributes(size_t count, REALattribute *list) {
  REALmethodDefinition method = Method("Run");
  method.attributeCount = count;
  method.attributes = list;
  return method;
}

// run takes no arguments: records local to the function live until the check returns, which is
// long enough because the lines are collected during the call.
struct CheckCase {
  const char *name;
  std::function<void()> run;
  std::vector<std::string> lines;
};
// GoogleTest finds this overload by argument lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

class ChecksTest : public RegistrationTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(ChecksTest, WritesExactlyTheseLines) {
  EXPECT_THAT(LogLines(GetParam().run), ElementsAreArray(GetParam().lines));
}

// All copies are free of faults, so a line in the log can come only from the entry a case spoils
// afterwards.
std::vector<REALmethodDefinition> Methods(size_t count) { return std::vector<REALmethodDefinition>(count, Method("M")); }

// Offset 8 is aligned, which keeps the offset line out of these cases. Passing false swaps the
// standard accessor for a custom handler.
REALproperty DoubleProperty(const char *type, bool standardGetter, bool standardSetter) {
  REALproperty property = StoredProperty("D", type, 8);
  if (!standardGetter) property.getter = Handler();
  if (!standardSetter) property.setter = Handler();
  return property;
}

const CheckCase kCases[] = {
    {"MethodsAtLimitAreExamined",
     [] {
       auto methods = Methods(10000);
       // The fault is in the last entry allowed, so its line proves that a list of exactly 10000
       // is walked to the end.
       methods[9999].function = nullptr;
       CheckMethods("C", methods.data(), methods.size());
     },
     {"Error: The method C.M has nil function."}},
    {"MethodsOverLimitGiveOnlyTheRangeLine",
     [] {
       auto methods = Methods(10001);
       // The fault is in the first entry; that no line mentions it shows that a count above 10000
       // ends the check before the list is examined.
       methods[0].function = nullptr;
       CheckMethods("C", methods.data(), methods.size());
     },
     {"Error: method count out of range for C: 10001."}},
    {"AttributeCountAtLimitPasses",
     [] {
       auto method = MethodWithAttributes(1000, Attributes());
       CheckMethods("C", &method, 1);
     },
     {}},
    {"AttributeCountOverPairLimit",
     [] {
       auto method = MethodWithAttributes(1001, Attributes());
       CheckMethods("C", &method, 1);
     },
     {"Error: The method C.Run has the wrong attributeCount value: 1001"}},
    {"AttributeListWithoutCount",
     [] {
       auto method = MethodWithAttributes(0, Attributes());
       CheckMethods("C", &method, 1);
     },
     {"Error: The method C.Run has the wrong attributeCount value: 0"}},
    {"AttributeCountWithoutList",
     [] {
       // Only the count is reported. The attributes themselves must not be visited here, since
       // there is no list behind the 3.
       auto method = MethodWithAttributes(3, nullptr);
       CheckMethods("C", &method, 1);
     },
     {"Error: The method C.Run has the wrong attributeCount value: 3"}},
    {"AttributesWithoutNameOrValue",
     [] {
       // The third entry has both faults and gives two lines, name before value; its missing name
       // is printed as (null).
       REALattribute attributes[] = {{nullptr, "v"}, {"Hidden", nullptr}, {nullptr, nullptr}};
       CheckAttributes("C", "Run", attributes, 3);
     },
     {"Error: C.Run has an attribute without name! Index: 0",
      "Error: C.Run has an attribute without value! Name: Hidden Index: 1",
      "Error: C.Run has an attribute without name! Index: 2",
      "Error: C.Run has an attribute without value! Name: (null) Index: 2"}},
    {"AttributeCountOutOfRange", [] { CheckAttributes("C", "Run", Attributes(), 10001); },
     {"Error: attribute count out of range for C.Run: 10001."}},
    {"ConstantWithoutDeclarationAndWrongAttributes",
     [] {
       // A missing declaration is reported by index, as C.0, but the check goes on, and later
       // lines about the same entry print (null) instead.
       REALconstant constant = {nullptr, nullptr, 0, 2, nullptr};
       CheckConstants("C", &constant, 1);
     },
     {"Error: The constant C.0 has nil declaration.",
      "Error: The constant C.(null) has the wrong attributeCount value: 2"}},
    {"ConstantsOutOfRange", [] { CheckConstants("C", nullptr, 10001); },
     {"Error: constant count out of range for C: 10001."}},
    {"NullConstantList", [] { CheckConstants("C", nullptr, 5); }, {"Error: Constant C.0 is NULL."}},
    {"NullMethodList", [] { CheckMethods("C", nullptr, 5); }, {"Error: method C.0 is NULL."}},
    {"NullDelegateList", [] { CheckDelegates("C", nullptr, 5); }, {"Error: delegate C.0 is NULL."}},
    {"NullEventList", [] { CheckEvents("C", nullptr, 5); }, {"Error: event C.0 is NULL."}},
    {"NullPropertyList", [] { CheckProperties("C", nullptr, 5); }, {"Error: property C.0 is NULL."}},
    {"EmptyListsAreNotRead",
     [] {
       CheckMethods("C", nullptr, 0);
       CheckProperties("C", nullptr, 0);
       CheckEvents("C", nullptr, 0);
       CheckDelegates("C", nullptr, 0);
       CheckConstants("C", nullptr, 0);
       CheckAttributes("C", "M", nullptr, 0);
       // Unlike the other lists, a null attribute list with a nonzero count logs nothing here; the
       // check of the owning record reports that mismatch, as in AttributeCountWithoutList.
       CheckAttributes("C", "M", nullptr, 4);
     },
     {}},
    {"MethodWithoutDeclarationOrFunction",
     [] {
       REALmethodDefinition method = {};
       CheckMethods("C", &method, 1);
     },
     {"Error: The method C.0 has nil declaration.", "Error: The method C.(null) has nil function."}},
    {"DelegateFlagsZeroIsAWarning",
     [] {
       // The first delegate has only zero flags, which gives a warning and not an error. The
       // second has flags 4, so its lines are about the declaration and the attribute count of 1
       // without a list.
       REALdelegate delegates[] = {{"Changed(x as Integer)", 0, 0, nullptr}, {nullptr, 4, 1, nullptr}};
       CheckDelegates("C", delegates, 2);
     },
     {"Warning: The delegate C.Changed(x as Integer) has 0 for flags.", "Error: The delegate C.1 has nil declaration.",
      "Error: The delegate C.(null) has the wrong attributeCount value: 1"}},
    {"EventFaults",
     [] {
       // The second event has the opposite mismatch to the delegate above: a list is present but
       // its count is 0.
       REALevent events[] = {{"Opening", 0, 0, nullptr}, {nullptr, 0, 0, Attributes()}};
       CheckEvents("C", events, 2);
     },
     {"Error: The event C.1 has nil declaration.", "Error: The event C.(null) has the wrong attributeCount value: 0"}},
    {"OutOfRangeLinesOfTheOtherLists",
     [] {
       // With a null list and 10001 entries only the range line appears, not the NULL line that a
       // count of 5 gives, so the range is tested first.
       CheckDelegates("C", nullptr, 10001);
       CheckEvents("C", nullptr, 10001);
       CheckProperties("C", nullptr, 10001);
     },
     {"Error: delegate count out of range for C: 10001.", "Error: event count out of range for C: 10001.",
      "Error: property count out of range for C: 10001."}},
    {"DoubleWithStandardGetterNeedsCustomGetter",
     [] {
       // The odd capitals show that the type name is compared without regard to case. The setter
       // is custom, so only the getter is reported.
       REALproperty property = DoubleProperty("DoUbLe", true, false);
       CheckProperties("C", &property, 1);
     },
     {"Error: The property C.D needs custom getter."}},
    {"DoubleWithBothStandardAccessors",
     [] {
       REALproperty property = DoubleProperty("double", true, true);
       CheckProperties("C", &property, 1);
     },
     {"Error: The property C.D needs custom getter.", "Error: The property C.D needs custom setter."}},
    {"UnalignedOffsetOncePerStandardAccessor",
     [] {
       // 6 is not a multiple of 4. Getter and setter are both standard and each is checked, hence
       // the same line twice.
       REALproperty property = StoredProperty("I", "Integer", 6);
       CheckProperties("C", &property, 1);
     },
     {"Error: The property C.I has unaligned offset 6.", "Error: The property C.I has unaligned offset 6."}},
    {"UnalignedOffsetWithCustomAccessorsPasses",
     [] {
       // The same offset 6 draws no line once both accessors are custom, as the offset matters
       // only to the standard ones.
       REALproperty property = StoredProperty("I", "Integer", 6);
       property.getter = Handler();
       property.setter = Handler();
       CheckProperties("C", &property, 1);
     },
     {}},
    {"PropertyFaultsInOrder",
     [] {
       // One entry with many faults fixes the order of the lines. The null setter gets no line,
       // while the null getter does. The enum list has an entry but enumCount stays 0, and the
       // attribute count of 2 has no list.
       const char *entries[] = {"A"};
       REALproperty property = {};
       property.editor = Handler();
       property.enumEntries = entries;
       property.attributeCount = 2;
       CheckProperties("C", &property, 1);
     },
     {"Error: The property C.0 has nil name.", "Error: The property C.(null) has nil getter.",
      "Error: The property C.0 has nil type.", "Error: The property C.(null) has editor.",
      "Error: The property C.(null) has wrong enumCount: 0", "Error: The property C.(null) has attributes: 2"}},
    {"PropertyAttributesAreChecked",
     [] {
       // Here count and list agree, so the check goes on into the attributes and names their owner
       // as C.P.
       REALattribute attributes[] = {{"Hidden", nullptr}};
       REALproperty property = StoredProperty("P", "String", 8);
       property.attributeCount = 1;
       property.attributes = attributes;
       CheckProperties("C", &property, 1);
     },
     {"Error: C.P has an attribute without value! Name: Hidden Index: 0"}},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Checks, ChecksTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zkv_test
