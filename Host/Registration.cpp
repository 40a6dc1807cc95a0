// The registration recorder: every registration entry call in order, and the
// classes, extensions, modules and methods it makes known.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostEntries.h"
#include "Events.h"
#include "HostState.h"
#include "REALhostVersions.h"
#include "RecordReader.h"

namespace standin {
namespace {

// A background task a plug-in registered (never run: no event loop), by id.
struct BackgroundTask {
  REALproc proc;
  uint32_t period;
  void *data;
};
struct TaskState {
  std::map<int32_t, BackgroundTask> tasks;
  // The counter is raised before use, so the first id is 1 and 0 stays free as the answer to a
  // refused registration. It never goes back, so the id of an unregistered task is not given
  // again.
  int32_t lastId = 0;
};

// Names in a plug-in's record may be null, and building a std::string from null is undefined, so
// they pass through here and become "".
std::string text(const char *s) { return s ? s : ""; }

bool blank(const char *s) { return !s || !*s; }

// Keeps the record's address, not a copy. Entry points call this before they judge the record's
// contents, so a record refused later still shows in the log; a null one never gets this far. The
// version slot is 0 where no stamp is read, and holds the task id for a background task.
void record(Registration::What what, const void *rec, int32_t version, const std::string &name) {
  state().registrations.push_back(Registration{what, rec, version, name});
}

// The members a class definition, a control and a mobile control record
// share, as far as the record's stamp has them.
template <typename D>
void readMembers(const Stamped<D> &d, ClassInfo &c) {
  // The record's address is the class's identity: PluginNewInstanceOfClass finds the class by
  // comparing it.
  c.record = d.record();
  c.recordVersion = d.version();
  c.dataSize = d.value(&D::dataSize);
  c.properties = d.value(&D::properties);
  c.propertyCount = d.value(&D::propertyCount);
  c.methods = d.value(&D::methods);
  c.methodCount = d.value(&D::methodCount);
  c.events = d.value(&D::events);
  c.eventCount = d.value(&D::eventCount);
  c.eventInstances = d.value(&D::eventInstances);
  c.eventInstanceCount = d.value(&D::eventInstanceCount);
  c.constants = d.value(&D::constants);
  c.constantCount = d.value(&D::constantCount);
  // Tables such as this one are kept as the plug-in's own pointer and count. They are read again
  // at each later lookup, so the plug-in's arrays must outlive the ClassInfo.
  c.sharedMethods = d.value(&D::sharedMethods);
  c.sharedMethodCount = d.value(&D::sharedMethodCount);
  c.sharedProperties = d.value(&D::sharedProperties);
  c.sharedPropertyCount = d.value(&D::sharedPropertyCount);
  // A comma-separated list, copied as one string and split only when an object is asked whether it
  // implements an interface.
  c.interfaces = text(d.value(&D::interfaces));
}

// A class the host now knows: its events get their numbers.
void known(ClassInfo *c) {
  // A null, meaning that no class came back from addClass, is passed over.
  if (c) numberEvents(*c);
}

// Only builds the ClassInfo; the caller decides whether it becomes a class or the members of an
// extension. The name is passed in because a nested class is known as Outer.Inner while its record
// holds just Inner.
std::unique_ptr<ClassInfo> classFrom(const REALclassDefinition &record, const std::string &name) {
  using C = REALclassDefinition;
  Stamped<C> d(&record);
  auto c = std::make_unique<ClassInfo>();
  readMembers(d, *c);
  c->name = name;
  c->superName = text(d.value(&C::superName));
  c->constructor = d.value(&C::constructor);
  c->destructor = d.value(&C::destructor);
  return c;
}

// A control's constructor and destructor are its behaviour's first two
// handlers.
template <typename D>
std::unique_ptr<ClassInfo> controlFrom(const D &record, const std::string &name) {
  // Serves both REALcontrol and REALmobileControl, which is why the members are named through D.
  // No superclass name is set here.
  Stamped<D> d(&record);
  auto c = std::make_unique<ClassInfo>();
  readMembers(d, *c);
  c->name = name;
  c->control = true;
  c->defaultWidth = d.value(&D::defaultWidth);
  c->defaultHeight = d.value(&D::defaultHeight);
  // A control may come without a behaviour; its constructor and destructor then keep the values a
  // new ClassInfo has.
  if (auto *behaviour = d.value(&D::behaviour)) {
    // REALproc is just the common storage type: the pointer must be cast back to the handler's
    // real signature before it is called.
    c->constructor = reinterpret_cast<REALproc>(behaviour->constructorFunction);
    c->destructor = reinterpret_cast<REALproc>(behaviour->destructorFunction);
  }
  return c;
}

// Each entry that takes a record runs this first and returns on false, since the very next step
// reads through the pointer.
bool present(const void *definition, const char *entry) {
  if (definition) return true;
  violation("registration: " + std::string(entry) + " was given a null record.");
  return false;
}

// Gives "class Foo", or "class (unnamed)" for a null name, as the subject of the check functions'
// sentences.
std::string label(const char *what, const char *name) { return std::string(what) + " " + (name ? name : "(unnamed)"); }

// Compares record addresses, not class names: two different records may extend the same class, but
// one record counts once.
bool extensionKnown(const REALclassDefinition *d) {
  for (const ExtensionRec &e : state().extensions)
    if (e.definition == d) return true;
  return false;
}

// The whole declaration must match byte for byte, so methods of one name with different parameters
// are distinct. The argument must not be null; PluginRegisterMethod turns blank ones away first.
bool globalMethodKnown(const char *declaration) {
  for (const REALmethodDefinition *m : state().globalMethods)
    if (m->declaration && std::strcmp(m->declaration, declaration) == 0) return true;
  return false;
}

// The record version a host calls for, by its version (compared as doubles);
// a host that does not tell its version reads the oldest records.
int32_t recordVersionFor(double hostVersion) {
  if (removed("REALGetRBVersion")) return kOldestRecordVersion;
  return RecordVersionFor(hostVersion);
}

// Two decimals as the host shows its version, more where they would round.
std::string versionText(double version) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", version);
  // Reads the text back to see whether rounding lost anything. 2023.1 prints as "2023.10", which
  // reads back equal and stays; 2021.032 prints as "2021.03", which does not, so it is printed
  // again as "2021.032".
  if (std::strtod(buffer, nullptr) != version) std::snprintf(buffer, sizeof buffer, "%.10g", version);
  return buffer;
}

// Expects the full name with its namespace, so A.Tools and B.Tools do not clash.
bool moduleKnown(const std::string &name) {
  for (const auto &m : state().modules)
    if (sameName(m->name, name)) return true;
  return false;
}

// A name inside an outer module's namespace.
std::string nested(const std::string &outer, const char *name) {
  // With an empty outer name "Inner" stays "Inner"; inside "Outer" it becomes "Outer.Inner".
  return outer.empty() ? text(name) : outer + "." + text(name);
}

// Declared ahead because addModuleMembers and addModule call each other for nested modules.
void addModule(REALmoduleDefinition *d, const std::string &outer);

// What a module record holds, as its stamp says: its own members, and from
// version 13 its nested classes, interfaces, modules and controls, which
// take the module's namespace (Outer.Inner).
void addModuleMembers(REALmoduleDefinition *d, const std::string &name) {
  using M = REALmoduleDefinition;
  Stamped<M> r(d);
  auto m = std::make_unique<ModuleRec>();
  m->name = name;
  m->definition = d;
  m->recordVersion = r.version();
  m->methods = r.value(&M::methods);
  m->methodCount = r.value(&M::methodCount);
  m->properties = r.value(&M::properties);
  m->propertyCount = r.value(&M::propertyCount);
  m->constants = r.value(&M::constants);
  m->constantCount = r.value(&M::constantCount);
  // The module goes in before its nested modules, so outer modules precede inner ones in the list.
  // After the move m is null, so the code below uses the name parameter.
  state().modules.push_back(std::move(m));
  auto each = [](auto *const *list, size_t count, auto add) {
    // A list address that is not a multiple of the pointer alignment cannot be an array of
    // pointers, so it is skipped whole, whatever its count says.
    if (!list || reinterpret_cast<uintptr_t>(list) % alignof(void *) != 0) return;
    // The count covers null slots too: they are stepped over and do not end the list.
    for (size_t i = 0; i < count; ++i)
      if (list[i]) add(list[i]);
  };
  // Nested records are made known without a log entry of their own; just the outer module's
  // registration is recorded.
  each(r.value(&M::classes), r.value(&M::classesCount), [&](REALclassDefinition *c) {
    // Written back into the plug-in's record, which must therefore be writable. It is the same
    // offset that PluginGetPluginData adds to an object's memory to reach the instance data.
    c->forSystemUse = kHeaderSize;
    known(addClass(classFrom(*c, nested(name, Stamped<REALclassDefinition>(c).value(&REALclassDefinition::name)))));
  });
  each(r.value(&M::controls), r.value(&M::controlCount), [&](REALcontrol *c) {
    c->forSystemUse = static_cast<RBInteger>(kHeaderSize);
    known(addClass(controlFrom(*c, nested(name, Stamped<REALcontrol>(c).value(&REALcontrol::name)))));
  });
  each(r.value(&M::mobileControls), r.value(&M::mobileControlCount), [&](REALmobileControl *c) {
    c->forSystemUse = static_cast<RBInteger>(kHeaderSize);
    known(addClass(controlFrom(*c, nested(name, Stamped<REALmobileControl>(c).value(&REALmobileControl::name)))));
  });
  // Passes the full name built so far, so deeper levels add up: Outer, Outer.Inner,
  // Outer.Inner.Deep.
  each(r.value(&M::modules), r.value(&M::moduleCount), [&](REALmoduleDefinition *inner) { addModule(inner, name); });
}

void addModule(REALmoduleDefinition *d, const std::string &outer) {
  const char *own = Stamped<REALmoduleDefinition>(d).value(&REALmoduleDefinition::name);
  // Tested on the record's own name, because the joined name of a nested module is never empty.
  if (blank(own)) {
    violation("registration: a module was registered without a name.");
    return;
  }
  std::string name = nested(outer, own);
  // Returning here drops the repeated module together with everything nested in it.
  if (moduleKnown(name)) {
    violation("registration: module " + name + " was registered twice; the host keeps the first.");
    return;
  }
  addModuleMembers(d, name);
}

}  // namespace

