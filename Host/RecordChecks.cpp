// Registration-time checks of definition records: what a real host would
// read through (every counted list) and handlers that must exist, each
// record read as its own stamp says.
#include <cstdint>
#include <string>

#include "HostState.h"
#include "REALaccessors.h"
#include "REALhostVersions.h"
#include "RecordReader.h"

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
// record's stamp has them.
template <typename D>
void checkClassMembers(const std::string &label, const Stamped<D> &d) {
  checkProperties(label, d.value(&D::properties), d.value(&D::propertyCount), "propertyCount", Owner::Instance);
  checkMethods(label, d.value(&D::methods), d.value(&D::methodCount), "methodCount");
  checkEach(label, d.value(&D::events), d.value(&D::eventCount), "eventCount", "event", &REALevent::declaration);
  checkEventInstances(label, d.value(&D::eventInstances), d.value(&D::eventInstanceCount));
  checkAttributes(label, d.value(&D::attributes), d.value(&D::attributeCount));
  checkEach(label, d.value(&D::constants), d.value(&D::constantCount), "constantCount", "constant",
            &REALconstant::declaration);
  checkProperties(label, d.value(&D::sharedProperties), d.value(&D::sharedPropertyCount), "sharedPropertyCount",
                  Owner::Shared);
  checkMethods(label, d.value(&D::sharedMethods), d.value(&D::sharedMethodCount), "sharedMethodCount");
  checkEach(label, d.value(&D::delegates), d.value(&D::delegateCount), "delegateCount", "delegate",
            &REALdelegate::declaration);
  checkFielded(label, d.value(&D::enums), d.value(&D::enumCount), "enumCount", "enum");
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
    check(label + " " + what + " " + nameOf(Stamped<T>(list[i]).value(&T::name)), *list[i]);
  }
}

// Interface methods are declarations only: they have no function.
void checkInterfaceMethods(const std::string &label, const REALmethodDefinition *list, size_t count) {
  if (!listPresent(label, list, count, "methodCount")) return;
  for (size_t i = 0; i < count; ++i) {
    std::string element = label + " method \"" + nameOf(list[i].declaration) + "\"";
    if (blank(list[i].declaration)) fault(label, "has a method without a declaration.");
    checkAttributes(element, list[i].attributes, list[i].attributeCount);
  }
}

}  // namespace

void checkFieldList(const std::string &label, const char **fields, size_t count) {
  if (!listPresent(label, fields, count, "numFields")) return;
  for (size_t i = 0; i < count; ++i)
    if (blank(fields[i])) fault(label, "has an empty field at " + std::to_string(i) + ".");
}

void checkMethods(const std::string &label, const REALmethodDefinition *list, size_t count, const char *countField) {
  if (!listPresent(label, list, count, countField)) return;
  for (size_t i = 0; i < count; ++i) checkMethod(label, list[i]);
}

void checkMethod(const std::string &label, const REALmethodDefinition &m) {
  std::string element = (label.empty() ? "" : label + " ") + "method \"" + nameOf(m.declaration) + "\"";
  if (!m.function && !m.setterFunction) fault(element, "has no function and no setterFunction.");
  checkAttributes(element, m.attributes, m.attributeCount);
}

bool checkRecordVersion(const std::string &label, uint32_t version) {
  if (isKnownStamp(version)) return true;
  // The host cannot know which fields such a record has.
  fault(label, "has version " + std::to_string(version) + ", which no host knows.");
  return false;
}

void checkClassRecord(const std::string &label, const REALclassDefinition &d) {
  Stamped<REALclassDefinition> r(&d);
  checkRecordVersion(label, r.version());
  checkClassMembers(label, r);
}

void checkControlRecord(const std::string &label, const REALcontrol &d) {
  Stamped<REALcontrol> r(&d);
  checkRecordVersion(label, r.version());
  checkClassMembers(label, r);
}

void checkModuleRecord(const std::string &label, const REALmoduleDefinition &d) {
  using M = REALmoduleDefinition;
  Stamped<M> r(&d);
  checkRecordVersion(label, r.version());
  checkMethods(label, r.value(&M::methods), r.value(&M::methodCount), "methodCount");
  checkEach(label, r.value(&M::constants), r.value(&M::constantCount), "constantCount", "constant",
            &REALconstant::declaration);
  checkProperties(label, r.value(&M::properties), r.value(&M::propertyCount), "propertyCount", Owner::Shared);
  checkFielded(label, r.value(&M::structures), r.value(&M::structureCount), "structureCount", "structure");
  checkFielded(label, r.value(&M::enums), r.value(&M::enumCount), "enumCount", "enum");
  checkAttributes(label, r.value(&M::attributes), r.value(&M::attributeCount));
  checkEach(label, r.value(&M::delegates), r.value(&M::delegateCount), "delegateCount", "delegate",
            &REALdelegate::declaration);
  checkRecordPointers(label, r.value(&M::classes), r.value(&M::classesCount), "classesCount", "class",
                      checkClassRecord);
  REALinterfaceDefinition *interfaces = r.value(&M::interfaces);
  const size_t interfaceCount = r.value(&M::interfaceCount);
  if (listPresent(label, interfaces, interfaceCount, "interfaceCount"))
    for (size_t i = 0; i < interfaceCount; ++i)
      checkInterfaceRecord(label + " interface " + nameOf(interfaces[i].name), interfaces[i]);
  checkRecordPointers(label, r.value(&M::modules), r.value(&M::moduleCount), "moduleCount", "module",
                      checkModuleRecord);
  checkRecordPointers(label, r.value(&M::controls), r.value(&M::controlCount), "controlCount", "control",
                      checkControlRecord);
  checkRecordPointers(label, r.value(&M::mobileControls), r.value(&M::mobileControlCount), "mobileControlCount",
                      "mobile control", [](const std::string &l, const REALmobileControl &c) {
                        Stamped<REALmobileControl> m(&c);
                        checkRecordVersion(l, m.version());
                        checkClassMembers(l, m);
                      });
}

void checkInterfaceRecord(const std::string &label, const REALinterfaceDefinition &d) {
  using I = REALinterfaceDefinition;
  Stamped<I> r(&d);
  checkRecordVersion(label, r.version());
  checkInterfaceMethods(label, r.value(&I::methods), r.value(&I::methodCount));
  checkAttributes(label, r.value(&I::attributes), r.value(&I::attributeCount));
}

}  // namespace standin
