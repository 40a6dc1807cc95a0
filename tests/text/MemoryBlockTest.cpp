// Memory blocks through both families, borrowed data buffers and
// REALBuildMemoryblock.
#include <cstdio>
#include <cstring>

#include "TextTestSupport.h"
#include "rbData.h"
#include "rbMemoryBlock.h"
#include "rbUtil.h"

namespace {

using text_test::RealEntry;
using text_test::TextTest;

std::string Pointer(const void *p) {
  char text[32];
  snprintf(text, sizeof text, "%p", p);
  return text;
}

// Live host objects when the library last raised.
size_t gObjectsAtRaise = 0;
// Stands in for the host's RuntimeRaiseException. The count is taken before the call is passed on,
// and it includes the exception object itself, which exists by then. Passing it on keeps the
// exception pending for the test to take.
void CountingRaise(REALobject exception) {
  gObjectsAtRaise = standin::Host::instance().live(standin::Kind::Object);
  RealEntry<void (*)(REALobject)>("RuntimeRaiseException")(exception);
}

// Loads of the conversion to Ptr asked of the host.
constexpr const char *kToPtr = "Operator_Convert() As Ptr";
int gToPtrLoads = 0;
// Counts each request for the conversion, also one the host answers with null, and passes every
// call on unchanged. A null declaration is kept away from strcmp, which must not be given one.
void *CountingLoadObjectMethod(REALobject object, const char *declaration) {
  if (declaration && std::strcmp(declaration, kToPtr) == 0) ++gToPtrLoads;
  return RealEntry<void *(*)(REALobject, const char *)>("REALLoadObjectMethod")(object, declaration);
}

class Blocks : public TextTest {
 protected:
  void With(standin::HostConfig config) { Restart(config); }
};

TEST_F(Blocks, BothFamiliesSeeTheSameBlock) {
  HostObjectRef made(MyREALNewMemoryBlock(16));
  auto *block = static_cast<REALmemoryBlock>(made.get());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(MyREALMemoryBlockGetSize(block), 16);
  EXPECT_EQ(myREALMemoryBlockGetSize(block), 16);
  EXPECT_NE(MyREALMemoryBlockGetPtr(block), nullptr);
  EXPECT_EQ(myREALMemoryBlockGetPtr(block), MyREALMemoryBlockGetPtr(block));
  HostObjectRef empty(MyREALNewMemoryBlock(0));
  EXPECT_NE(empty.get(), nullptr) << "an empty block is still a block";

  // The wrapping block has to point at this very array, not at a copy, so addresses are compared.
  // The array is declared before the two references and therefore outlives them.
  char bytes[8] = "wrapped";
  HostObjectRef a(MyREALPtrToMemoryBlock(bytes)), b(myREALPtrToMemoryBlock(bytes));
  EXPECT_EQ(MyREALMemoryBlockGetPtr(static_cast<REALmemoryBlock>(a.get())), bytes);
  EXPECT_EQ(myREALMemoryBlockGetPtr(static_cast<REALmemoryBlock>(b.get())), bytes);
}

TEST_F(Blocks, NilAndNegativeGiveNothing) {
  EXPECT_EQ(MyREALNewMemoryBlock(-1), nullptr);
  EXPECT_EQ(MyREALMemoryBlockGetPtr(nullptr), nullptr);
  EXPECT_EQ(myREALMemoryBlockGetPtr(nullptr), nullptr);
  EXPECT_EQ(MyREALMemoryBlockGetSize(nullptr), 0);
  EXPECT_EQ(myREALMemoryBlockGetSize(nullptr), 0);
  EXPECT_EQ(MyREALPtrToMemoryBlock(nullptr), nullptr);
  EXPECT_EQ(myREALPtrToMemoryBlock(nullptr), nullptr);
}

// Framework members missing, or a constructor that misbehaves: nil, and
// every instance made on the way released (checked at teardown).
struct Broken {
  const char *name;
  std::set<std::string> removed;
  standin::HostConfig::MemoryBlockConstructor constructor;
};
// The test framework finds this by argument-dependent lookup, so it has to stay in the namespace
// of Broken; failures then show the row's name instead of raw bytes.
void PrintTo(const Broken &v, std::ostream *os) { *os << v.name; }

class BrokenHosts : public Blocks, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenHosts, NewBlockIsNil) {
  standin::HostConfig config;
  config.removed = GetParam().removed;
  config.memoryBlockConstructor = GetParam().constructor;
  With(config);
  EXPECT_EQ(MyREALNewMemoryBlock(8), nullptr);
  // Taking the exception also clears it, so a failure here does not carry over into the teardown.
  EXPECT_FALSE(host.takePendingException().has_value()) << "the framework's exception is dropped";
}

