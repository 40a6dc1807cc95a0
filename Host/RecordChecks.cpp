// Registration-time checks of definition records: what a real host would
// read through (every counted list), handlers that must exist, and the record
// version announced by "RegisterPluginVersion".
#include <cstdint>
#include <string>

#include "HostState.h"
#include "REALaccessors.h"
#include "REALhostVersions.h"

namespace standin {
namespace {

std::string nameOf(const char *name) { return name ? name : "(unnamed)"; }

void fault(const std::string &label, const std::string &text) { violation("registration: " + label + " " + text); }

// True when the list is there or not needed; a violation otherwise.
// Every list the records point to is an array of 8-byte aligned elements;
// a small or misaligned address is a value read from the wrong field.
bool listPresent(const std::string &label, const void *list, size_t count, const char *countField) {
  if (count == 0) return true;
  if (!list) {
    fault(label, "has " + std::string(countField) + " " + std::to_string(count) + " and no list.");
    return false;
  }
  const auto address = reinterpret_cast<uintptr_t>(list);
  if (address < 4096 || address % 8 != 0) {
    fault(label, "has " + std::string(countField) + " " + std::to_string(count) + " and the list address " +
                     pointerText(list) + ", which is no list (a field in the wrong place).");
    return false;
  }
  return true;
}

void checkAttributes(const std::string &label, const REALattribute *list, size_t count) {
  listPresent(label, list, count, "attributeCount");
}

// Attributes of each element of a list of records that carry them.
template <typename T>
void checkEach(const std::string &label, const T *list, size_t count, const char *countField, const char *what,
               const char *T::*nameField) {
  if (!listPresent(label, list, count, countField)) return;
  for (size_t i = 0; i < count; ++i)
    checkAttributes(label + " " + what + " " + nameOf(list[i].*nameField), list[i].attributes, list[i].attributeCount);
}

bool blank(const char *s) { return !s || !*s; }

// Properties of an instance, or shared ones (a class's shared properties, a
// module's properties), which have no instance for a standard accessor to read.
enum class Owner { Instance, Shared };

void checkProperty(const std::string &label, const REALproperty &p, Owner owner) {
  const char *what = owner == Owner::Shared ? " shared property " : " property ";
  std::string element = label + what + nameOf(blank(p.name) ? nullptr : p.name);
  if (blank(p.name)) fault(label, "has a" + std::string(what) + "without a name.");
  if (blank(p.type)) fault(element, "has no type.");
  if (owner == Owner::Shared && (IsStandardAccessor(p.getter) || IsStandardAccessor(p.setter)))
    fault(element, "has the standard accessor; there is no instance to read.");
  listPresent(element, p.enumEntries, p.enumCount, "enumCount");
  checkAttributes(element, p.attributes, p.attributeCount);
}

void checkProperties(const std::string &label, const REALproperty *list, size_t count, const char *countField,
                     Owner owner) {
  if (!listPresent(label, list, count, countField)) return;
  for (size_t i = 0; i < count; ++i) checkProperty(label, list[i], owner);
}

template <typename T>
void checkFielded(const std::string &label, const T *list, size_t count, const char *countField, const char *what) {
  if (!listPresent(label, list, count, countField)) return;
  for (size_t i = 0; i < count; ++i) {
    std::string element = label + " " + what + " " + nameOf(list[i].name);
    listPresent(element, list[i].fields, list[i].numFields, "numFields");
    checkAttributes(element, list[i].attributes, list[i].attributeCount);
  }
}

void checkEventInstances(const std::string &label, const REALeventInstance *list, size_t count) {
  listPresent(label, list, count, "eventInstanceCount");
}

// The members a class, class extension and control share, as far as the
// record's version has them.
template <typename D>
void checkClassMembers(const std::string &label, const D &d, bool sharedMembers) {
  checkProperties(label, d.properties, d.propertyCount, "propertyCount", Owner::Instance);
  checkMethods(label, d.methods, d.methodCount, "methodCount");
  checkEach(label, d.events, d.eventCount, "eventCount", "event", &REALevent::declaration);
  checkEventInstances(label, d.eventInstances, d.eventInstanceCount);
  if (d.version >= kRecordAttributesSince) checkAttributes(label, d.attributes, d.attributeCount);
  checkEach(label, d.constants, d.constantCount, "constantCount", "constant", &REALconstant::declaration);
  if (sharedMembers) {
    checkProperties(label, d.sharedProperties, d.sharedPropertyCount, "sharedPropertyCount", Owner::Shared);
    checkMethods(label, d.sharedMethods, d.sharedMethodCount, "sharedMethodCount");
  }
  if (d.version < kRecordDelegatesSince) return;
  checkEach(label, d.delegates, d.delegateCount, "delegateCount", "delegate", &REALdelegate::declaration);
  checkFielded(label, d.enums, d.enumCount, "enumCount", "enum");
}

// A list of record pointers: each must be there, and each record is checked.
template <typename T, typename Check>
void checkRecordPointers(const std::string &label, T *const *list, size_t count, const char *countField,
                         const char *what, Check check) {
  if (!listPresent(label, list, count, countField)) return;
  for (size_t i = 0; i < count; ++i) {
    if (!list[i]) {
      fault(label, "has a null " + std::string(what) + " at " + std::to_string(i) + ".");
      continue;
    }
    check(label + " " + what + " " + nameOf(list[i]->name), *list[i]);
  }
}

}  // namespace

void checkMethods(const std::string &label, const REALmethodDefinition *list, size_t count, const char *countField) {
  if (!listPresent(label, list, count, countField)) return;
  for (size_t i = 0; i < count; ++i) checkMethod(label, list[i]);
}

void checkMethod(const std::string &label, const REALmethodDefinition &m) {
  std::string element = (label.empty() ? "" : label + " ") + "method \"" + nameOf(m.declaration) + "\"";
  if (!m.function && !m.setterFunction) fault(element, "has no function and no setterFunction.");
  checkAttributes(element, m.attributes, m.attributeCount);
}

void checkRecordVersion(const std::string &label, uint32_t version) {
  if (version < static_cast<uint32_t>(kOldestRecordVersion) || version > kCurrentREALControlVersion) {
    // The host cannot know which fields such a record has.
    fault(label, "has version " + std::to_string(version) + ", which no host knows.");
    return;
  }
  const std::optional<int32_t> &announced = state().pluginVersion;
  if (removed("RegisterPluginVersion")) return;
  if (!announced) {
    // The host cannot know the layout of a record before the version is agreed.
    fault(label, "was registered before RegisterPluginVersion announced a record version.");
    return;
  }
  if (version == static_cast<uint32_t>(*announced)) return;
  fault(label, "has version " + std::to_string(version) + ", not " + std::to_string(*announced) +
                   " as given to RegisterPluginVersion.");
}

void checkClassRecord(const std::string &label, const REALclassDefinition &d) {
  checkRecordVersion(label, d.version);
  checkClassMembers(label, d, true);
}

void checkControlRecord(const std::string &label, const REALcontrol &d) {
  checkRecordVersion(label, d.version);
  checkClassMembers(label, d, d.version >= kRecordControlSharedMembersSince);
}

void checkModuleRecord(const std::string &label, const REALmoduleDefinition &d) {
  checkRecordVersion(label, d.version);
  checkMethods(label, d.methods, d.methodCount, "methodCount");
  checkEach(label, d.constants, d.constantCount, "constantCount", "constant", &REALconstant::declaration);
  checkProperties(label, d.properties, d.propertyCount, "propertyCount", Owner::Shared);
  checkFielded(label, d.structures, d.structureCount, "structureCount", "structure");
  checkFielded(label, d.enums, d.enumCount, "enumCount", "enum");
  checkAttributes(label, d.attributes, d.attributeCount);
  if (d.version >= kRecordDelegatesSince)
    checkEach(label, d.delegates, d.delegateCount, "delegateCount", "delegate", &REALdelegate::declaration);
  if (d.version < kRecordNestedMembersSince) return;
  checkRecordPointers(label, d.classes, d.classesCount, "classesCount", "class", checkClassRecord);
  if (listPresent(label, d.interfaces, d.interfaceCount, "interfaceCount"))
    for (size_t i = 0; i < d.interfaceCount; ++i)
      checkInterfaceRecord(label + " interface " + nameOf(d.interfaces[i].name), d.interfaces[i]);
  checkRecordPointers(label, d.modules, d.moduleCount, "moduleCount", "module", checkModuleRecord);
  checkRecordPointers(label, d.controls, d.controlCount, "controlCount", "control", checkControlRecord);
}

void checkInterfaceRecord(const std::string &label, const REALinterfaceDefinition &d) {
  checkRecordVersion(label, d.version);
  checkMethods(label, d.methods, d.methodCount, "methodCount");
  checkAttributes(label, d.attributes, d.attributeCount);
}

}  // namespace standin
