// The glue: lazily found entries, neutral answers for missing ones, and
// REALGetStringContents built from "StringGetCString" and "LenB".
#include <atomic>
#include <cstring>

#include "../../SDK/GlueCode/GlueEntries.h"
#include "PluginFixture.h"
#include "REALexports.h"
#include "REALhostEntries.h"

namespace {

using standin::HostConfig;

// A resolver that hides one entry until told otherwise, over the stand-in host.
std::atomic<const char *> gHidden{nullptr};
void *HidingResolver(const char *name) {
  const char *hidden = gHidden.load();
  if (hidden && std::strcmp(name, hidden) == 0) return nullptr;
  return standin::Host::resolve(name);
}

class GlueTest : public zkv_test::PluginTest {
 protected:
  void TearDown() override {
    gHidden = nullptr;
    PluginTest::TearDown();
  }
};

TEST_F(GlueTest, AMissingEntryAnswersNeutralAndIsLookedUpAgain) {
  gHidden = "REALBuildString";
  host.reset();
  REALPluginMain(&HidingResolver);
  EXPECT_EQ(REALBuildString("abc", 3), nullptr);

  gHidden = nullptr;  // the host now answers: the next call finds it
  REALstring s = REALBuildString("abc", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(host.bytes(s), "abc");
  REALUnlockString(s);
}

TEST_F(GlueTest, NeutralAnswersOfMissingEntries) {
  HostConfig config;
  config.removed = {"REALGetStringEncoding", "REALGetPropValueInteger", "memoryBlockGetSize",
                    "RuntimeUBound", "REALinRuntime", "PluginNewInstance"};
  config.inRuntime = true;
  StartPlugin(config);
  REALmemoryBlock block = host.makeMemoryBlock(8);
  int64_t value = 7;
  EXPECT_EQ(REALGetStringEncoding(nullptr), 0u);
  EXPECT_FALSE(REALGetPropValueInteger(block, "Size", &value));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(REALMemoryBlockGetSize(block), 0);
  EXPECT_EQ(REALGetArrayUBound(nullptr), 0);
  EXPECT_FALSE(REALinRuntime());
  EXPECT_EQ(REALnewInstance("MemoryBlock"), nullptr);
  REALUnlockObject(block);
}

void Increment(void *counter) { ++*static_cast<int *>(counter); }

TEST_F(GlueTest, WithoutTheExceptionHandlerTheFunctionRunsDirectly) {
  HostConfig config;
  config.removed = {"PluginCallFunctionWithExceptionHandler"};
  StartPlugin(config);
  int calls = 0;
  EXPECT_EQ(REALCallFunctionWithExceptionHandler(&Increment, &calls), nullptr);
  EXPECT_EQ(calls, 1);
}

TEST_F(GlueTest, StringContentsAndByteCount) {
  REALstring s = host.makeString(std::string("a\0b", 3), kREALTextEncodingUTF8);
  size_t count = 99;
  EXPECT_EQ(REALGetStringContents(nullptr, &count), nullptr);
  EXPECT_EQ(count, 0u);

  const char *bytes = static_cast<const char *>(REALGetStringContents(s, &count));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(count, 3u);  // LenB counts past the zero byte
  EXPECT_EQ(std::string(bytes, count), std::string("a\0b", 3));
  EXPECT_EQ(bytes[count], '\0');
  EXPECT_EQ(REALGetStringContents(s, nullptr), bytes);
  REALUnlockString(s);
}

TEST_F(GlueTest, StringContentsWithoutTheHostsServices) {
  // First a host with both, so that the glue has found LenB once.
  REALstring s = host.makeString("hello", kREALTextEncodingUTF8);
  size_t count = 0;
  REALGetStringContents(s, &count);
  EXPECT_EQ(count, 5u);
  REALUnlockString(s);

  HostConfig noLenB;
  noLenB.removed = {"LenB( s as string ) as integer"};
  StartPlugin(noLenB);  // a new resolver: the LenB found before is forgotten
  s = host.makeString("hello", kREALTextEncodingUTF8);
  count = 99;
  EXPECT_STREQ(static_cast<const char *>(REALGetStringContents(s, &count)), "hello");
  EXPECT_EQ(count, 5u);  // without LenB the bytes end at their zero byte
  REALUnlockString(s);

  HostConfig noBytes;
  noBytes.removed = {"StringGetCString"};
  StartPlugin(noBytes);
  s = host.makeString("hello", kREALTextEncodingUTF8);
  count = 99;
  EXPECT_EQ(REALGetStringContents(s, &count), nullptr);
  EXPECT_EQ(count, 0u);  // no count without bytes to count
  REALUnlockString(s);
}

// Every entry the glue may look up is one the stand-in host answers, so
// that no SDK function of the library goes untested against the host.
TEST_F(GlueTest, EveryEntryTheGlueKnowsResolvesInTheStandinHost) {
  const char *const names[] = {
#define ZKV_NAME(E, ER, P) #E,
      ZKV_ALL_HOST_ENTRIES(ZKV_NAME)
#undef ZKV_NAME
  };
  EXPECT_EQ(sizeof names / sizeof names[0], static_cast<size_t>(zkv_glue::Entry::Count));
  for (const char *name : names) EXPECT_NE(standin::Host::resolve(name), nullptr) << name;
  EXPECT_THAT(host.violations(), testing::IsEmpty());
}

}  // namespace
