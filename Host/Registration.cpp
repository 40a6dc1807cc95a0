// The registration recorder: every registration entry call in order, and the
// classes, extensions, modules and methods it makes known.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostEntries.h"
#include "HostState.h"
#include "REALhostVersions.h"

namespace standin {
namespace {

// What the library's database wrappers accept.
constexpr uint32_t kCursorVersion = kCurrentREALControlVersion;

std::string text(const char *s) { return s ? s : ""; }

bool blank(const char *s) { return !s || !*s; }

void record(Registration::What what, const void *rec, int32_t version, const std::string &name) {
  state().registrations.push_back(Registration{what, rec, version, name});
}

// The members a class definition and a control record share by name.
template <typename Record>
std::unique_ptr<ClassInfo> commonMembersFrom(const Record &d) {
  auto c = std::make_unique<ClassInfo>();
  c->name = text(d.name);
  c->dataSize = d.dataSize;
  c->properties = d.properties;
  c->propertyCount = d.propertyCount;
  c->methods = d.methods;
  c->methodCount = d.methodCount;
  return c;
}

std::unique_ptr<ClassInfo> classFrom(const REALclassDefinition &d) {
  auto c = commonMembersFrom(d);
  c->superName = text(d.superName);
  c->constructor = d.constructor;
  c->destructor = d.destructor;
  c->sharedMethods = d.sharedMethods;
  c->sharedMethodCount = d.sharedMethodCount;
  c->sharedProperties = d.sharedProperties;
  c->sharedPropertyCount = d.sharedPropertyCount;
  return c;
}

// A control's constructor and destructor are its behaviour's first two
// handlers; its shared members exist from record version 11.
std::unique_ptr<ClassInfo> classFrom(const REALcontrol &d) {
  auto c = commonMembersFrom(d);
  if (d.behaviour) {
    c->constructor = reinterpret_cast<REALproc>(d.behaviour->constructorFunction);
    c->destructor = reinterpret_cast<REALproc>(d.behaviour->destructorFunction);
  }
  if (d.version >= kRecordControlSharedMembersSince) {
    c->sharedMethods = d.sharedMethods;
    c->sharedMethodCount = d.sharedMethodCount;
    c->sharedProperties = d.sharedProperties;
    c->sharedPropertyCount = d.sharedPropertyCount;
  }
  return c;
}

bool present(const void *definition, const char *entry) {
  if (definition) return true;
  violation("registration: " + std::string(entry) + " was given a null record.");
  return false;
}

std::string label(const char *what, const char *name) { return std::string(what) + " " + (name ? name : "(unnamed)"); }

bool extensionKnown(const REALclassDefinition *d) {
  for (const ExtensionRec &e : state().extensions)
    if (e.definition == d) return true;
  return false;
}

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
  if (std::strtod(buffer, nullptr) != version) std::snprintf(buffer, sizeof buffer, "%.10g", version);
  return buffer;
}

bool moduleKnown(const char *name) {
  for (const REALmoduleDefinition *m : state().modules)
    if (m->name && sameName(m->name, name)) return true;
  return false;
}

}  // namespace

void PluginRegisterClass(REALclassDefinition *d) {
  guardedVoid("PluginRegisterClass", [&] {
    if (!present(d, "PluginRegisterClass")) return;
    record(Registration::What::Class, d, d->version, text(d->name));
    d->forSystemUse = kHeaderSize;
    checkClassRecord(label("class", d->name), *d);
    addClass(classFrom(*d));
  });
}

void PluginRegisterClassExtension(REALclassDefinition *d) {
  guardedVoid("PluginRegisterClassExtension", [&] {
    if (!present(d, "PluginRegisterClassExtension")) return;
    record(Registration::What::ClassExtension, d, d->version, text(d->name));
    d->forSystemUse = kHeaderSize;
    if (!d->name) {
      violation("registration: class extension (unnamed) has no class name.");
      return;
    }
    if (extensionKnown(d)) {
      violation("registration: class extension " + text(d->name) +
                " was registered twice with the same record; the host keeps the first.");
      return;
    }
    checkClassRecord(label("class extension", d->name), *d);
    if (!findClass(d->name)) {
      violation("registration: class extension " + text(d->name) + " extends a class the host does not know.");
      return;
    }
    state().extensions.push_back(ExtensionRec{d->name, d});
  });
}