// The version field every registered root record starts with.
template <typename D>
int32_t stampOf(const D *d) {
  return static_cast<int32_t>(Stamped<D>(d).version());
}

namespace plain {
void PluginRegisterClass(REALclassDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Class, d, stampOf(d), text(d->name));
  d->forSystemUse = kHeaderSize;
  // The check's outcome does not steer the flow: the class goes on to addClass whatever was found.
  checkClassRecord(label("class", d->name), *d);
  known(addClass(classFrom(*d, text(d->name))));
}

void PluginRegisterClassExtension(REALclassDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::ClassExtension, d, stampOf(d), text(d->name));
  d->forSystemUse = kHeaderSize;
  if (!d->name) {
    violation("registration: class extension (unnamed) has no class name.");
    return;
  }
  // Comes before the record check, so a repeated record yields this one sentence and is not
  // checked again.
  if (extensionKnown(d)) {
    violation("registration: class extension " + text(d->name) +
              " was registered twice with the same record; the host keeps the first.");
    return;
  }
  checkClassRecord(label("class extension", d->name), *d);
  // The order of registration matters: the extended class must be known by now, as an extension is
  // not kept waiting for it.
  if (!findClass(d->name)) {
    violation("registration: class extension " + text(d->name) + " extends a class the host does not know.");
    return;
  }
  // The ClassInfo is moved out of its temporary owner into the extension's members. It does not go
  // through addClass or known, so the extension adds no class and its events are not numbered
  // here.
  state().extensions.push_back(ExtensionRec{d->name, d, std::move(*classFrom(*d, text(d->name)))});
}

