// Hostile input through the public API: every registered method, at a host
// that registers records directly and at one that builds modules, called
// with nil for every string, folder item and object, with the extreme
// integers (0, -1, the 64-bit limits) and doubles, and with strings tagged
// with each encoding holding bytes that are invalid for it. Every call gives
// its answer without a crash, a host violation or a leak, and raises nothing
// but the host exceptions the library raises.
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include "ContractEntryNames.h"
#include "PluginLibraryTest.h"
#include "REALtextEncodings.h"
#include "RegisteredApi.h"

namespace zkv_test {
namespace {

using zkv_api::Argument;
using zkv_api::Kind;

struct TaggedBytes {
  std::string bytes;
  uint32_t encoding;
};

// Bytes invalid for the encoding they are tagged with (or, for the
// single-byte encodings, bytes without a character there and zero bytes).
const TaggedBytes kHostileStrings[] = {
    {"\xC0\x80zkv\xED\xA0\x80\xF4\x90\x80\x80\xFF", kREALTextEncodingUTF8},
    {"zkv\xE2\x82", kREALTextEncodingUTF8},  // a truncated sequence at the end
    {"\x80zkv\xFF", kREALTextEncodingASCII},
    {std::string("\x00\xD8z\x00\x00\xDC", 6), kREALTextEncodingUTF16},  // broken pairs
    {"\xFF\xFEz", kREALTextEncodingUTF16},                              // odd length
    {std::string("\xFF\xFF\xFF\xFFz\x00\x00\x00\x00\xD8\x00\x00", 12), kREALTextEncodingUTF32},
    {"\xD8\x00\xDC", kREALTextEncodingUTF16BE},
    {"\x00\xDC\x00", kREALTextEncodingUTF16LE},
    {std::string("\x00\x11\x00\x00", 4), kREALTextEncodingUTF32BE},
    {std::string("\x00\x00\x11\x00", 4), kREALTextEncodingUTF32LE},
    {std::string("zkv\x81\x8D\x8F\x90\x9D", 8), kREALTextEncodingWindows},
    {std::string("zkv\x00\xFF", 5), kREALTextEncodingMacRoman},
    {std::string("zkv\x00\x80", 5), kREALTextEncodingLatin1},
    {"\xFFzkv\xFE", kREALTextEncodingUnknown},
    {"zkv", 0x12345678u},  // a code no host knows
};
constexpr size_t kStringCount = sizeof kHostileStrings / sizeof kHostileStrings[0];

const int64_t kIntegers[] = {0, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 1};
const double kDoubles[] = {0.0, -1.0, std::nan(""), HUGE_VAL, -HUGE_VAL, DBL_MAX, DBL_MIN};

// The exception classes the library raises.
const std::set<std::string> kRaised = {"RuntimeException", "OutOfBoundsException", "OutOfMemoryException",
                                       "UnsupportedOperationException"};

// The handles one call was given and what it may have put in its byref
// slots; all released after the call.
class CallInputs {
 public:
  explicit CallInputs(standin::Host &host) : host_(host) {}
  ~CallInputs() {
    for (REALstring s : strings_) standin::REALUnlockString(s);
    for (REALobject o : objects_) standin::REALUnlockObject(o);
    for (const auto &slot : slots_) {
      if (!slot->handle) continue;
      if (slot->kind == Kind::String) standin::REALUnlockString(static_cast<REALstring>(slot->handle));
      else standin::REALUnlockObject(static_cast<REALobject>(slot->handle));
    }
  }
  Argument For(const zkv_api::Parameter &p, size_t round) {
    if (p.byRef) return ByRef(p, round);
    switch (p.kind) {
      case Kind::String: return zkv_api::Ptr(round == 0 ? nullptr : String(round));
      case Kind::Pointer: return zkv_api::Ptr(round % 2 == 0 ? nullptr : Object(p.type, round));
      case Kind::Integer: return zkv_api::Int(static_cast<intptr_t>(kIntegers[round % 5]));
      case Kind::Boolean: return zkv_api::Int(round % 2);
      case Kind::Double: return zkv_api::Real(kDoubles[round % 7]);
      case Kind::None: break;
    }
    return zkv_api::Int(0);
  }