using Ctor = standin::HostConfig::MemoryBlockConstructor;
// The first two rows take away what the library looks up; the last two leave the lookup intact and
// let the constructor itself go wrong. The row names become part of the test names, so they must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenHosts,
    testing::Values(Broken{"NoClass", {"MemoryBlock"}, Ctor::Normal},
                    Broken{"NoConstructor", {"Constructor(bytes as Integer)"}, Ctor::Normal},
                    Broken{"Smaller", {}, Ctor::Smaller}, Broken{"Raises", {}, Ctor::Raise}),
    [](const testing::TestParamInfo<Broken> &info) { return std::string(info.param.name); });

TEST_F(Blocks, MissingMembersOfTheLowerCaseFamily) {
  standin::HostConfig config;
  config.removed = {"MemoryBlock.Size", "Operator_Convert(value as Ptr)"};
  With(config);
  HostObjectRef block(host.makeMemoryBlock(4));
  auto *m = static_cast<REALmemoryBlock>(block.get());
  // Only the lower-case family depends on the removed size member: it falls back to 0 where the
  // other family still reports the real 4.
  EXPECT_EQ(myREALMemoryBlockGetSize(m), 0);
  EXPECT_EQ(MyREALMemoryBlockGetSize(m), 4);
  char c = 0;
  // The address is not null, so nil here comes from the missing conversion and not from the null
  // check.
  EXPECT_EQ(myREALPtrToMemoryBlock(&c), nullptr);
}

// The cache is process-wide and never cleared: only a process in which no
// block was converted yet can see it empty.
TEST_F(Blocks, ConversionToPtrIsKeptOnceFound) {
  standin::HostConfig config;
  config.removed = {kToPtr};
  const std::map<std::string, void *> spies = {
      {"REALLoadObjectMethod", reinterpret_cast<void *>(&CountingLoadObjectMethod)}};
  RestartWithSpies(spies, config);
  gToPtrLoads = 0;
  {
    // The inner scope releases the block before the host is restarted below.
    HostObjectRef block(host.makeMemoryBlock(4));
    void *p = myREALMemoryBlockGetPtr(static_cast<REALmemoryBlock>(block.get()));
    // No load means the pointer came from a method cached earlier. This has to be asked before p
    // is checked, since p need not be null then.
    if (gToPtrLoads == 0) GTEST_SKIP() << "an earlier test in this process filled the method cache";
    EXPECT_EQ(p, nullptr) << "no method, no pointer";
  }
  RestartWithSpies(spies);
  HostObjectRef block(host.makeMemoryBlock(4));
  auto *m = static_cast<REALmemoryBlock>(block.get());
  EXPECT_EQ(myREALMemoryBlockGetPtr(m), MyREALMemoryBlockGetPtr(m));
  // The counter runs on across the restart: one failed load on the first host and one successful
  // load here make 2. Had the failure been cached, it would still be 1.
  EXPECT_EQ(gToPtrLoads, 2) << "an empty cache asks again";
  EXPECT_EQ(myREALMemoryBlockGetPtr(m), MyREALMemoryBlockGetPtr(m));
  EXPECT_EQ(gToPtrLoads, 2) << "a found method is kept";
}

