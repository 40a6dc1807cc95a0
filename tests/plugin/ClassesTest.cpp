// CopyFileZKV, CGSessionZKV, PermissionsZKV and FolderChangedNotificationZKV
// as the developer's code uses them: created by class name, properties through
// the host's accessors, methods by declaration.
#include <cerrno>
#include <cstring>
#include <thread>

#include "PluginLibraryTest.h"

namespace zkv_test {
namespace {

class ClassesTest : public PluginLibraryTest {
 protected:
  // An instance by class name; the test releases it.
  REALobject New(const char *className) {
    REALobject o = host.newInstance(className);
    // A non-fatal check, because gtest's fatal assertions need a function that returns void. After
    // a failure the caller gets null.
    EXPECT_NE(o, nullptr) << className;
    return o;
  }
  // The offset counts bytes, not elements, so 16 is the third 8-byte slot. This goes past the
  // accessors and reaches fields that no property shows.
  int64_t *Field(REALobject o, size_t offset) {
    return reinterpret_cast<int64_t *>(static_cast<char *>(host.instanceData(o)) + offset);
  }
};

using CopyStringsFn = int64_t(REALobject, REALstring, REALstring, int64_t);
using CopyItemsFn = int64_t(REALobject, REALfolderItem, REALfolderItem, int64_t);
using ErrorMessageFn = REALstring(int64_t);
// Methods are looked up by their full declaration, which is what tells the two CopyFile overloads
// apart.
const char *const kCopyStrings = "CopyFile(From as String, Dest as String, flags as Integer) as Integer";
const char *const kCopyItems = "CopyFile(From as FolderItem, Dest as FolderItem, flags as Integer) as Integer";
const char *const kErrorMessage = "ErrorMessage(error as Integer) as String";

TEST_F(ClassesTest, CopyFileStartsWithThirtyYieldTicksAndEveryCopyAnswersMinusOne) {
  REALobject copier = New("CopyFileZKV");
  EXPECT_EQ(Integer(copier, "YieldTicks"), 30);
  EXPECT_EQ(*Field(copier, 16), 0) << "time of the last yield";
  EXPECT_TRUE(standin::REALSetPropValueInteger(copier, "YieldTicks", 5));
  auto *copyStrings = Method<CopyStringsFn>("CopyFileZKV", kCopyStrings);
  auto *copyItems = Method<CopyItemsFn>("CopyFileZKV", kCopyItems);
  // Stops here if a lookup failed, since the loops below call through both pointers.
  ASSERT_TRUE(copyStrings && copyItems);
  REALstring from = Str("/tmp/zkv-copy-source"), dest = Str("/tmp/zkv-copy-dest");
  REALfolderItem fromItem = host.makeFolderItem("/tmp/a"), destItem = host.makeFolderItem("/tmp/b");
  // One pass with real paths and one with both nil. The 99 planted in the first field shows that
  // the 0 found afterwards was written by this call.
  for (REALstring s : {from, REALstring(nullptr)}) {
    *Field(copier, 0) = 99;
    EXPECT_EQ(copyStrings(copier, s, s ? dest : nullptr, 0xF), -1);
    EXPECT_EQ(*Field(copier, 0), 0) << "copy state";
  }
  for (REALfolderItem f : {fromItem, REALfolderItem(nullptr)}) {
    *Field(copier, 0) = 99;
    // The item overload has to reset the state in the same way, with a different flag value.
    EXPECT_EQ(copyItems(copier, f, f ? destItem : nullptr, 0x8000), -1);
    EXPECT_EQ(*Field(copier, 0), 0) << "copy state";
  }
  // Copying leaves the developer's own setting alone.
  EXPECT_EQ(Integer(copier, "YieldTicks"), 5);
  EXPECT_EQ(host.yieldCount(), 0) << "nothing yields on Linux";
  // The remaining reference is the test's own; a higher count would mean that a path object kept
  // one.
  EXPECT_EQ(host.refCount(from), 1) << "the path objects released what they locked";
  EXPECT_EQ(host.refCount(fromItem), 1);
  for (REALstring s : {from, dest}) standin::REALUnlockString(s);
  for (REALfolderItem f : {fromItem, destItem}) standin::REALUnlockObject(f);
  standin::REALUnlockObject(copier);
}

TEST_F(ClassesTest, CopyFileGettersGiveNeutralAnswers) {
  REALobject copier = New("CopyFileZKV");
  EXPECT_EQ(Integer(copier, "BytesCopied"), -1);
  bool isNil = false;
  EXPECT_EQ(String(copier, "XAttrName", &isNil), "");
  // The text reads as empty for a nil string too, so the flag is needed to tell nil from an empty
  // name.
  EXPECT_TRUE(isNil);
  EXPECT_FALSE(Boolean(copier, "CopyFileZKV", "WasCloned"));
  // The refused write is followed by a second read, to show that the value did not change either.
  EXPECT_FALSE(standin::REALSetPropValueInteger(copier, "BytesCopied", 5)) << "read-only";
  EXPECT_EQ(Integer(copier, "BytesCopied"), -1);
  standin::REALUnlockObject(copier);
}

// The system's text for each number, as strerror gives it on this thread.
std::string SystemText(int error) { return std::strerror(error); }

TEST_F(ClassesTest, ErrorMessageGivesTheSystemTextForKnownAndUnknownNumbers) {
  auto *errorMessage = Method<ErrorMessageFn>("CopyFileZKV", kErrorMessage);
  ASSERT_NE(errorMessage, nullptr);
  // Success, three known errors, a number without a text and a negative one; each must give a
  // string, never nil.
  for (int error : {0, ENOENT, EACCES, ENOSPC, 9999, -1}) {
    SCOPED_TRACE(error);
    REALstring text = errorMessage(error);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(host.encoding(text), kREALTextEncodingUTF8);
    EXPECT_EQ(Take(text), SystemText(error));
  }
  // The number is passed on as a 32-bit int.
  EXPECT_EQ(Take(errorMessage((int64_t{1} << 32) + ENOENT)), SystemText(ENOENT));
}

// strerror may hand out one buffer for every thread; handlers run on any.
TEST_F(ClassesTest, ErrorMessageNotThreadSafeWithStrerror_EachThreadGetsItsOwnText) {
#if defined(ZKV_UNDER_EMULATOR)
  // The macro returns from the test, so no thread is started.
  GTEST_SKIP() << "qemu-user here hangs on creating any thread (a bare std::thread program does too)";
#endif
  auto *errorMessage = Method<ErrorMessageFn>("CopyFileZKV", kErrorMessage);
  ASSERT_NE(errorMessage, nullptr);
  constexpr int kThreads = 4, kRounds = 200;

  // Each thread appends only to its own list, so no lock is needed, and the lists are checked on
  // the main thread after the joins.
  std::vector<std::string> wrong[kThreads];
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, as they are joined before the test ends.
    threads.emplace_back([&, t] {
      // Every thread asks for its own number, 5000 to 5003, so text taken from a shared buffer
      // shows up as another thread's number.
      const int error = 5000 + t;  // unknown numbers: texts built in a buffer
      const std::string expected = "Unknown error " + std::to_string(error);
      for (int i = 0; i < kRounds; ++i) {
        REALstring s = errorMessage(error);
        // The bytes are copied out before the string is released.
        std::string text = host.bytes(s);
        standin::REALUnlockString(s);
        if (text != expected) wrong[t].push_back(text);
      }
    });
  }
  // All threads must have finished before their lists are read.
  for (std::thread &t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_THAT(wrong[t], testing::IsEmpty()) << "thread " << t;
}

TEST_F(ClassesTest, CGSessionPropertiesKeepTheFreshInstanceDataAndItsDestructorReleasesTheName) {
  REALobject session = New("CGSessionZKV");
  EXPECT_EQ(Integer(session, "UserID"), 0);
  EXPECT_EQ(Integer(session, "ConsoleSet"), 0);
  bool isNil = false;
  // Only the nil flag matters here, so the text is dropped.
  String(session, "UserName", &isNil);
  EXPECT_TRUE(isNil);
  EXPECT_FALSE(Boolean(session, "CGSessionZKV", "OnConsole"));
  EXPECT_FALSE(Boolean(session, "CGSessionZKV", "LoginDone"));
  EXPECT_FALSE(standin::REALSetPropValueInteger(session, "UserID", 501)) << "read-only";
  standin::REALUnlockObject(session);  // a nil name: nothing to release

  // A name held in the instance (as the macOS back end stores it) is the
  // destructor's to release.
  session = New("CGSessionZKV");
  REALstring name = Str("someone");
  // A second reference, which the instance takes over; the first stays with the test.
  standin::REALLockString(name);
  // Stores the bare pointer at offset 16, where UserName is read from. Copying it adds no
  // reference, hence the lock above.
  std::memcpy(Field(session, 16), &name, sizeof name);
  EXPECT_EQ(String(session, "UserName"), "someone");
  standin::REALUnlockObject(session);
  // The count went from 2 to 1: the destructor released one reference, and reading the property
  // left none behind.
  EXPECT_EQ(host.refCount(name), 1);
  standin::REALUnlockString(name);
}

TEST_F(ClassesTest, PermissionsHoldWhatTheDeveloperWritesAndSetPermissionsAnswersMinusOne) {
  REALobject permissions = New("PermissionsZKV");
  const char *names[] = {"UserID", "GroupID", "Access", "Mode"};
  for (const char *name : names) EXPECT_EQ(Integer(permissions, name), 0) << name;
  // The four properties get 501 to 504. Distinct values would expose two properties that share a
  // field.
  int64_t value = 501;
  for (const char *name : names) EXPECT_TRUE(standin::REALSetPropValueInteger(permissions, name, value++));
  // Starts over so that the reading loop expects the same sequence.
  value = 501;
  for (const char *name : names) EXPECT_EQ(Integer(permissions, name), value++) << name;
  auto *set = Method<int64_t(REALobject, bool)>("PermissionsZKV", "SetPermissions(OldWay as boolean) as integer");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set(permissions, true), -1);
  EXPECT_EQ(set(permissions, false), -1);
  // Mode was written last, with 504, and both calls left it in place.
  EXPECT_EQ(Integer(permissions, "Mode"), 504);
  standin::REALUnlockObject(permissions);