 private:
  struct Slot {
    Kind kind;
    void *handle = nullptr;  // a string or object slot
    int64_t integer = 0;     // an integer or boolean slot
    double real = 0;
  };
  REALstring String(size_t round) {
    const TaggedBytes &t = kHostileStrings[(round - 1) % kStringCount];
    strings_.push_back(host_.makeString(t.bytes, t.encoding));
    return strings_.back();
  }
  REALobject Object(const std::string &type, size_t round) {
    REALobject o = zkv_api::Lower(type) == "folderitem"
                       ? reinterpret_cast<REALobject>(host_.makeFolderItem(round % 4 == 1 ? "/nonexistent-zkv/\xFF\xFE"
                                                                                         : "/nonexistent-zkv/\xC3\xA9"))
                       : host_.newInstance(type.c_str());
    if (o) objects_.push_back(o);
    return o;
  }
  Argument ByRef(const zkv_api::Parameter &p, size_t round) {
    slots_.push_back(std::make_unique<Slot>());
    Slot &slot = *slots_.back();
    slot.kind = p.kind;
    if (p.kind == Kind::Pointer && round % 2 == 1) {
      // The slot holds a reference the handler may release and replace.
      slot.handle = host_.makeFolderItem("/nonexistent-zkv/disk");
    } else if (p.kind == Kind::Integer) {
      slot.integer = kIntegers[round % 5];
    }
    if (p.kind == Kind::Double) return zkv_api::Ptr(&slot.real);
    if (p.kind == Kind::String || p.kind == Kind::Pointer) return zkv_api::Ptr(&slot.handle);
    return zkv_api::Ptr(&slot.integer);
  }

  standin::Host &host_;
  std::vector<REALstring> strings_;
  std::vector<REALobject> objects_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

class HostileInputTest : public PluginLibraryTest {
 protected:
  // Relative paths a handler makes of hostile strings land in an empty
  // folder of the test's own.
  void SetUp() override {
    PluginLibraryTest::SetUp();
    char folder[] = "/tmp/zkv-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    ASSERT_TRUE(getcwd(previous_, sizeof previous_));
    ASSERT_EQ(chdir(folder), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(previous_), 0);
    EXPECT_EQ(rmdir(folder_.c_str()), 0) << "a handler left something in " << folder_;
    PluginLibraryTest::TearDown();
  }

  // The Debugging switch where the host has the module holding it.
  void SetDebuggingWherePossible(bool on) {
    if (host.config().hostVersion >= 2013.0) SetDebugging(on);
  }

  // Calls every registered method in every round; gives the calls made.
  int CallEverything(size_t rounds) {
    const std::vector<zkv_api::Method> methods = zkv_api::RegisteredMethods(host);
    EXPECT_FALSE(methods.empty());
    int calls = 0;
    for (const zkv_api::Method &m : methods) {
      for (size_t round = 0; round < rounds; ++round) {
        SCOPED_TRACE(m.owner + "." + m.declaration + ", round " + std::to_string(round));
        REALobject self = m.takesSelf ? host.newInstance(m.owner.c_str()) : nullptr;
        if (m.takesSelf && !self) {
          ADD_FAILURE() << "no instance of " << m.owner;
          return calls;
        }
        {
          CallInputs inputs(host);
          std::vector<Argument> arguments;
          for (const zkv_api::Parameter &p : m.parameters) arguments.push_back(inputs.For(p, round));
          const zkv_api::Result r = zkv_api::Invoke(m, self, arguments);
          ++calls;
          TakeResult(m, r);
        }
        if (self) standin::REALUnlockObject(self);
        if (std::optional<standin::RaisedException> e = host.takePendingException())
          EXPECT_TRUE(kRaised.count(e->className)) << "raised " << e->className << ": " << e->message;
        EXPECT_THAT(host.takeViolations(), testing::IsEmpty());
        EXPECT_EQ(host.live(standin::Kind::String), 0u) << "strings leaked";
        EXPECT_EQ(host.live(standin::Kind::Object), 0u) << "objects leaked";
        EXPECT_EQ(host.live(standin::Kind::StringData), 0u) << "string data held";
        EXPECT_EQ(host.live(standin::Kind::TextData), 0u) << "text data held";
        if (HasFailure()) return calls;
      }
    }
    return calls;
  }

  // A string or object result is a live handle whose reference passes to
  // the caller: given back here.
  void TakeResult(const zkv_api::Method &m, const zkv_api::Result &r) {
    if (m.result != Kind::String && m.result != Kind::Pointer) return;
    if (!r.integer) return;
    void *handle = reinterpret_cast<void *>(r.integer);
    ASSERT_GT(host.refCount(handle), 0) << "gave back a handle that is not alive";
    if (m.result == Kind::String) standin::REALUnlockString(static_cast<REALstring>(handle));
    else standin::REALUnlockObject(static_cast<REALobject>(handle));
  }

