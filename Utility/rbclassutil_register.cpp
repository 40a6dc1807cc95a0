// Wrappers for classes, modules, single global methods and interfaces:
// check, log, adapt, stamp, then register. Faults never stop a record; only
// a start-up that has not run does.
#include <cstdint>
#include <cstring>

#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

using rbclassutil::PairedListOk;
using rbclassutil::Printed;

namespace {

// One list of a record and the limit of the paired-list rule.
struct ListRule {
  const void *list;
  size_t count;
  size_t limit;
  const char *message;  // "%s" owner name, "%d" count
};

void CheckListRules(const char *owner, const ListRule *rules, size_t ruleCount) {
  for (size_t i = 0; i < ruleCount; ++i) {
    const ListRule &rule = rules[i];
    if (PairedListOk(rule.list, rule.count, rule.limit)) continue;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    LogMessageX(rule.message, LogText(owner), Printed(rule.count));
#pragma GCC diagnostic pop
  }
}

// Registration needs the part name that start-up sets.
bool StartedUp(const char *recordName) {
  if (gpartname) return true;
  LogMessageX("Error: gpartname is nil!? %s", LogText(recordName));
  return false;
}

size_t RoundedDataSize(size_t dataSize) {
  const size_t rest = dataSize % 16;
  return rest == 0 ? dataSize : dataSize + (16 - rest);
}

void CheckClassHeader(const REALclassDefinition &c) {
  if (c.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The class %s has the wrong kCurrentREALControlVersion: %d vs. %d", LogText(c.name), c.version,
                kCurrentREALControlVersion);
  }
  if (!c.name) LogMessageX("Error: A class without name.");
  if (c.forSystemUse != 0) {
    LogMessageX("Error: The class %s has the wrong forSystemUse value: %d", LogText(c.name), Printed(c.forSystemUse));
  }
  const ListRule rules[] = {
      {c.properties, c.propertyCount, 1000, "Error: The class %s has the wrong propertyCount value: %d"},
      {c.methods, c.methodCount, 1000, "Error: The class %s has the wrong methodCount value: %d"},
      {c.events, c.eventCount, 1000, "Error: The class %s has the wrong eventCount value: %d"},
      {c.eventInstances, c.eventInstanceCount, 1000, "Error: The class %s has the wrong eventInstanceCount value: %d"},
      {c.constants, c.constantCount, 4000, "Error: The class %s has the wrong constantCount value: %d"},
      {c.sharedProperties, c.sharedPropertyCount, 1000,
       "Error: The class %s has the wrong sharedPropertyCounttionCount value: %d"},
      {c.sharedMethods, c.sharedMethodCount, 1000, "Error: The class %s has the wrong sharedMethodCount value: %d"},
      {c.attributes, c.attributeCount, 1000, "Error: The class %s has the wrong attributeCount value: %d"},
      {c.delegates, c.delegateCount, 1000, "Error: The class %s has the wrong delegateCount value: %d"},
      {c.enums, c.enumCount, 1000, "Error: The class %s has the wrong enumCount value: %d"},
  };
  CheckListRules(c.name, rules, sizeof rules / sizeof rules[0]);
  if (c.superName && c.dataSize != 0 && std::strstr(c.superName, "ZKV")) {
    LogMessageX("Warning: The subclass %s of %s has data size: %d", LogText(c.name), c.superName, Printed(c.dataSize));
  }
  if (REALHostVersion() < 2020.02 && c.flags == REALTargetIOS) {
    LogMessageX("Warning: iOS only class registered for old Xojo: %s", LogText(c.name));
  }
}