  // The object reference at offset 0 is the destructor's to release.
  permissions = New("PermissionsZKV");
  REALfolderItem source = host.makeFolderItem("/tmp");
  // This reference is for the instance, the first one for the test.
  standin::REALLockObject(source);
  std::memcpy(Field(permissions, 0), &source, sizeof source);
  standin::REALUnlockObject(permissions);
  // One reference is left after the object is gone, so the destructor released the one planted at
  // offset 0.
  EXPECT_EQ(host.refCount(source), 1);
  standin::REALUnlockObject(source);
}

// Each method runs between planting values and checking them: Lasterror has to change to -1 and
// Handle has to stay.
TEST_F(ClassesTest, EveryNotificationMethodSetsLasterrorAndLeavesHandle) {
  REALobject notification = New("FolderChangedNotificationZKV");
  EXPECT_EQ(Integer(notification, "Lasterror"), 0);
  REALstring path = Str("/tmp");
  REALfolderItem dir = host.makeFolderItem("/tmp");
  using Call = std::function<void(const std::string &)>;
  // The declaration serves both as the lookup key and as the trace text; call casts the function
  // found to its real signature.
  struct Case {
    std::string declaration;
    Call call;
  };
  // Gives an untyped function pointer, so the casts in the table must agree with the declarations
  // beside them.
  auto method = [&](const std::string &d) { return host.findMethod("FolderChangedNotificationZKV", d); };
  const Case cases[] = {
      {"Unsubscribe", [&](const std::string &d) { reinterpret_cast<void (*)(REALobject)>(method(d))(notification); }},
      {"Directory as folderitem",
       [&](const std::string &d) {
         EXPECT_EQ(reinterpret_cast<REALfolderItem (*)(REALobject)>(method(d))(notification), nullptr);
       }},
      {"SubscribeByPath(path as string)",
       [&](const std::string &d) {
         // The method is called with a path and then with nil; the checks come after both calls.
         for (REALstring s : {path, REALstring(nullptr)})
           reinterpret_cast<void (*)(REALobject, REALstring)>(method(d))(notification, s);
       }},
      {"Subscribe(dir as folderitem)",
       [&](const std::string &d) {
         for (REALfolderItem f : {dir, REALfolderItem(nullptr)})
           reinterpret_cast<void (*)(REALobject, REALfolderItem)>(method(d))(notification, f);
       }},
      {"SubscribeByPath(path as string, flags as integer)",
       [&](const std::string &d) {
         for (REALstring s : {path, REALstring(nullptr)})
           reinterpret_cast<void (*)(REALobject, REALstring, int64_t)>(method(d))(notification, s, 0x10);
       }},
      {"Subscribe(dir as folderitem, flags as integer)",
       [&](const std::string &d) {
         for (REALfolderItem f : {dir, REALfolderItem(nullptr)})
           reinterpret_cast<void (*)(REALobject, REALfolderItem, int64_t)>(method(d))(notification, f, 0x10);
       }},
      {"Notify(dir as folderitem)",
       [&](const std::string &d) {
         for (REALfolderItem f : {dir, REALfolderItem(nullptr)})
           reinterpret_cast<void (*)(REALobject, REALfolderItem)>(method(d))(notification, f);
       }},
      {"NotifyByPath(path as string)",
       [&](const std::string &d) {
         for (REALstring s : {path, REALstring(nullptr)})
           reinterpret_cast<void (*)(REALobject, REALstring)>(method(d))(notification, s);
       }},
      {"NotifyAll", [&](const std::string &d) { reinterpret_cast<void (*)(REALobject)>(method(d))(notification); }},
  };
  // Counts up to a new value for each case, 1001 to 1009, so a handle left by the case before
  // cannot pass for this one's.
  int64_t handle = 1000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.declaration);
    // Checked before the call, because the lambdas call what they find without a test.
    ASSERT_NE(method(c.declaration), nullptr);
    // The 5 ensures that the -1 read below was set by this case and not left over from the one
    // before.
    EXPECT_TRUE(standin::REALSetPropValueInteger(notification, "Lasterror", 5));
    EXPECT_TRUE(standin::REALSetPropValueInteger(notification, "Handle", ++handle));
    c.call(c.declaration);
    EXPECT_EQ(Integer(notification, "Lasterror"), -1);
    EXPECT_EQ(Integer(notification, "Handle"), handle);
  }
  standin::REALUnlockString(path);
  standin::REALUnlockObject(dir);
  standin::REALUnlockObject(notification);
}

}  // namespace
}  // namespace zkv_test
