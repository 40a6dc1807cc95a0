// Running out of memory while a module is built: the warning line, nothing
// registered, no crash.
#include <string>

#include "FailingCalloc.h"
#include "RegistrationTest.h"

namespace zkv_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Makes one chosen calloc call fail while a module is built, then checks the lines logged and that
// the host got no registration. FailingCall arms the failure, runs the registration and disarms
// it, all inside LogLines, so the count starts at the registration's own first allocation. Each
// test steps the failing call through the whole build, then picks a number past its end to show
// that the same input registers.
class AllocationFailureTest : public RegistrationTest {
 protected:
  void SetUp() override { StartOn(k2013); }
  void TearDown() override {
    // Disarms again in case fn threw and FailingCall never reached its own reset; otherwise the
    // base TearDown could meet the failure.
    FailCallocCall(0);
    RegistrationTest::TearDown();
  }
  // Runs fn with the n-th calloc call from now failing.
  std::vector<std::string> FailingCall(int n, const std::function<void()> &fn) {
    return LogLines([&] {
      FailCallocCall(n);
      fn();
      FailCallocCall(0);
    });
  }
};

const std::string kNoModule = Prefixed("Warning: Failed to allocate memory for module definition.");
const std::string kNoMethods = Prefixed("Warning: Failed to allocate memory for method definitions.");

REALmethodDefinition gGlobals[] = {Method("OneZKV as Integer"), Method("TwoZKV(x as Integer)")};

TEST_F(AllocationFailureTest, GlobalsModule) {
  struct Case {
    int failingCall;
    std::string line;
  };
  // Definition, method array, name copy.
  for (const Case &test : {Case{1, kNoModule}, Case{2, kNoMethods}, Case{3, kNoModule}}) {
    EXPECT_THAT(FailingCall(test.failingCall, [] { MyREALRegisterMethodArray(gGlobals, 2); }),
                ElementsAre(test.line))
        << test.failingCall;
    EXPECT_THAT(Registered(), IsEmpty());
  }
  // Nothing was registered in the loop, so the single entry below comes from this call alone.
  EXPECT_THAT(FailingCall(4, [] { MyREALRegisterMethodArray(gGlobals, 2); }), IsEmpty());
  EXPECT_EQ(Registered().size(), 1u);
}

void Setter() {}

REALmethodDefinition gExtensionMethods[] = {Method("UnixpathZKV as string"), Method("LabelZKV as String")};

REALclassDefinition Extension() {
  // The setter sends the second method through the longer rewrite, which the call numbers below
  // count on.
  gExtensionMethods[1].setterFunction = &Setter;
  REALclassDefinition e = {};
  e.version = kCurrentREALControlVersion;
  e.name = "FolderItem";
  e.methods = gExtensionMethods;
  e.methodCount = 2;
  return e;
}

TEST_F(AllocationFailureTest, ExtensionModule) {
  struct Case {
    int failingCall;
    std::vector<std::string> lines;
  };
  // Definition, method array, the rewrites (the setter form takes two), name copy.
  const Case cases[] = {{1, {kNoModule}}, {2, {kNoMethods}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {kNoModule}}};
  for (const Case &test : cases) {
    REALclassDefinition e = Extension();
    EXPECT_THAT(FailingCall(test.failingCall, [&] { MyREALRegisterClassExtension(&e); }),
                testing::ElementsAreArray(test.lines))
        << test.failingCall;
    EXPECT_THAT(Registered(), IsEmpty()) << test.failingCall;
  }
  REALclassDefinition e = Extension();
  EXPECT_THAT(FailingCall(8, [&] { MyREALRegisterClassExtension(&e); }), IsEmpty());
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Registered()[0].name, "FolderItemMacOSXExtensionZKV");
}

}  // namespace
}  // namespace zkv_test