TEST_F(Blocks, BuildMemoryblockCopiesTheBytes) {
  HostObjectRef block(REALBuildMemoryblock("abcde", 5));
  ASSERT_NE(block.get(), nullptr);
  auto *m = static_cast<REALmemoryBlock>(block.get());
  EXPECT_EQ(MyREALMemoryBlockGetSize(m), 5);
  EXPECT_EQ(memcmp(MyREALMemoryBlockGetPtr(m), "abcde", 5), 0);
  // A length of 0 and null data are answered with nil and raise nothing, unlike a failed
  // allocation.
  EXPECT_EQ(REALBuildMemoryblock("a", 0), nullptr);
  EXPECT_EQ(REALBuildMemoryblock(nullptr, 4), nullptr);
  EXPECT_FALSE(host.takePendingException().has_value());
}

// No block, or a block without bytes: the block is gone before the failure
// is raised, so only the exception is alive then.
TEST_F(Blocks, BuildMemoryblockFailureRaises) {
  struct Failure {
    const char *name;
    standin::HostConfig config;
  };
  standin::HostConfig smaller, noBytes;
  smaller.memoryBlockConstructor = Ctor::Smaller;
  // Here the block is made at full size, but the entry that gives its address is gone, so there is
  // nowhere to copy the bytes to.
  noBytes.removed = {"memoryBlockGetPtr"};
  for (const Failure &f : {Failure{"Smaller", smaller}, Failure{"NoBytes", noBytes}}) {
    RestartWithSpies({{"RuntimeRaiseException", reinterpret_cast<void *>(&CountingRaise)}}, f.config, true);
    const size_t before = host.live(standin::Kind::Object);
    // Reset for each round, so that a count left by the round before cannot pass for this one.
    gObjectsAtRaise = 0;
    std::vector<std::string> lines =
        zkv_test::LogLines([&] { EXPECT_EQ(REALBuildMemoryblock("abcde", 5), nullptr) << f.name; });
    EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: Error: Failed to allocate memoryblock 5")) << f.name;
    // The one extra object is the exception. A block still held during the raise would make it
    // before + 2.
    EXPECT_EQ(gObjectsAtRaise, before + 1) << f.name;
    auto e = host.takePendingException();
    ASSERT_TRUE(e.has_value()) << f.name;
    EXPECT_EQ(e->className, "OutOfMemoryException");
    EXPECT_EQ(e->message, "Failed to allocate a memoryblock with 5 bytes in size.");
    ExpectBalanced();
  }
}

TEST_F(Blocks, ClassTests) {
  HostObjectRef block(host.makeMemoryBlock(1));
  REALfolderItem item = host.makeFolderItem("/tmp");
  EXPECT_TRUE(IsMemoryBlock(block.get()));
  EXPECT_FALSE(IsMemoryBlock(item));
  EXPECT_TRUE(IsFolderItem(item));
  EXPECT_FALSE(IsFolderItem(block.get()));
  EXPECT_FALSE(IsFolderItem(nullptr));
  EXPECT_FALSE(REALObjectIsA(nullptr, "MemoryBlock"));
  EXPECT_FALSE(REALObjectIsA(block.get(), "NoSuchClass"));
  REALUnlockObject(item);
}

// --- rbData ---

TEST_F(Blocks, DataRegionsOfABlock) {
  HostObjectRef block(host.makeMemoryBlock(100));
  auto *m = static_cast<REALmemoryBlock>(block.get());
  const char *start = static_cast<const char *>(MyREALMemoryBlockGetPtr(m));
  struct Region {
    // A length of 0 asks for the rest of the block: 100 - 10 gives 90. An offset at or past the
    // end gives 0, so 100 - 150 must not wrap to a huge unsigned size.
    uint64_t offset, length, size;
  } regions[] = {{10, 0, 90}, {10, 20, 20}, {100, 0, 0}, {150, 0, 0}};
  for (const Region &r : regions) {
    rbData d(m, r.offset, r.length);
    EXPECT_EQ(d.size, r.size) << r.offset << "+" << r.length;
    if (r.size) {
      EXPECT_EQ(d.data, start + r.offset);
    }
    // One reference is the test's and one is held by d, which locks the block even when its region
    // is empty.
    EXPECT_EQ(host.refCount(m), 2);
  }
  EXPECT_EQ(host.refCount(m), 1);
}