void PluginRegisterModule(REALmoduleDefinition *d) {
  guardedVoid("PluginRegisterModule", [&] {
    if (!present(d, "PluginRegisterModule")) return;
    record(Registration::What::Module, d, d->version, text(d->name));
    checkModuleRecord(label("module", d->name), *d);
    if (blank(d->name)) {
      violation("registration: a module was registered without a name.");
      return;
    }
    if (moduleKnown(d->name)) {
      violation("registration: module " + text(d->name) + " was registered twice; the host keeps the first.");
      return;
    }
    state().modules.push_back(d);
  });
}

void PluginRegisterMethod(REALmethodDefinition *d) {
  guardedVoid("PluginRegisterMethod", [&] {
    if (!present(d, "PluginRegisterMethod")) return;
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
    state().globalMethods.push_back(d);
  });
}

void PluginRegisterInterface(REALinterfaceDefinition *d) {
  guardedVoid("PluginRegisterInterface", [&] {
    if (!present(d, "PluginRegisterInterface")) return;
    record(Registration::What::Interface, d, d->version, text(d->name));
    checkInterfaceRecord(label("interface", d->name), *d);
  });
}

void PluginRegisterControl(REALcontrol *d) {
  guardedVoid("PluginRegisterControl", [&] {
    if (!present(d, "PluginRegisterControl")) return;
    record(Registration::What::Control, d, d->version, text(d->name));
    d->forSystemUse = static_cast<RBInteger>(kHeaderSize);
    checkControlRecord(label("control", d->name), *d);
    addClass(classFrom(*d));
  });
}

// Database records are refused as the library's own wrappers refuse them:
// without the close handler, or with a version they do not accept.
void PluginRegisterDBCursor(REALdbCursorDefinition *d) {
  guardedVoid("PluginRegisterDBCursor", [&] {
    if (!present(d, "PluginRegisterDBCursor")) return;
    record(Registration::What::DBCursor, d, d->version, "");
    if (!d->closeCursor) violation("registration: a database cursor was registered without a closeCursor handler.");
    if (d->version != kCursorVersion)
      violation("registration: a database cursor has version " + std::to_string(d->version) + ", not " +
                std::to_string(kCursorVersion) + ".");
  });
}

void PluginRegisterDBEngine(REALdbEngineDefinition *d) {
  guardedVoid("PluginRegisterDBEngine", [&] {
    if (!present(d, "PluginRegisterDBEngine")) return;
    record(Registration::What::DBEngine, d, d->version, "");
    if (!d->closeDatabase)
      violation("registration: a database engine was registered without a closeDatabase handler.");
    if (d->version != 1 && d->version != 2)
      violation("registration: a database engine has version " + std::to_string(d->version) + ", not 1 or 2.");
  });
}

double REALGetRBVersion(void) {
  return guarded("REALGetRBVersion", 0.0, [] { return state().config.hostVersion; });
}

void RegisterPluginVersion(int recordVersion) {
  guardedVoid("RegisterPluginVersion", [&] {
    record(Registration::What::PluginVersion, nullptr, recordVersion, "");
    std::optional<int32_t> &announced = state().pluginVersion;
    if (announced) {
      violation("registration: RegisterPluginVersion was called twice (" + std::to_string(*announced) + ", then " +
                std::to_string(recordVersion) + "); the host keeps the first.");
      return;
    }
    int32_t expected = recordVersionFor(state().config.hostVersion);
    if (recordVersion != expected) {
      std::string host = removed("REALGetRBVersion") ? "a host that does not tell its version"
                                                     : "a host of " + versionText(state().config.hostVersion);
      violation("registration: RegisterPluginVersion was given " + std::to_string(recordVersion) + "; " + host +
                " calls for " + std::to_string(expected) + ".");
    }
    announced = recordVersion;
  });
}

RBBoolean REALinRuntime(void) {
  return guarded("REALinRuntime", false, [] { return state().config.inRuntime; });
}

void REALYieldToRB(void) {
  guardedVoid("REALYieldToRB", [] { ++state().yields; });
}

const std::vector<Registration> &Host::registrations() const { return state().registrations; }

void Host::clearRegistrations() {
  HostLock lock(state().mutex);
  state().registrations.clear();
}

void Host::forgetRegisteredApi() {
  HostLock lock(state().mutex);
  if (!lock.owns()) return;
  if (insidePluginCall()) {
    // The class records of the running calls would be freed under them.
    violation("Host::forgetRegisteredApi was called from plug-in code the host is running; nothing was forgotten.");
    return;
  }
  lock.waitUntilIdle();
  State &s = state();
  s.registrations.clear();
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