void CheckModuleHeader(const REALmoduleDefinition &m) {
  if (m.version != kCurrentREALControlVersion && m.version != REALRecordVersion()) {
    LogMessageX("Error: The module %s has the wrong kCurrentREALControlVersion: %d vs. %d", LogText(m.name), m.version,
                kCurrentREALControlVersion);
  }
  if (!m.name) LogMessageX("Error: A module without name.");
  const ListRule rules[] = {
      {m.properties, m.propertyCount, 1000, "Error: The module %s has the wrong propertyCount value: %d"},
      {m.methods, m.methodCount, 1000, "Error: The module %s has the wrong methodCount value: %d"},
      {m.structures, m.structureCount, 1000, "Error: The module %s has the wrong structureCount value: %d"},
      {m.enums, m.enumCount, 1000, "Error: The module %s has the wrong enumCount value: %d"},
      {m.attributes, m.attributeCount, 1000, "Error: The module %s has the wrong attributeCount value: %d"},
      {m.delegates, m.delegateCount, 1000, "Error: The module %s has the wrong delegateCount value: %d"},
  };
  CheckListRules(m.name, rules, sizeof rules / sizeof rules[0]);
}

}  // namespace

void MyREALRegisterClass(REALclassDefinition *definition) {
  if (!definition) {
    LogMessageX("Error: A class registered is nil.");
    return;
  }
  REALclassDefinition &c = *definition;
  if (!StartedUp(c.name)) return;
  CheckClassHeader(c);
  CheckAttributes("", c.name, c.attributes, c.attributeCount);
  CheckMethods(c.name, c.methods, c.methodCount);
  CheckProperties(c.name, c.properties, c.propertyCount);
  CheckConstants(c.name, c.constants, c.constantCount);
  CheckEvents(c.name, c.events, c.eventCount);
  CheckDelegates(c.name, c.delegates, c.delegateCount);
  CheckMethods(c.name, c.sharedMethods, c.sharedMethodCount);
  CheckProperties(c.name, c.sharedProperties, c.sharedPropertyCount);
  CheckTargetFlags(definition);
  FixFlags(definition);
  c.dataSize = RoundedDataSize(c.dataSize);
  c.version = REALRecordVersion();
  REALRegisterClass(definition);
}

void MyREALRegisterModule(REALmoduleDefinition *definition) {
  if (!definition) {
    LogMessageX("Error: A module registered is nil.");
    return;
  }
  REALmoduleDefinition &m = *definition;
  if (!StartedUp(m.name)) return;
  CheckModuleHeader(m);
  CheckMethods(m.name, m.methods, m.methodCount);
  CheckProperties(m.name, m.properties, m.propertyCount);
  CheckConstants(m.name, m.constants, m.constantCount);
  CheckDelegates(m.name, m.delegates, m.delegateCount);
  CheckTargetFlags(definition);
  MarkProtected(definition);
  FixFlags(definition);
  if (m.flags == 0) m.flags = 4;
  m.version = REALRecordVersion();
  REALRegisterModule(definition);
}

void MyREALRegisterMethod(REALmethodDefinition *method) {
  if (!method) {
    LogMessageX("Error: A method registered is nil.");
    return;
  }
  if (!method->declaration) LogMessageX("Error: A method without declaration.");
  if (!method->function) LogMessageX("Error: The method %s has no function.", LogText(method->declaration));
  if (!PairedListOk(method->attributes, method->attributeCount)) {
    LogMessageX("Error: The method %s has the wrong attributeCount value: %d", LogText(method->declaration),
                Printed(method->attributeCount));
  }
  CheckAttributes("", method->declaration, method->attributes, method->attributeCount);
  REALRegisterMethod(method);
}

void MyREALRegisterInterface(REALinterfaceDefinition *definition) {
  if (!definition) {
    LogMessageX("Error: A interface registered is nil.");
    return;
  }
  REALinterfaceDefinition &i = *definition;
  if (!StartedUp(i.name)) return;
  if (i.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The interface %s has the wrong kCurrentREALControlVersion: %d vs. %d", LogText(i.name),
                i.version, kCurrentREALControlVersion);
  }
  if (!i.name) LogMessageX("Error: A interface without name.");
  const ListRule rules[] = {
      {i.methods, i.methodCount, 1000, "Error: The interface %s has the wrong methodCount value: %d"},
      {i.attributes, i.attributeCount, 1000, "Error: The interface %s has the wrong attributeCount value: %d"},
  };
  CheckListRules(i.name, rules, sizeof rules / sizeof rules[0]);
  CheckAttributes("", i.name, i.attributes, i.attributeCount);
  i.version = REALRecordVersion();
  REALRegisterInterface(definition);
}
