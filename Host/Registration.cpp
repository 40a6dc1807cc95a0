// The registration recorder: every registration entry call in order, and the
// classes, extensions, modules and methods it makes known.
#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

// The record versions a host of this contract reads.
constexpr int32_t kOldestRecordVersion = 9;
constexpr int32_t kNewestRecordVersion = 13;

std::string text(const char *s) { return s ? s : ""; }

void record(Registration::What what, const void *rec, int32_t version, const std::string &name) {
  state().registrations.push_back(Registration{what, rec, version, name});
}

// The members a class definition and a control record share by name.
template <typename Record>
std::unique_ptr<ClassInfo> commonMembersFrom(const Record &d) {
  auto c = std::make_unique<ClassInfo>();
  c->name = text(d.name);
  c->dataSize = d.dataSize;
  c->constructor = d.constructor;
  c->destructor = d.destructor;
  c->properties = d.properties;
  c->propertyCount = d.propertyCount;
  c->methods = d.methods;
  c->methodCount = d.methodCount;
  c->sharedMethods = d.sharedMethods;
  c->sharedMethodCount = d.sharedMethodCount;
  c->sharedProperties = d.sharedProperties;
  c->sharedPropertyCount = d.sharedPropertyCount;
  return c;
}

std::unique_ptr<ClassInfo> classFrom(const REALclassDefinition &d) {
  auto c = commonMembersFrom(d);
  c->superName = text(d.superName);
  return c;
}

std::unique_ptr<ClassInfo> classFrom(const REALcontrol &d) { return commonMembersFrom(d); }

bool present(const void *definition, const char *entry) {
  if (definition) return true;
  violation("registration: " + std::string(entry) + " was given a null record.");
  return false;
}

std::string label(const char *what, const char *name) { return std::string(what) + " " + (name ? name : "(unnamed)"); }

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
    if (d->name && moduleKnown(d->name)) {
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
    checkMethod("", *d);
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
    d->forSystemUse = static_cast<intptr_t>(kHeaderSize);
    checkControlRecord(label("control", d->name), *d);
    addClass(classFrom(*d));
  });
}

void PluginRegisterDBCursor(REALdbCursorDefinition *d) {
  guardedVoid("PluginRegisterDBCursor", [&] {
    if (present(d, "PluginRegisterDBCursor")) record(Registration::What::DBCursor, d, d->version, "");
  });
}

void PluginRegisterDBEngine(REALdbEngineDefinition *d) {
  guardedVoid("PluginRegisterDBEngine", [&] {
    if (present(d, "PluginRegisterDBEngine")) record(Registration::What::DBEngine, d, d->version, "");
  });
}

double REALGetRBVersion(void) {
  return guarded("REALGetRBVersion", 0.0, [] { return state().config.hostVersion; });
}

void RegisterPluginVersion(int32_t recordVersion) {
  guardedVoid("RegisterPluginVersion", [&] {
    record(Registration::What::PluginVersion, nullptr, recordVersion, "");
    std::optional<int32_t> &announced = state().pluginVersion;
    if (announced) {
      violation("registration: RegisterPluginVersion was called twice (" + std::to_string(*announced) + ", then " +
                std::to_string(recordVersion) + "); the host keeps the first.");
      return;
    }
    if (recordVersion < kOldestRecordVersion || recordVersion > kNewestRecordVersion)
      violation("registration: RegisterPluginVersion was given " + std::to_string(recordVersion) + ", outside " +
                std::to_string(kOldestRecordVersion) + " to " + std::to_string(kNewestRecordVersion) + ".");
    announced = recordVersion;
  });
}

bool REALinRuntime(void) {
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
