// Class extensions: a record that should hold a name and methods only. On
// hosts from 2013.0 up to below 3000.0 it becomes a module of "extends"
// methods instead of going to the host's class-extension service.
#include <cstdio>

#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_modulebuild.h"
#include "rbclassutil_rules.h"

using rbclassutil::PairedListOk;
using rbclassutil::Printed;

namespace {

bool Present(const void *list, size_t count) { return count != 0 || list != nullptr; }

// What an extension must not have, or may have only with a warning.
void CheckExtensionHeader(const REALclassDefinition &e) {
  const char *name = LogText(e.name);
  if (e.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The class extension %s has the wrong kCurrentREALControlVersion: %d vs. %d", name, e.version,
                kCurrentREALControlVersion);
  }
  if (!e.name) LogMessageX("Error: A class extension without name.");
  if (e.superName) LogMessageX("Error: A class extension can't have super name: %s", e.superName);
  if (e.dataSize != 0) {
    LogMessageX("Error: The class extension %s has the dataSize value: %d", name, Printed(e.dataSize));
  }
  if (e.forSystemUse != 0) {
    LogMessageX("Error: The class extension %s has the wrong forSystemUse value: %d", name, Printed(e.forSystemUse));
  }
  if (!PairedListOk(e.properties, e.propertyCount)) {
    LogMessageX("Error: The class extension %s has the wrong propertyCount value: %d", name, Printed(e.propertyCount));
  }
  if (!PairedListOk(e.methods, e.methodCount)) {
    LogMessageX("Error: The class extension %s has the wrong methodCount value: %d", name, Printed(e.methodCount));
  }
  if (Present(e.events, e.eventCount)) {
    LogMessageX("Error: The class extension %s has events: %d", name, Printed(e.eventCount));
  }
  if (Present(e.eventInstances, e.eventInstanceCount)) {
    LogMessageX("Error: The class extension %s has event instances: %d", name, Printed(e.eventInstanceCount));
  }
  if (Present(e.constants, e.constantCount)) {
    LogMessageX("Error: The class extension %s has constants: %d", name, Printed(e.constantCount));
  }
  if (Present(e.sharedProperties, e.sharedPropertyCount)) {
    LogMessageX("Error: The class extension %s has shared Properties: %d", name, Printed(e.sharedPropertyCount));
  }
  if (Present(e.sharedMethods, e.sharedMethodCount)) {
    LogMessageX("Error: The class extension %s has shared Methods: %d", name, Printed(e.sharedMethodCount));
  }
  if (!PairedListOk(e.attributes, e.attributeCount)) {
    LogMessageX("Error: The class extension %s has wrong attributes: %d", name, Printed(e.attributeCount));
  }
  if (Present(e.delegates, e.delegateCount)) {
    LogMessageX("Error: The class extension %s has delegates %d", name, Printed(e.delegateCount));
  }
  if (Present(e.enums, e.enumCount)) {
    LogMessageX("Error: The class extension %s has enums: %d", name, Printed(e.enumCount));
  }
}

void WarnAboutCounts(const REALclassDefinition &e) {
  const char *name = LogText(e.name);
  if (e.propertyCount != 0) {
    LogMessageX("Warning: The class extension %s has the propertyCount value: %d", name, Printed(e.propertyCount));
  }
  if (e.constantCount != 0) {
    LogMessageX("Warning: The class extension %s has the constantCount value: %d", name, Printed(e.constantCount));
  }
  if (e.eventCount != 0) {
    LogMessageX("Warning: The class extension %s has the eventCount value: %d", name, Printed(e.eventCount));
  }
  if (e.sharedPropertyCount != 0) {
    LogMessageX("Warning: The class extension %s has the sharedProperties value: %d", name,
                Printed(e.sharedPropertyCount));
  }
  if (e.sharedMethodCount != 0) {
    LogMessageX("Warning: The class extension %s has the sharedMethods value: %d", name, Printed(e.sharedMethodCount));
  }
}

// One built record per handler; the setter half first.
size_t BuiltMethodCount(const REALclassDefinition &e) {
  size_t count = 0;
  for (size_t i = 0; i < e.methodCount; ++i) {
    if (e.methods[i].setterFunction) ++count;
    if (e.methods[i].function) ++count;
  }
  return count;
}

REALmethodDefinition BuiltMethod(const REALmethodDefinition &source, REALproc handler, char *declaration) {
  REALmethodDefinition built = {};
  built.function = handler;
  built.declaration = declaration;
  built.flags = source.flags | rbclassutil::kBuiltMethodScope;
  built.attributeCount = source.attributeCount;
  built.attributes = source.attributes;
  return built;
}

// Fills the built records; false when a declaration cannot be rewritten.
bool FillMethods(const REALclassDefinition &e, REALmethodDefinition *built) {
  size_t next = 0;
  for (size_t i = 0; i < e.methodCount; ++i) {
    const REALmethodDefinition &method = e.methods[i];
    if (method.setterFunction) {
      char *declaration = AddClassParameterAssign(method.declaration, e.name);
      if (!declaration) return false;
      built[next++] = BuiltMethod(method, method.setterFunction, declaration);
    }
    if (method.function) {
      char *declaration = AddClassParameter(method.declaration, e.name);
      if (!declaration) return false;
      built[next++] = BuiltMethod(method, method.function, declaration);
    }
  }
  return true;
}

}  // namespace

void BuildXojoModule(REALclassDefinition *definition) {
  if (!definition || definition->methodCount == 0 || !definition->methods) return;
  const REALclassDefinition &e = *definition;
  char name[100];
  std::snprintf(name, sizeof name, "%s%s%s", LogText(e.name), LogText(gpartname), "ExtensionZKV");
  const size_t count = BuiltMethodCount(e);
  // Methods without any handler were logged by the checks; nothing to build.
  if (count == 0) return;
  rbclassutil::BuiltModule module(true);
  if (!module.AllocateDefinition() || !module.AllocateMethods(count)) return;
  if (!FillMethods(e, module.methods())) return;
  module.Register(name);
}

void MyREALRegisterClassExtension(REALclassDefinition *definition) {
  if (!definition) {
    LogMessageX("Error: A class extension registered is nil.");
    return;
  }
  REALclassDefinition &e = *definition;
  if (!gpartname) {
    LogMessageX("Error: gpartname is nil!? %s", LogText(e.name));
    return;
  }
  CheckExtensionHeader(e);
  CheckMethods(e.name, e.methods, e.methodCount);
  CheckProperties(e.name, e.properties, e.propertyCount);
  CheckConstants(e.name, e.constants, e.constantCount);
  CheckEvents(e.name, e.events, e.eventCount);
  CheckMethods(e.name, e.sharedMethods, e.sharedMethodCount);
  CheckProperties(e.name, e.sharedProperties, e.sharedPropertyCount);
  CheckDelegates(e.name, e.delegates, e.delegateCount);
  WarnAboutCounts(e);
  if (e.name && e.name[0] >= 'a' && e.name[0] <= 'z') {
    LogMessageX("Error: The class extension name %s does not start with capital letter.", e.name);
  }
  CheckTargetFlags(definition);
  FixFlags(definition);
  if (rbclassutil::RegistersDirectly(REALHostVersion())) {
    e.version = REALRecordVersion();
    REALRegisterClassExtension(definition);
    return;
  }
  BuildXojoModule(definition);
}