 private:
  std::string folder_;
  char previous_[4096] = {};
};

// The generic caller reaches handlers as the host does: known answers of a
// shared method, an extension method and a global function.
TEST_F(HostileInputTest, GenericCallsGiveTheAnswersOfTypedCalls) {
  StartLibraryOn(kDefaultHost);
  const std::vector<zkv_api::Method> methods = zkv_api::RegisteredMethods(host);
  auto find = [&](const std::string &declaration) -> const zkv_api::Method * {
    for (const zkv_api::Method &m : methods)
      if (m.declaration == declaration) return &m;
    ADD_FAILURE() << "not registered: " << declaration;
    return nullptr;
  };
  const zkv_api::Method *errorMessage = find("ErrorMessage(error as Integer) as String");
  const zkv_api::Method *unixPath = find("UnixpathZKV(extends ref as FolderItem) as string");
  const zkv_api::Method *idle = find("GlobalIdleTimeZKV as double");
  ASSERT_TRUE(errorMessage && unixPath && idle);
  EXPECT_FALSE(errorMessage->takesSelf);
  ASSERT_EQ(errorMessage->parameters.size(), 1u);
  EXPECT_EQ(errorMessage->parameters[0].kind, Kind::Integer);
  EXPECT_EQ(Take(reinterpret_cast<REALstring>(zkv_api::Invoke(*errorMessage, nullptr, {zkv_api::Int(2)}).integer)),
            std::strerror(2));
  REALfolderItem item = host.makeFolderItem("/tmp/zkv \xC3\xA9");
  EXPECT_EQ(Take(reinterpret_cast<REALstring>(zkv_api::Invoke(*unixPath, nullptr, {zkv_api::Ptr(item)}).integer)),
            "/tmp/zkv \xC3\xA9");
  standin::REALUnlockObject(reinterpret_cast<REALobject>(item));
  EXPECT_EQ(idle->result, Kind::Double);
  EXPECT_EQ(zkv_api::Invoke(*idle, nullptr, {}).real, 0.0);
}

constexpr size_t kRounds = kStringCount + 1;  // nil, then every hostile string once

TEST_F(HostileInputTest, EveryMethodAtAHostThatBuildsModules) {
  StartLibraryOn(kDefaultHost);
  const int calls = CallEverything(kRounds);
  std::printf("%d calls of %zu registered methods\n", calls, zkv_api::RegisteredMethods(host).size());
}

TEST_F(HostileInputTest, EveryMethodAtAHostThatRegistersRecordsDirectly) {
  StartLibraryOn(2012.0);
  CallEverything(kRounds);
}

// The stand-in host answers exactly the contract's entries, and the built
// library asks for no other name: at start-up, through the self-test, and
// in a call of every registered method, with the trace off and on.
TEST_F(HostileInputTest, EveryNameTheLibraryAsksForIsAnEntryOfTheContract) {
  // The host answers the SDK's whole entry set; the contract's are among them.
  const std::vector<std::string> answered = standin::Host::entryNames();
  const std::set<std::string> answeredSet(answered.begin(), answered.end());
  EXPECT_EQ(answeredSet.size(), answered.size()) << "an entry listed twice";
  for (const std::string &name : ContractEntryNames()) EXPECT_TRUE(answeredSet.count(name)) << name;
  std::set<std::string> asked;
  for (double version : {2012.0, kDefaultHost}) {
    SCOPED_TRACE(version);
    StartLibraryOn(version);
    SetDebuggingWherePossible(true);
    LogLines([&] { CallEverything(1); });
    SetDebuggingWherePossible(false);
    CallEverything(2);
    for (const std::string &name : host.askedEntryNames()) {
      EXPECT_TRUE(ContractEntryNames().count(name)) << name;
      asked.insert(name);
    }
  }
  // Start-up, registration of both kinds, strings, objects, properties and
  // exceptions at least.
  for (const char *name : {"REALGetRBVersion", "RegisterPluginVersion", "PluginRegisterClass", "PluginRegisterModule",
                           "PluginRegisterMethod", "REALBuildStringWithEncoding", "REALUnlockString",
                           "PluginNewInstance", "REALLoadGlobalMethod", "REALSetPropValueString",
                           "RuntimeRaiseException", "REALpathFromFolderItem"})
    EXPECT_TRUE(asked.count(name)) << "never asked for " << name;
}

TEST_F(HostileInputTest, EveryMethodWithTheDebugTraceOn) {
  StartLibraryOn(kDefaultHost);
  SetDebugging(true);
  LogLines([&] { CallEverything(kRounds); });
  SetDebugging(false);
}

}  // namespace
}  // namespace zkv_test