TEST_F(Blocks, DataOfABlockWithoutAKnownSize) {
  char bytes[8] = "wrapped";
  HostObjectRef wrapped(MyREALPtrToMemoryBlock(bytes));
  auto *m = static_cast<REALmemoryBlock>(wrapped.get());
  // A block wrapped around a bare pointer has no length to report, and its negative size is what
  // sets up both cases below.
  ASSERT_LT(MyREALMemoryBlockGetSize(m), 0);
  rbData rest(m, 0, 0);
  EXPECT_EQ(rest.size, 0u) << "a negative size counts as 0";
  // With no known size to check against, the requested length is taken as given: offset 2 and
  // length 3 cover "app" of "wrapped". The caller answers for the range.
  rbData region(m, 2, 3);
  EXPECT_EQ(region.data, bytes + 2);
  EXPECT_EQ(region.size, 3u);
}

TEST_F(Blocks, DataFromRawBytesAndStrings) {
  setDebugging(1);
  std::vector<std::string> lines = zkv_test::LogLines([&] {
    rbData fixed(nullptr, 10);
    EXPECT_EQ(fixed.size, 0u);
    // Null data with size 0 has nothing to correct, so the log must hold just the one line from
    // fixed.
    rbData quiet(nullptr, 0);
  });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: data is NULL, so size fixed to zero."));
  HostStringRef s(host.makeString("bytes", kREALTextEncodingASCII));
  {
    rbData d(s.get());
    EXPECT_EQ(d.size, 5u);
    EXPECT_EQ(memcmp(d.data, "bytes", 5), 0);
    EXPECT_EQ(host.refCount(s.get()), 2);
  }
  EXPECT_EQ(host.refCount(s.get()), 1);
  // The cast selects the string constructor; a nil string gives an empty buffer.
  rbData none(static_cast<REALstring>(nullptr));
  EXPECT_EQ(none.size, 0u);
}

TEST_F(Blocks, DataChainsAndLeak) {
  HostStringRef s(host.makeString("x", kREALTextEncodingASCII));
  HostObjectRef block(host.makeMemoryBlock(4));
  auto *m = static_cast<REALmemoryBlock>(block.get());
  rbData *head = nullptr;
  rbData *first = NewData(s.get());
  rbData *second = NewData(m, 0, 0);
  rbData *third = NewData(s.get());
  setDebugging(1);
  std::vector<std::string> lines = zkv_test::LogLines([&] {
    // Each node is pushed onto the front, so the chain reads third, second, first.
    for (rbData *d : {first, second, third}) AddDataChain(head, d);
  });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: AddDataChain " + Pointer(first),
                                          "ZKV Debug: AddDataChain " + Pointer(second),
                                          "ZKV Debug: AddDataChain " + Pointer(third)));
  EXPECT_EQ(head, third);
  EXPECT_EQ(third->next, second);
  EXPECT_EQ(second->next, first);
  // Both third and first hold s, and the search stops at the one nearest the head.
  EXPECT_EQ(RecylceData(head, s.get()), third) << "first match in chain order";
  EXPECT_EQ(RecylceData(head, m), head->next);
  EXPECT_EQ(RecylceData(nullptr, s.get()), nullptr);
  // The test's reference plus the locks of first and third make 3; the lookups above took none of
  // their own.
  EXPECT_EQ(host.refCount(s.get()), 3);
  // The nodes are freed along with their locks, so head, first, second and third must not be used
  // from here on.
  FreeDataChain(head);
  EXPECT_EQ(host.refCount(s.get()), 1);
  EXPECT_EQ(host.refCount(m), 1);

  lines = zkv_test::LogLines([&] {
    rbData kept(s.get());
    // After leak the destructor no longer unlocks the string, so its count stays at 2 once kept is
    // gone.
    kept.leak();
  });
  EXPECT_THAT(lines, testing::ElementsAre("ZKV Debug: leak"));
  EXPECT_EQ(host.refCount(s.get()), 2) << "a leaked lock stays";
  REALUnlockString(s.get());  // balance the leak for the accounting
}

}  // namespace
