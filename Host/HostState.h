// Internal state of the stand-in host: the registries of every handle it
// made, the classes it knows and what it recorded. One process-wide State,
// guarded by one recursive mutex (plug-in code called by the host calls back
// into it on the same thread).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "StandinHost.h"

namespace standin {

// Object header: 48 bytes, reference count at 24, instance data at 48.
constexpr size_t kHeaderSize = 48;
constexpr size_t kRefCountOffset = 24;
constexpr uint64_t kObjectMagic = 0x4A424F4E49445453ULL;  // "STDINOBJ"

// A string: bytes with an encoding tag, stored with four zero bytes behind
// them so that a terminator of any unit width follows.
struct StringRec {
  std::vector<char> storage;  // bytes + 4 zeros
  size_t length = 0;
  uint32_t encoding = 0xFFFF;
  int64_t refCount = 1;
  bool alive = true;
};

// What a framework class is built on; decides the object's payload.
enum class Builtin { None, Plain, Exception, FolderItem, MemoryBlock, Text, Array };

// A native framework method reached by declaration.
struct NativeMethod {
  std::string declaration;
  void *function;
};

// A class the host can instantiate or extend: plug-in class, control or
// framework class.
struct ClassInfo : REALclassRefStruct {
  std::string name;
  std::string superName;
  Builtin builtin = Builtin::None;
  size_t dataSize = 0;
  REALproc constructor = nullptr;
  REALproc destructor = nullptr;
  REALproperty *properties = nullptr;
  size_t propertyCount = 0;
  REALmethodDefinition *methods = nullptr;
  size_t methodCount = 0;
  REALmethodDefinition *sharedMethods = nullptr;
  size_t sharedMethodCount = 0;
  REALproperty *sharedProperties = nullptr;
  size_t sharedPropertyCount = 0;
  std::vector<NativeMethod> nativeMethods;
};

// Element storage of an array.
struct ArrayRec {
  int32_t type = 0;
  size_t width = 8;
  char *data = nullptr;
  int64_t count = 0;     // ubound + 1
  int64_t capacity = 0;  // elements allocated
  bool wide = true;      // layout of 2021.0 and above
};

// An object the host made; dead ones stay (quarantined) until reset.
struct ObjectRec {
  char *memory = nullptr;
  size_t size = 0;
  ClassInfo *cls = nullptr;
  bool alive = true;
  bool dying = false;
  // Exception payload.
  REALstring message = nullptr;
  int64_t errorNumber = 0;
  // Folder item payload: the native path, UTF-8.
  std::string path;
  // Memory block payload.
  char *block = nullptr;
  int64_t blockSize = 0;
  bool blockOwned = false;
  // Text payload, UTF-8.
  std::string text;
  // Array payload.
  std::unique_ptr<ArrayRec> array;
};

// A converted buffer handed out by REALGetStringData or REALGetTextData.
struct DataRec {
  std::vector<char> buffer;
  bool alive = true;
  std::unique_ptr<REALtextData> textRecord;  // text data only
};

// A class extension or module as registered.
struct ExtensionRec {
  std::string className;
  const REALclassDefinition *definition;
};

struct State {
  std::recursive_mutex mutex;
  HostConfig config;
  std::unordered_map<const void *, std::unique_ptr<StringRec>> strings;
  std::unordered_map<const void *, std::unique_ptr<ObjectRec>> objects;
  std::unordered_map<const void *, std::unique_ptr<DataRec>> stringData;
  std::unordered_map<const void *, std::unique_ptr<DataRec>> textData;
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::vector<ExtensionRec> extensions;
  std::vector<const REALmoduleDefinition *> modules;
  std::vector<const REALmethodDefinition *> globalMethods;
  std::vector<Registration> registrations;
  std::vector<std::string> violations;
  // The record version "RegisterPluginVersion" announced; records must carry it.
  std::optional<int32_t> pluginVersion;
  // One slot per running REALCallFunctionWithExceptionHandler frame.
  std::vector<REALobject> frames;
  REALobject topPending = nullptr;
  int yields = 0;
  std::vector<FolderItemCall> folderItemCalls;
};

// The one state of the process.
State &state();

// Holds the host's mutex for a scope.
using HostLock = std::lock_guard<std::recursive_mutex>;

// Records a contract violation, one sentence.
void violation(const std::string &sentence);
// "0x..." for a pointer, for violation sentences.
std::string pointerText(const void *p);
// True for names equal without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b);

// --- Record checks at registration (RecordChecks.cpp) ---
// Each records "registration: <label> ..." violations; label names the
// record ("class Foo", "module Bar").
void checkClassRecord(const std::string &label, const REALclassDefinition &d);
void checkControlRecord(const std::string &label, const REALcontrol &d);
void checkModuleRecord(const std::string &label, const REALmoduleDefinition &d);
void checkInterfaceRecord(const std::string &label, const REALinterfaceDefinition &d);
void checkMethods(const std::string &label, const REALmethodDefinition *list, size_t count, const char *countField);
// One method record (label empty for a global method).
void checkMethod(const std::string &label, const REALmethodDefinition &m);
// The record's version against the one "RegisterPluginVersion" announced.
void checkRecordVersion(const std::string &label, int32_t version);

// --- Quarantine (Poison.cpp) ---
// Marks memory of a dead handle unreadable in the sanitizer build (no-ops
// elsewhere); the host unpoisons before it touches or frees it again.
void poison(const void *address, size_t bytes);
void unpoison(const void *address, size_t bytes);

// --- Strings (Strings.cpp) ---
REALstring newString(std::string_view bytes, uint32_t encoding);
// The live record of s; records a violation (naming the entry) and answers
// null for an unknown or dead handle.
StringRec *liveString(REALstring s, const char *entry);
std::string_view stringBytes(const StringRec &rec);
// True for a live handle the host made (looked up, never read).
bool isLiveString(REALstring s);
void retainString(REALstring s, const char *entry);
void releaseString(REALstring s, const char *entry);
// The string's text in UTF-8 (empty for nil or when it cannot convert).
std::string stringUtf8(REALstring s);

// --- Objects and classes (Objects.cpp) ---
ClassInfo *findClass(std::string_view name);
ClassInfo *superOf(const ClassInfo *c);
// True when every super class of c is known and the chain has no cycle;
// otherwise a violation naming the entry.
bool chainIsSound(const ClassInfo *c, const char *entry);
ObjectRec *liveObject(const void *o, const char *entry);
ObjectRec *objectRec(const void *o);  // live or dead, null if unknown
// A new object of c (constructors run), one reference for the caller.
REALobject newObject(ClassInfo *c);
// A bare object without constructors (framework use).
REALobject allocateObject(ClassInfo *c, size_t instanceBytes);
int64_t &refCountField(const ObjectRec &rec);
void retainObject(const void *o, const char *entry);
void releaseObject(const void *o, const char *entry);
bool isA(const ClassInfo *c, const ClassInfo *ancestor);
bool isA(const ObjectRec &rec, std::string_view className);
// The live object o when it is a className; null (and a violation calling a
// nil o "a nil <nilName>") otherwise.
ObjectRec *liveObjectOfClass(const void *o, const char *className, const char *nilName, const char *entry);
// Registers a plug-in class or control; null (and a violation) on a clash.
ClassInfo *addClass(std::unique_ptr<ClassInfo> info);
// Adds the framework classes (FrameworkClasses.cpp).
void addFrameworkClasses(State &s);
// True if the configuration removed that entry, member or class.
bool removed(const std::string &name);

// Releases what the host stored in standard String property slots of the
// chain's classes, once the destructors have run (Properties.cpp).
void releaseStandardStrings(ObjectRec &rec, const std::vector<ClassInfo *> &chain);

// --- Framework payloads ---
void destroyPayload(ObjectRec &rec);  // FrameworkClasses.cpp
void destroyArray(ObjectRec &rec);    // Arrays.cpp
// Framework property access; false if c has no such native property.
bool nativeGetString(ObjectRec &rec, const ClassInfo *c, const char *name, REALstring *out, bool *found);
bool nativeGetInteger(ObjectRec &rec, const ClassInfo *c, const char *name, int64_t *out, bool *found);
bool nativeSetString(ObjectRec &rec, const ClassInfo *c, const char *name, REALstring value, bool *found);
bool nativeSetInteger(ObjectRec &rec, const ClassInfo *c, const char *name, int64_t value, bool *found);

// --- Exceptions (Exceptions.cpp) ---
// Raises a new exception of the class with the UTF-8 message.
void raiseNew(const char *className, std::string_view message);
void clearExceptions();

// --- Methods (Methods.cpp) ---
void *findObjectMethod(const ClassInfo *c, const char *declaration);

// Runs fn under the host lock; a C++ exception becomes a violation and the
// fallback result.
template <typename R, typename F>
R guarded(const char *entry, R fallback, F &&fn) {
  if (faultAt(entry)) return fallback;
  HostLock lock(state().mutex);
  try {
    return fn();
  } catch (const std::exception &e) {
    violation(std::string(entry) + " failed inside the host: " + e.what() + ".");
  } catch (...) {
    violation(std::string(entry) + " failed inside the host.");
  }
  return fallback;
}

template <typename F>
void guardedVoid(const char *entry, F &&fn) {
  if (faultAt(entry)) return;
  HostLock lock(state().mutex);
  try {
    fn();
  } catch (const std::exception &e) {
    violation(std::string(entry) + " failed inside the host: " + e.what() + ".");
  } catch (...) {
    violation(std::string(entry) + " failed inside the host.");
  }
}

}  // namespace standin
