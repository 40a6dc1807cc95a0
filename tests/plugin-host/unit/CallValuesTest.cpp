// --call's Text values through the host's Text entries: made from a literal,
// read back as UTF-8, and every reference given back, also when an entry
// fails or throws.
#include <gtest/gtest.h>

#include "CallValues.h"
#include "StandinHost.h"

namespace {

using namespace plugin_host;
using standin::FaultAction;
using standin::Kind;

class CallValuesTest : public testing::Test {
 protected:
  standin::Host &host = standin::Host::instance();
  const host_language::TypeInfo text = *host_language::builtinType("Text");
  void SetUp() override {
    host.reset();
    liveBefore = host.live(Kind::Object);
  }
  void TearDown() override {
    host.clearFaults();
    EXPECT_EQ(host.live(Kind::Object), liveBefore) << "a Text value leaked";
    EXPECT_EQ(host.live(Kind::TextData), 0u) << "text data not given back";
  }
  static Literal stringLiteral(const std::string &s) {
    Literal l;
    l.kind = Literal::Kind::String;
    l.text = s;
    l.source = '"' + s + '"';
    return l;
  }
  size_t liveBefore = 0;
};

TEST_F(CallValuesTest, TextRoundTripsItsCharacters) {
  for (const char *s : {"", "plain", "gr\xC3\xBC\xC3\x9F", "\xF0\x9F\x98\x80 four bytes"}) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(fits(stringLiteral(s), text));
    uint64_t slot = slotOf(stringLiteral(s), text);
    ASSERT_NE(slot, 0u);
    EXPECT_EQ(valueOf(slot, text, true), nlohmann::json(s));  // owned: released here
  }
  EXPECT_TRUE(host.takeViolations().empty());
}

TEST_F(CallValuesTest, NilTextIsNil) {
  Literal nil;
  nil.kind = Literal::Kind::Nil;
  EXPECT_TRUE(fits(nil, text));
  EXPECT_EQ(slotOf(nil, text), 0u);
  EXPECT_TRUE(valueOf(0, text, true).is_null());
}

TEST_F(CallValuesTest, ABorrowedTextKeepsItsReference) {
  uint64_t slot = slotOf(stringLiteral("kept"), text);
  EXPECT_EQ(valueOf(slot, text, false), "kept");
  EXPECT_EQ(host.refCount(reinterpret_cast<const void *>(uintptr_t(slot))), 1);
  releaseHandle(slot, text);
}

// A failing entry answers nil: no value is made, or none can be read (and
// the value is still given back).
TEST_F(CallValuesTest, AFailingTextEntryGivesNilAndLeaksNothing) {
  for (const char *entry : {"PluginBuildText", "PluginGetTextData"}) {
    SCOPED_TRACE(entry);
    host.clearFaults();
    host.injectFault(entry, FaultAction::Fail);
    uint64_t slot = slotOf(stringLiteral("x"), text);
    EXPECT_TRUE(valueOf(slot, text, true).is_null());
    EXPECT_EQ(host.injectedFaults(), 1u);
    EXPECT_TRUE(host.takeViolations().empty());
  }
}

}  // namespace