void PluginRegisterModule(REALmoduleDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Module, d, stampOf(d), text(d->name));
  checkModuleRecord(label("module", d->name), *d);
  // The empty outer name makes this a top-level module. Blank and repeated names are judged in
  // addModule, after the record has been logged and checked.
  addModule(d, "");
}

void PluginRegisterMethod(REALmethodDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Method, d, 0, text(d->declaration));
  if (blank(d->declaration)) {
    violation("registration: a global method was registered without a declaration.");
    return;
  }
  checkMethod("", *d);
  if (globalMethodKnown(d->declaration)) {
    violation("registration: global method \"" + text(d->declaration) +
              "\" was registered twice; the host keeps the first.");
    return;
  }
  // Keeps the plug-in's pointer; later duplicate checks read the declaration through it, so the
  // record must stay alive.
  state().globalMethods.push_back(d);
}

void PluginRegisterInterface(REALinterfaceDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Interface, d, stampOf(d), text(d->name));
  // An interface is logged and checked but creates no class; classes refer to interfaces by name
  // in their own lists.
  checkInterfaceRecord(label("interface", d->name), *d);
}

void PluginRegisterControl(REALcontrol *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Control, d, stampOf(d), text(d->name));
  d->forSystemUse = static_cast<RBInteger>(kHeaderSize);
  checkControlRecord(label("control", d->name), *d);
  known(addClass(controlFrom(*d, text(d->name))));
}
}  // namespace plain

