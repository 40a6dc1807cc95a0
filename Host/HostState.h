// Internal state of the stand-in host: the registries of every handle it
// made, the classes it knows and what it recorded. One process-wide State,
// guarded by one plain mutex that is held only around the host's own
// bookkeeping: every call into plug-in code runs with it released, as a real
// host calls handlers on whatever thread its code runs on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "EntryList.h"
#include "StandinHost.h"
#include "StringTable.h"  // StringRec, for the strings helpers below

// The class reference the SDK leaves incomplete is the host's to define.
struct REALclassRefStruct {};

namespace standin {

// Object header: 48 bytes, reference count at 24, instance data at 48.
constexpr size_t kHeaderSize = 48;
constexpr size_t kRefCountOffset = 24;
constexpr uint64_t kObjectMagic = 0x4A424F4E49445453ULL;  // "STDINOBJ"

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
  REALevent *events = nullptr;
  size_t eventCount = 0;
  REALeventInstance *eventInstances = nullptr;
  size_t eventInstanceCount = 0;
  REALconstant *constants = nullptr;
  size_t constantCount = 0;
  std::string interfaces;  // the names it implements, comma-separated
  // A control (desktop or mobile) and its record's default size.
  bool control = false;
  uint32_t defaultWidth = 0, defaultHeight = 0;
  std::vector<NativeMethod> nativeMethods;
  // The record it was registered from (null for a framework class), and the
  // version that record carried: the fields above were read as it says.
  const void *record = nullptr;
  uint32_t recordVersion = 0;
};

// What an object of a framework class carries besides its header: each
// kind owns its values and gives back the references it holds when the
// object dies (release runs under the host's lock, after the destructors).
struct ObjectRec;
struct Payload {
  virtual ~Payload() = default;
  virtual void release(ObjectRec &) {}
};

// What an exception carries: its message (held: one reference) and number.
struct ExceptionPayload : Payload {
  REALstring message = nullptr;
  int64_t errorNumber = 0;
  void release(ObjectRec &) override;
};

// What a memory block carries: bytes of its own (freed with it) or a wrapped
// address of unknown size (-1).
struct BlockPayload : Payload {
  char *bytes = nullptr;
  int64_t size = 0;
  bool owned = false;
  ~BlockPayload() override { freeBytes(); }
  void release(ObjectRec &) override { freeBytes(); }
  void freeBytes();
};
// What a folder item carries: its native path, UTF-8.
struct FolderItemPayload : Payload {
  std::string path;
};

// What a Text value carries: its text, UTF-8.
struct TextPayload : Payload {
  std::string text;
};

// An object the host made; dead ones stay (quarantined) until reset.
struct ObjectRec {
  char *memory = nullptr;
  size_t size = 0;
  ClassInfo *cls = nullptr;
  bool alive = true;
  bool dying = false;
  // Calls into plug-in code about this object that are running (its
  // constructors, accessors): its destruction waits for them.
  int pins = 0;
  bool zeroWhilePinned = false;
  // What its framework class carries (a folder item's path, a Text's
  // text, an array's elements...), destroyed with it.
  std::unique_ptr<Payload> payload;
};

// A converted buffer handed out by PluginGetStringData or PluginGetTextData.
struct DataRec {
  std::vector<char> buffer;
  bool alive = true;
  std::unique_ptr<REALtextData> textRecord;  // text data only
  std::string encodingName;                 // text data only
};

// A class extension as registered: its members read as its record's stamp
// says.
struct ExtensionRec {
  std::string className;
  const REALclassDefinition *definition;
  ClassInfo members;
};

// A module as registered (nested ones under their dotted names), its
// members read as its record's stamp says.
struct ModuleRec {
  std::string name;
  const REALmoduleDefinition *definition = nullptr;
  uint32_t recordVersion = 0;
  REALmethodDefinition *methods = nullptr;
  size_t methodCount = 0;
  REALproperty *properties = nullptr;
  size_t propertyCount = 0;
  REALconstant *constants = nullptr;
  size_t constantCount = 0;
};

// The exceptions of one thread: one slot per running
// PluginCallFunctionWithExceptionHandler frame, and the raise pending at top
// level. A pending exception belongs to the thread whose code raised it.
struct ThreadExceptions {
  std::vector<REALobject> frames;
  REALobject topPending = nullptr;
};

