// The stand-in host: a strict implementation of the host side of the plug-in
// contract, for tests and for the plugin-host command. One process-wide host;
// its resolver is what REALPluginMain receives.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ArrayConfig.h"
#include "Faults.h"
#include "FolderItemConfig.h"
#include "MemoryBlockConfig.h"
#include "StringConfig.h"
#include "REALplugin.h"

namespace standin {

// Set before start-up with Host::reset.
// The configuration blocks of the areas that have their own are its bases.
struct HostConfig : ArrayConfig, FolderItemConfig, MemoryBlockConfig, StringConfig {
  // What "REALGetRBVersion" answers.
  double hostVersion = 2023.05;
  // What "REALinRuntime" answers.
  bool inRuntime = false;
  // What "REALInDebugMode" answers (a built application: false).
  bool inDebugMode = false;
  // Entry names the resolver answers null for, and framework members that
  // do not exist: method declarations ("Constructor(bytes as Integer)"),
  // properties as "Class.Property" ("FolderItem.NativePath"), global method
  // declarations, and class names ("MemoryBlock").
  std::set<std::string> removed;
  // Class names for which PluginNewInstance answers nil.
  std::set<std::string> failNewInstance;
};

// What the host keeps count of.
enum class Kind { String, Object, StringData, TextData };

// One registration entry call, as received.
struct Registration {
  enum class What {
    Class,
    ClassExtension,
    Module,
    Method,
    Interface,
    Control,
    DBCursor,
    DBEngine,
    PluginVersion,
    // Added with the whole entry set; appended so that older switches keep
    // their meaning.
    MobileControl,
    Structure,
    Enum,
    DBTable,
    DatabaseConnection,
    BackgroundTask,
  };
  What what;
  const void *record;       // the record pointer the library passed
  int32_t versionReceived;  // the record's version field at the call (0 where none)
  std::string name;         // the record's name (declaration for a method)
};

// A call of a FolderItem lookup or constructor, as the host received it.
struct FolderItemCall {
  enum class Via { GetFolderItem, GetTrueFolderItem, ConstructorWithAlias, Constructor };
  Via via;
  std::string path;  // UTF-8
  int64_t pathMode = 0;
  bool followAlias = false;  // the three-argument constructor's argument
};

// An exception raised by the library and not yet taken.
struct RaisedException {
  std::string className;
  std::string message;  // UTF-8
  int64_t errorNumber = 0;
};

// A property value in the property's own C type (int16_t for Int16, a
// REALstring for String ...), as bytes.
struct PropertyBytes {
  alignas(8) unsigned char bytes[8] = {};
};

class Host {
 public:
  // The one host of the process.
  static Host &instance();
  // The resolver to pass to REALPluginMain. It answers exactly the entries
  // of the contract; any other name asked is a violation.
  static void *resolve(const char *entryName);
  // The names the resolver answers (with the configuration's removals
  // ignored), and the names it was asked for since reset.
  static std::vector<std::string> entryNames();
  std::set<std::string> askedEntryNames() const;
  // The listed names the plug-in asked for and did not get (families a
  // headless host does not serve), in the order first asked, since reset.
  std::vector<std::string> unansweredEntryNames() const;

  // Forgets everything (objects, strings, classes, registrations, counters,
  // violations) and takes the configuration for the next start-up.
  void reset(const HostConfig &config = HostConfig());
  const HostConfig &config() const;

  // --- Accounting ---
  // Live handles of a kind (strings and objects with a reference count above 0,
  // string-data and text-data records not given back).
  size_t live(Kind kind) const;
  // Reference count of a live handle; 0 for a dead or unknown one.
  int64_t refCount(const void *handle) const;
  // Every contract violation seen since reset, one clear sentence each (for
  // example the release of a dead handle, or of one the host never made).
  std::vector<std::string> violations() const;
  // Takes the violations seen so far: a test that provokes one on purpose
  // checks what it took, and the rest of the test starts clean.
  std::vector<std::string> takeViolations();
  // Every string and object still referenced that the host itself does not
  // hold, one sentence each ("Leak: ..."), naming the class and field a
  // standard accessor left it in. Asked at the end of a run; under a strict
  // run each is a violation.
  std::vector<std::string> leaks() const;

  // --- Strings and Text ---
  // A new string with one reference for the caller.
  REALstring makeString(std::string_view bytes, uint32_t encoding);
  std::string bytes(REALstring s) const;
  uint32_t encoding(REALstring s) const;
  // A Text value holding the UTF-8 text, with one reference for the caller.
  REALtext makeText(std::string_view utf8);
  // Gives back the reference of a Text value made by makeText.
  void releaseText(REALtext t);

  // --- Objects ---
  // Same as the entry PluginNewInstance.
  REALobject newInstance(const char *className);
  std::string className(REALobject o) const;
  // Instance data of an object of a registered class.
  void *instanceData(REALobject o) const;
  REALfolderItem makeFolderItem(const std::string &path);
  std::string folderItemPath(REALfolderItem f) const;
  // The lookups and constructors of FolderItem called since reset, in order.
  std::vector<FolderItemCall> folderItemCalls() const;
  REALmemoryBlock makeMemoryBlock(int64_t size);

