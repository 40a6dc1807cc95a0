// Class extensions: a record that should hold a name and methods only. On
// hosts from 2013.0 up to below 3000.0 it becomes a module of "extends"
// methods instead of going to the host's class-extension service.
#include <cstdio>

#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_modulebuild.h"
#include "rbclassutil_rules.h"

using rbclassutil::CountRule;
using rbclassutil::LogCountFaults;
using rbclassutil::PairedListOk;

namespace {

// Neither a list nor a count.
bool Absent(const void *list, size_t count) { return count == 0 && list == nullptr; }

// What an extension must not have, or may have only with a warning.
void CheckExtensionHeader(const REALclassDefinition &e) {
  const char *name = LogText(e.name);
  if (e.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The class extension %s has the wrong kCurrentREALControlVersion: %d vs. %d", name, e.version,
                kCurrentREALControlVersion);
  }
  if (!e.name) LogMessageX("Error: A class extension without name.");
  if (e.superName) LogMessageX("Error: A class extension can't have super name: %s", e.superName);
  // Each ok value is worked out here, before LogCountFaults prints anything. Lists an extension
  // may have go through PairedListOk, the others through Absent, so a count of 0 beside a non-null
  // constants pointer is reported too, as "constants: 0".
  const CountRule rules[] = {
      {e.dataSize == 0, e.dataSize, "Error: The class extension %s has the dataSize value: %d"},
      {e.forSystemUse == 0, static_cast<size_t>(e.forSystemUse), "Error: The class extension %s has the wrong forSystemUse value: %d"},
      {PairedListOk(e.properties, e.propertyCount), e.propertyCount,
       "Error: The class extension %s has the wrong propertyCount value: %d"},
      {PairedListOk(e.methods, e.methodCount), e.methodCount,
       "Error: The class extension %s has the wrong methodCount value: %d"},
      {Absent(e.events, e.eventCount), e.eventCount, "Error: The class extension %s has events: %d"},
      {Absent(e.eventInstances, e.eventInstanceCount), e.eventInstanceCount,
       "Error: The class extension %s has event instances: %d"},
      {Absent(e.constants, e.constantCount), e.constantCount, "Error: The class extension %s has constants: %d"},
      {Absent(e.sharedProperties, e.sharedPropertyCount), e.sharedPropertyCount,
       "Error: The class extension %s has shared Properties: %d"},
      {Absent(e.sharedMethods, e.sharedMethodCount), e.sharedMethodCount,
       "Error: The class extension %s has shared Methods: %d"},
      {PairedListOk(e.attributes, e.attributeCount), e.attributeCount,
       "Error: The class extension %s has wrong attributes: %d"},
      {Absent(e.delegates, e.delegateCount), e.delegateCount, "Error: The class extension %s has delegates %d"},
      {Absent(e.enums, e.enumCount), e.enumCount, "Error: The class extension %s has enums: %d"},
  };
  LogCountFaults(e.name, rules);
}

// Members an extension may have but should not.
void WarnAboutCounts(const REALclassDefinition &e) {
  // Looks at counts alone, so it can repeat what the header check found: 3 constants give an Error
  // line there and a Warning line here, while 5 properties with a list pass there and are only
  // warned about here.
  const CountRule rules[] = {
      {e.propertyCount == 0, e.propertyCount, "Warning: The class extension %s has the propertyCount value: %d"},
      {e.constantCount == 0, e.constantCount, "Warning: The class extension %s has the constantCount value: %d"},
      {e.eventCount == 0, e.eventCount, "Warning: The class extension %s has the eventCount value: %d"},
      {e.sharedPropertyCount == 0, e.sharedPropertyCount,
       "Warning: The class extension %s has the sharedProperties value: %d"},
      {e.sharedMethodCount == 0, e.sharedMethodCount, "Warning: The class extension %s has the sharedMethods value: %d"},
  };
  LogCountFaults(e.name, rules);
}

// One built record per handler; the setter half first.
size_t BuiltMethodCount(const REALclassDefinition &e) {
  // The result sizes the array that FillMethods writes without a bounds test, so both must test
  // the same two handlers. Two methods with function only and one with function and setterFunction
  // give 4 records.
  size_t count = 0;
  for (size_t i = 0; i < e.methodCount; ++i) {
    if (e.methods[i].setterFunction) ++count;
    if (e.methods[i].function) ++count;
  }
  return count;
}

// Borrows the attribute list of the source but takes over declaration, a heap text that is
// released with the module's records if the build stops. setterFunction stays null in the result,
// because each handler gets a record of its own.
REALmethodDefinition BuiltMethod(const REALmethodDefinition &source, REALproc handler, char *declaration) {
  REALmethodDefinition built = {};
  built.function = handler;
  built.declaration = declaration;
  built.mFlags = source.mFlags | rbclassutil::kBuiltMethodScope;
  built.attributeCount = source.attributeCount;
  built.attributes = source.attributes;
  return built;
}

// Fills the built records; false when a declaration cannot be rewritten.
bool FillMethods(const REALclassDefinition &e, REALmethodDefinition *built) {
  // Runs apart from i, because one source method fills no, one or two records.
  size_t next = 0;
  for (size_t i = 0; i < e.methodCount; ++i) {
    const REALmethodDefinition &method = e.methods[i];
    if (method.setterFunction) {
      char *declaration = AddClassParameterAssign(method.declaration, e.name);
      // Declarations stored so far stay in built; the BuiltModule in BuildXojoModule owns them and
      // frees them.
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
  // Holds 99 characters and the terminator; snprintf cuts a longer name. Register makes its own
  // heap copy, so the buffer may end with this function.
  char name[100];
  std::snprintf(name, sizeof name, "%s%s%s", LogText(e.name), LogText(gpartname), "ExtensionZKV");
  const size_t count = BuiltMethodCount(e);
  // Methods without any handler were logged by the checks; nothing to build.
  if (count == 0) return;
  // true because FillMethods stores heap declarations. After an early return below, the destructor
  // frees them together with the record array and the definition.
  rbclassutil::BuiltModule module(true);
  if (!module.AllocateDefinition() || !module.AllocateMethods(count)) return;
  if (!FillMethods(e, module.methods())) return;
  module.Register(name);
}

void MyREALRegisterClassExtension(REALclassDefinition *definition) {
  // Only a null record or a start-up that has not run ends the call here. What the checks below
  // find is logged and does not stop the record.
  if (!rbclassutil::ReadyToRegister(definition, "Error: A class extension registered is nil.")) return;
  REALclassDefinition &e = *definition;
  CheckExtensionHeader(e);
  rbclassutil::CheckMemberLists(e);
  rbclassutil::CheckSharedMemberLists(e);
  CheckDelegates(e.name, e.delegates, e.delegateCount);
  WarnAboutCounts(e);
  // Only a to z is caught: "myExtension" is logged, while a name with a leading digit or
  // underscore passes, and so does an empty one, whose first character is the terminator.
  if (e.name && e.name[0] >= 'a' && e.name[0] <= 'z') {
    LogMessageX("Error: The class extension name %s does not start with capital letter.", e.name);
  }
  CheckTargetFlags(definition);
  // Has to follow CheckTargetFlags, which looks at the flags as declared, and to precede
  // BuildXojoModule, because BuiltMethod copies mFlags from these records.
  FixFlags(definition);
  if (rbclassutil::RegistersDirectly(REALHostVersion())) {
    // Stamped on this path only. On the other one the host gets the built module, which Register
    // stamps itself, and never this record.
    e.version = REALRecordVersion();
    REALRegisterClassExtension(definition);
    return;
  }
  BuildXojoModule(definition);
}