// Records live until reset; every map holds its records by pointer, so an
// address kept across a call into plug-in code survives rehashing, and reset
// waits until no such call runs.
struct State {
  std::mutex mutex;
  // Signalled when the last running call into plug-in code returns.
  std::condition_variable idle;
  int callsOut = 0;
  HostConfig config;
  std::unordered_map<const void *, std::unique_ptr<ObjectRec>> objects;
  std::unordered_map<const void *, std::unique_ptr<DataRec>> textData;
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::vector<ExtensionRec> extensions;
  std::vector<std::unique_ptr<ModuleRec>> modules;
  std::vector<const REALmethodDefinition *> globalMethods;
  std::vector<Registration> registrations;
  std::vector<std::string> violations;
  // Every name the resolver was asked for since reset, and those of them it
  // has no entry for (listed, deliberately or not yet answered), in the
  // order first asked.
  std::set<std::string> askedEntries;
  std::vector<std::string> unanswered;
  // The record version "RegisterPluginVersion" announced (recorded: each
  // record is read by its own stamp).
  std::optional<int32_t> pluginVersion;
  // What the host noticed that is no fault: the plug-in's choices a host
  // version would not ask for.
  std::vector<std::string> notes;
  std::map<std::thread::id, ThreadExceptions> exceptions;
  int yields = 0;
};

// The one state of the process.
State &state();

// An area's own state, kept by the area's source file: made on first use,
// guarded by the host's lock like the core's, and made anew (default
// constructed, on the resetting thread) each time the host is reset.
void onReset(void (*reset)());
// Runs every area's reset (Host::reset, under the lock).
void resetAreas();
template <typename T>
T &areaState() {
  static T *s = [] {
    onReset([] { areaState<T>() = T(); });
    return new T();  // never destroyed: plug-in code may call in during exit
  }();
  return *s;
}

// Holds the host's mutex for a scope; at most once per thread (host code never
// enters an entry while it holds it). Objects released to zero under it are
// destroyed, their destructors run with the lock released, before it ends.
class HostLock {
 public:
  explicit HostLock(std::mutex &mutex);
  ~HostLock();
  HostLock(const HostLock &) = delete;
  HostLock &operator=(const HostLock &) = delete;

  // False when this thread already held the lock (a fault of the host,
  // recorded): this scope then locks nothing and the outer one goes on.
  bool owns() const { return owns_; }
  // Runs the destruction of every object released to zero under this lock.
  void finishReleases();
  // An object released to zero, destroyed at finishReleases.
  void doom(ObjectRec &rec) { doomed_.push_back(&rec); }
  // Waits, with the lock released meanwhile, until no call into plug-in code runs.
  void waitUntilIdle();

  // For callPlugin: the lock released for a call into plug-in code and taken back.
  void releaseForCall();
  void retakeAfterCall();

 private:
  std::unique_lock<std::mutex> lock_;
  // Not a deque: that allocates on construction, and every entry makes one.
  std::vector<ObjectRec *> doomed_;
  bool owns_ = false;
};

// The lock this thread holds; null when it holds none (also while it runs
// plug-in code the host called).
HostLock *heldLock();
// True while this thread runs plug-in code the host called.
bool insidePluginCall();

// Runs plug-in code with the host's lock released (taken again afterwards);
// false when a C++ exception escaped from it. The only way host code calls
// plug-in code: constructors, destructors, accessors, handlers.
template <typename F>
bool callPlugin(F &&call) {
  HostLock *held = heldLock();
  if (held) held->releaseForCall();
  bool clean = true;
  try {
    call();
  } catch (...) {
    clean = false;
  }
  if (held) held->retakeAfterCall();
  return clean;
}

// The same for plug-in code about the object rec: it is not destroyed while
// the call runs, even when another thread releases it to zero meanwhile.
void pin(ObjectRec &rec);
// True when the object was released to zero while pinned (its destruction is
// now due).
bool unpin(ObjectRec &rec);
template <typename F>
bool callPluginOn(ObjectRec &rec, F &&call) {
  pin(rec);
  bool clean = callPlugin(std::forward<F>(call));
  unpin(rec);
  return clean;
}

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
// A list of field or member declarations (structures, enumerations).
void checkFieldList(const std::string &label, const char **fields, size_t count);
void checkMethods(const std::string &label, const REALmethodDefinition *list, size_t count, const char *countField);
// One method record (label empty for a global method).
void checkMethod(const std::string &label, const REALmethodDefinition &m);
// A record stamped with a version outside the known layouts (1 to 15) is
// refused: no host knows which fields it has. Any known stamp is read as it
// says, whatever "RegisterPluginVersion" announced.
bool checkRecordVersion(const std::string &label, uint32_t version);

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
// A length byte, then at most 255 of the bytes (Strings.cpp).
std::vector<char> pascalString(std::string_view bytes);
// -1, 0 or 1 by code points (Text.cpp), ASCII case ignored unless asked.
int compareUtf8(std::string_view a, std::string_view b, bool caseSensitive);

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
// Runs the destructors (lock released) and frees the payload of an object
// released to zero (HostLock::finishReleases).
void destroyObject(ObjectRec &rec);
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