  // --- Exceptions ---
  std::optional<RaisedException> pendingException() const;
  // Takes the pending exception, releasing the host's reference to it.
  std::optional<RaisedException> takePendingException();

  // --- Registered API ---
  const std::vector<Registration> &registrations() const;
  // The record version "RegisterPluginVersion" announced, if it was called.
  std::optional<int32_t> announcedRecordVersion() const;
  // What the host noticed that is no fault (a record version this host
  // version would not call for), one sentence each, since reset.
  std::vector<std::string> notes() const;
  void clearRegistrations();
  // Forgets the recorded registrations and the API the plug-in registered
  // (its classes, extensions, modules and global methods), so that a test can
  // register records of the same names after start-up; the framework classes
  // and the negotiated record version stay.
  void forgetRegisteredApi();
  // Handler of a registered class's method, shared method, extension method
  // or module method, by owner name and exact declaration; null if absent.
  REALproc findMethod(const std::string &owner, const std::string &declaration) const;
  // Handler of a registered global method (one by one, not in a module).
  REALproc findGlobalMethod(const std::string &declaration) const;
  // A Boolean shared property of a registered class, class extension or
  // module, through its getter bool(void) / setter void(bool); false when
  // absent, not Boolean or without that accessor.
  bool getSharedBoolean(const std::string &owner, const std::string &name, bool *out);
  bool setSharedBoolean(const std::string &owner, const std::string &name, bool value);

  // --- Properties by name, as the host's entries access them ---
  // The declared type of the property name on o's class chain (or a
  // framework property), as written ("Integer", "Color"); nothing when o
  // has none. Standard accessors are bounds-checked: an offset outside the
  // declaring class's data size is a violation, never a read or write.
  std::optional<std::string> propertyType(REALobject o, const std::string &name);
  // The value in the property's own C type (a handle with a reference for
  // the caller); false when there is no getter or access failed.
  bool getProperty(REALobject o, const std::string &name, PropertyBytes *out);
  // Sets it from a value in its own C type (handles borrowed).
  bool setProperty(REALobject o, const std::string &name, const PropertyBytes &value);

  // --- Events, delegates and messages ---
  // Attaches handler to the event of that name o's class chain defines, as
  // the developer's implementation; GetEventInstance then answers it. It is
  // called as R h(REALobject self, args...) with the event's declaration.
  bool attachEventHandler(REALobject o, const std::string &eventName, void *handler);
  // The declarations of the events o's class chain defines.
  std::vector<std::string> eventsOf(REALobject o);
  // A delegate object (one reference for the caller) whose invoker is what
  // PluginGetDelegateInvoker answers; target is the invoker's to use.
  REALobject makeDelegate(void *invoker, void *target);
  // Class names the plug-in looked up (pluginObjectType) that the host
  // does not have, in order; and, one sentence each, the instances that
  // could not be made because a superclass is missing ("PluginNewInstance:
  // class X cannot be made: its superclass Y is a class this host does not
  // have."). Limits of the host, not faults of the plug-in.
  std::vector<std::string> failedLookups() const;
  std::vector<std::string> missingClasses() const;
  // The texts RuntimeMsgBox and the framework's MsgBox were given since
  // reset, UTF-8 (a report prints each as "MsgBox: <text>").
  std::vector<std::string> messages() const;

  // --- Yielding ---
  int yieldCount() const;

  // --- Fault injection (Faults.h) ---
  // Arms entry (the resolver's name, e.g. "REALBuildString"; a framework
  // method by its label, e.g. "MemoryBlock.Constructor"): its nth call from
  // now (Once), or every call from the nth on (FromNth), fails or throws
  // instead of doing its work. Faults stay armed until clearFaults or reset.
  void injectFault(const std::string &entry, FaultAction action, int nth = 1,
                   FaultRepeat repeat = FaultRepeat::Once);
  void clearFaults();
  // Faults that fired since the last clearFaults or reset.
  size_t injectedFaults() const;
  // --- Arrays ---
  // Calls of each array entry since reset or the last take, by entry name.
  std::map<std::string, int64_t> takeArrayCalls();
  // A host array of count structures of elementBytes each, zeroed, one
  // reference for the caller; its elements read and written whole.
  REALarray makeStructureArray(size_t elementBytes, int64_t count);
  bool structureElement(REALarray array, int64_t index, void *bytes, size_t size, bool write);
  // Gives up the references the host keeps to arrays (arrayHostReference).
  void releaseHostReferences();
  // From now until reset, REALGetArrayUBound answers upperBound for every
  // array, whatever it holds (nullopt: the real upper bound again); the other
  // entries keep to the real elements.
  void answerArrayUBound(std::optional<int64_t> upperBound);
};

}  // namespace standin