// Database records carry whatever version their plug-in stamped (the SDK
// tells plug-ins to stamp the control version): recorded, not judged. A
// record without its close handler cannot be closed.
namespace plain {
void PluginRegisterDBCursor(REALdbCursorDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::DBCursor, d, stampOf(d), "");
  if (!d->closeCursor) violation("registration: a database cursor was registered without a closeCursor handler.");
}

void PluginRegisterDBEngine(REALdbEngineDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::DBEngine, d, stampOf(d), "");
  if (!d->closeDatabase)
    violation("registration: a database engine was registered without a closeDatabase handler.");
}

void PluginRegisterMobileControl(REALmobileControl *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::MobileControl, d, stampOf(d), text(d->name));
  d->forSystemUse = static_cast<RBInteger>(kHeaderSize);
  Stamped<REALmobileControl> r(d);
  std::string name = label("mobile control", d->name);
  checkRecordVersion(name, r.version());
  known(addClass(controlFrom(*d, text(d->name))));
}
}  // namespace plain

// Structures and enumerations registered on their own: global types.
namespace plain {
void PluginRegisterStructure(REALstructure *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Structure, d, 0, text(d->name));
  // Does not return: the fields of a nameless structure are still checked.
  if (blank(d->name)) violation("registration: a structure was registered without a name.");
  checkFieldList(label("structure", d->name), d->fields, d->numFields);
}

void PluginRegisterEnum(REALenum *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::Enum, d, 0, text(d->name));
  if (blank(d->name)) violation("registration: an enumeration was registered without a name.");
  checkFieldList(label("enumeration", d->name), d->fields, d->numFields);
}

void PluginRegisterDBTable(REALdbTableDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::DBTable, d, static_cast<int32_t>(d->version), "");
}

void RegisterDatabaseConnection(REALDatabaseConnectionDefinition *d) {
  if (!present(d, currentEntry())) return;
  record(Registration::What::DatabaseConnection, d, static_cast<int32_t>(d->mVersion), text(d->mConnectionType));
}
}  // namespace plain