// Notes the handles the chain's standard-accessor fields still hold once
// the destructors have run: the plug-in's to release; still referenced at
// the end of the run, they are leaks named by class and field (Leaks.cpp).
void noteLeftHandles(ObjectRec &rec, const std::vector<ClassInfo *> &chain);

// Keeps a buffer handed out to a plug-in until the host is reset; answers
// its bytes (Strings.cpp).
const void *keepBuffer(std::vector<char> bytes);
// Records a class name pluginObjectType did not find, and an instance that
// could not be made for a missing superclass (Runtime.cpp).
void noteFailedLookup(const std::string &className);
void noteMissingClass(const std::string &sentence);


// A folder item of the native path, one reference for the caller (FolderItem.cpp).
REALobject newFolderItem(const std::string &path);
// Records a message box's text for the report (Runtime.cpp).
void recordMessage(REALstring text, const char *entry);

// --- Framework payloads ---
void destroyPayload(ObjectRec &rec);  // FrameworkClasses.cpp

// The payload of a memory block object (made empty on first use; MemoryBlock.cpp).
BlockPayload &blockOf(ObjectRec &rec);

// The native path of a folder item object, the text of a Text object (each
// made empty on first use; FolderItem.cpp, Text.cpp).
std::string &pathIn(ObjectRec &rec);
std::string &textIn(ObjectRec &rec);

// --- Exceptions (Exceptions.cpp) ---
// The payload of an exception object (made on first use); null for an
// object that is no RuntimeException.
ExceptionPayload *exceptionOf(ObjectRec &rec);
// Raises a new exception of the class with the UTF-8 message.
void raiseNew(const char *className, std::string_view message);
// Makes the live exception pending in this thread's innermost frame (one
// reference for the host); the body of RuntimeRaiseException.
void raise(REALobject exception, const char *entry);
void clearExceptions();

// --- Methods (Methods.cpp) ---
void *findObjectMethod(const ClassInfo *c, const char *declaration);

// Records that the entry failed inside the host (the exception in flight).
void failedInside(const char *entry);
// Ends an entry: the objects released to zero in it are destroyed.
void finishEntry(HostLock &lock, const char *entry);

// The name the running entry answers under on this thread (its list row's
// name, or the label of a guarded host call); null outside every entry.
const char *currentEntry();
// Makes name the current entry for a scope, restoring the outer one after
// (a handler the host called may enter another entry).
class EntryScope {
 public:
  explicit EntryScope(const char *name);
  ~EntryScope();
  EntryScope(const EntryScope &) = delete;
  EntryScope &operator=(const EntryScope &) = delete;

 private:
  const char *outer_;
};

// Runs fn under the host lock (released for every call into plug-in code fn
// makes) as the entry named; a C++ exception becomes a violation and the
// fallback result.
template <typename R, typename F>
R runGuarded(const char *entry, R fallback, F &&fn) {
  if (faultAt(entry)) return fallback;
  EntryScope scope(entry);
  HostLock lock(state().mutex);
  R result = fallback;
  try {
    result = fn();
  } catch (...) {
    failedInside(entry);
    result = fallback;
  }
  finishEntry(lock, entry);
  return result;
}

template <typename F>
void runGuardedVoid(const char *entry, F &&fn) {
  if (faultAt(entry)) return;
  EntryScope scope(entry);
  HostLock lock(state().mutex);
  try {
    fn();
  } catch (...) {
    failedInside(entry);
  }
  finishEntry(lock, entry);
}

// The same for a host call that is no entry of the lists; the label is
// checked against the lists when it is compiled.
template <typename R, typename F>
R guarded(EntryLabel entry, R fallback, F &&fn) {
  return runGuarded(entry.name(), std::move(fallback), std::forward<F>(fn));
}

template <typename F>
void guardedVoid(EntryLabel entry, F &&fn) {
  runGuardedVoid(entry.name(), std::forward<F>(fn));
}

}  // namespace standin