// A headless host has no event loop: a task is kept under its id and never run.
namespace plain {
int32_t PluginRegisterBackgroundTask(BackgroundTaskProc proc, uint32_t period, void *data) {
  if (!proc) {
    violation(std::string(currentEntry()) + " was given no task.");
    return 0;
  }
  TaskState &s = areaState<TaskState>();
  const int32_t id = ++s.lastId;
  s.tasks[id] = BackgroundTask{proc, period, data};
  // The task's function takes the place of the record address, and its id that of the version.
  record(Registration::What::BackgroundTask, reinterpret_cast<const void *>(proc), id, "");
  return id;
}

void PluginUnregisterBackgroundTask(int32_t id) {
  // Erasing gives 0 when the id is not in the map, which includes the 0 that a refused
  // registration returned.
  if (areaState<TaskState>().tasks.erase(id) == 0)
    violation(std::string(currentEntry()) + " was given " + std::to_string(id) + ", a task id the host never gave.");
}

double REALGetRBVersion(void) {
  return state().config.hostVersion;
}
}  // namespace plain

// Any record version a host knows is accepted; each record is read by its
// own stamp. What this host version would call for is noted, not judged:
// the negotiation is the plug-in's.
namespace plain {
void RegisterPluginVersion(int recordVersion) {
  record(Registration::What::PluginVersion, nullptr, recordVersion, "");
  // A reference, so the assignment below sets the shared state itself.
  std::optional<int32_t> &announced = state().pluginVersion;
  if (announced) {
    violation("registration: RegisterPluginVersion was called twice (" + std::to_string(*announced) + ", then " +
              std::to_string(recordVersion) + "); the host keeps the first.");
    return;
  }
  // Stored before the version is judged, so even an unknown one counts as the first and a second
  // call is reported as a repeat.
  announced = recordVersion;
  if (!isKnownStamp(static_cast<uint32_t>(recordVersion))) {
    violation("registration: RegisterPluginVersion was given " + std::to_string(recordVersion) +
              ", a record version no host knows.");
    return;
  }
  int32_t expected = recordVersionFor(state().config.hostVersion);
  // A mismatch goes to the notes and not to the violations. If 12 is announced where 13 is
  // expected, the note names both numbers and the host version.
  if (recordVersion != expected) {
    std::string host = removed("REALGetRBVersion") ? "a host that does not tell its version"
                                                   : "a host of " + versionText(state().config.hostVersion);
    state().notes.push_back(std::string(currentEntry()) + " was given " + std::to_string(recordVersion) + "; " + host +
                            " would call for " + std::to_string(expected) + ".");
  }
}

RBBoolean REALinRuntime(void) {
  return state().config.inRuntime;
}

void REALYieldToRB(void) {
  ++state().yields;
}
}  // namespace plain

// Hands out the live vector: a further registration may move its elements, and clearing empties
// it, so copy what must last.
const std::vector<Registration> &Host::registrations() const { return state().registrations; }

std::optional<int32_t> Host::announcedRecordVersion() const {
  HostLock lock(state().mutex);
  return state().pluginVersion;
}

std::vector<std::string> Host::notes() const {
  HostLock lock(state().mutex);
  return state().notes;
}

// Empties the log alone. Classes, modules and methods stay known, so registering them again is
// still reported as a repeat.
void Host::clearRegistrations() {
  HostLock lock(state().mutex);
  state().registrations.clear();
}

void Host::forgetRegisteredApi() {
  HostLock lock(state().mutex);
  // Without ownership of the lock nothing is touched and nothing is reported.
  if (!lock.owns()) return;
  if (insidePluginCall()) {
    // The class records of the running calls would be freed under them.
    violation("Host::forgetRegisteredApi was called from plug-in code the host is running; nothing was forgotten.");
    return;
  }
  // Stands before the first erase, so that no plug-in call is still using the records about to be
  // freed.
  lock.waitUntilIdle();
  State &s = state();
  s.registrations.clear();
  // Built-in classes stay. The others are destroyed, and class references to them end here, since
  // a reference is the ClassInfo's address.
  std::erase_if(s.classes, [](const std::unique_ptr<ClassInfo> &c) { return c->builtin == Builtin::None; });
  s.extensions.clear();
  s.modules.clear();
  s.globalMethods.clear();
}

int Host::yieldCount() const {
  HostLock lock(state().mutex);
  return state().yields;
}

}  // namespace standin
