// Wrappers for classes, modules, single global methods and interfaces:
// check, log, adapt, stamp, then register. Faults never stop a record; only
// a start-up that has not run does.
#include <cstdint>
#include <cstring>

#include "REALhostVersions.h"
#include "REALrecordLayouts.h"
#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

using rbclassutil::CountRule;
using rbclassutil::LogCountFaults;
using rbclassutil::PairedListOk;
using rbclassutil::Printed;
using rbclassutil::ReadyToRegister;
using rbclassutil::RecordGiven;

namespace {

// Logs header faults and changes nothing. It has to see the record before MyREALRegisterClass
// rewrites version, flags and data size, or its lines would report the adapted values.
void CheckClassHeader(const REALclassDefinition &c) {
  if (c.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The class %s has the wrong kCurrentREALControlVersion: %d vs. %d", LogText(c.name), c.version,
                kCurrentREALControlVersion);
  }
  if (!c.name) LogMessageX("Error: A class without name.");
  if (c.forSystemUse != 0) {
    LogMessageX("Error: The class %s has the wrong forSystemUse value: %d", LogText(c.name), Printed(c.forSystemUse));
  }
  // Constants may number up to 4000, the other lists up to 1000: 1500 constants pass, 1500 methods
  // are logged. A count of 0 beside a non-null list breaks a rule as well.
  const CountRule rules[] = {
      {PairedListOk(c.properties, c.propertyCount), c.propertyCount,
       "Error: The class %s has the wrong propertyCount value: %d"},
      {PairedListOk(c.methods, c.methodCount), c.methodCount, "Error: The class %s has the wrong methodCount value: %d"},
      {PairedListOk(c.events, c.eventCount), c.eventCount, "Error: The class %s has the wrong eventCount value: %d"},
      {PairedListOk(c.eventInstances, c.eventInstanceCount), c.eventInstanceCount,
       "Error: The class %s has the wrong eventInstanceCount value: %d"},
      {PairedListOk(c.constants, c.constantCount, 4000), c.constantCount,
       "Error: The class %s has the wrong constantCount value: %d"},
      {PairedListOk(c.sharedProperties, c.sharedPropertyCount), c.sharedPropertyCount,
       "Error: The class %s has the wrong sharedPropertyCounttionCount value: %d"},
      {PairedListOk(c.sharedMethods, c.sharedMethodCount), c.sharedMethodCount,
       "Error: The class %s has the wrong sharedMethodCount value: %d"},
      {PairedListOk(c.attributes, c.attributeCount), c.attributeCount,
       "Error: The class %s has the wrong attributeCount value: %d"},
      {PairedListOk(c.delegates, c.delegateCount), c.delegateCount,
       "Error: The class %s has the wrong delegateCount value: %d"},
      {PairedListOk(c.enums, c.enumCount), c.enumCount, "Error: The class %s has the wrong enumCount value: %d"},
  };
  LogCountFaults(c.name, rules);
  // The text may stand anywhere in the super name, and a size of 0 keeps the line away.
  if (c.superName && c.dataSize != 0 && std::strstr(c.superName, "ZKV")) {
    LogMessageX("Warning: The subclass %s of %s has data size: %d", LogText(c.name), c.superName, Printed(c.dataSize));
  }
  // Compares the whole flags word, so a single further bit beside REALTargetIOS keeps the warning
  // away.
  if (REALHostVersion() < kHostDesktopGroup && c.mFlags == REALTargetIOS) {
    LogMessageX("Warning: iOS only class registered for old Xojo: %s", LogText(c.name));
  }
}

void CheckModuleHeader(const REALmoduleDefinition &m) {
  // Two versions are accepted: a record may carry kCurrentREALControlVersion, while a module built
  // at run time arrives already stamped with REALRecordVersion() by BuiltModule::Register.
  if (m.version != kCurrentREALControlVersion && m.version != static_cast<uint32_t>(REALRecordVersion())) {
    LogMessageX("Error: The module %s has the wrong kCurrentREALControlVersion: %d vs. %d", LogText(m.name), m.version,
                kCurrentREALControlVersion);
  }
  if (!m.name) LogMessageX("Error: A module without name.");
  // All six lists share the default limit: 1000 entries with a list pass, 1001 are logged.
  const CountRule rules[] = {
      {PairedListOk(m.properties, m.propertyCount), m.propertyCount,
       "Error: The module %s has the wrong propertyCount value: %d"},
      {PairedListOk(m.methods, m.methodCount), m.methodCount, "Error: The module %s has the wrong methodCount value: %d"},
      {PairedListOk(m.structures, m.structureCount), m.structureCount,
       "Error: The module %s has the wrong structureCount value: %d"},
      {PairedListOk(m.enums, m.enumCount), m.enumCount, "Error: The module %s has the wrong enumCount value: %d"},
      {PairedListOk(m.attributes, m.attributeCount), m.attributeCount,
       "Error: The module %s has the wrong attributeCount value: %d"},
      {PairedListOk(m.delegates, m.delegateCount), m.delegateCount,
       "Error: The module %s has the wrong delegateCount value: %d"},
  };
  LogCountFaults(m.name, rules);
}

}  // namespace

void MyREALRegisterClass(REALclassDefinition *definition) {
  // The null test runs before the name is read for the start-up test. Past this line nothing keeps
  // the class from the host.
  if (!ReadyToRegister(definition, "Error: A class registered is nil.")) return;
  REALclassDefinition &c = *definition;
  CheckClassHeader(c);
  CheckAttributes("", c.name, c.attributes, c.attributeCount);
  rbclassutil::CheckMemberLists(c);
  CheckDelegates(c.name, c.delegates, c.delegateCount);
  rbclassutil::CheckSharedMemberLists(c);
  // Looks at the flags as declared. After FixFlags it would judge flags already adapted to this
  // host.
  CheckTargetFlags(definition);
  FixFlags(definition);
  // Rounded up to a multiple of 16: 20 leaves a rest of 4 and becomes 32, while 0 and 32 stay.
  c.dataSize = rbclassutil::RoundedDataSize(c.dataSize);
  // Set after the checks, because CheckClassHeader compares the version the record came with.
  c.version = REALRecordVersion();
  REALRegisterClass(definition);
}

// Serves callers' modules and, through BuiltModule::Register, the ones built at run time. The
// record is changed in place and handed to the host by pointer.
void MyREALRegisterModule(REALmoduleDefinition *definition) {
  if (!ReadyToRegister(definition, "Error: A module registered is nil.")) return;
  REALmoduleDefinition &m = *definition;
  CheckModuleHeader(m);
  CheckMethods(m.name, m.methods, m.methodCount);
  CheckProperties(m.name, m.properties, m.propertyCount);
  CheckConstants(m.name, m.constants, m.constantCount);
  CheckDelegates(m.name, m.delegates, m.delegateCount);
  CheckTargetFlags(definition);
  // A built module lists the one static Debugging record as its property, so this pass and the
  // next work on that shared record again for each module built.
  MarkProtected(definition);
  FixFlags(definition);
  // Only an empty word takes the default; any other value stays, and built modules already come
  // with 4.
  if (m.flags == 0) m.flags = 4;
  m.version = REALRecordVersion();
  REALRegisterModule(definition);
}

// Tests for null but not for start-up, and leaves the flags alone: MyREALRegisterMethodArray runs
// FixFlags before it calls this, while a direct caller's flags reach the host as given.
void MyREALRegisterMethod(REALmethodDefinition *method) {
  if (!RecordGiven(method, "Error: A method registered is nil.")) return;
  if (!method->declaration) LogMessageX("Error: A method without declaration.");
  // Only function is looked at, so a record with nothing but a setterFunction is logged too. It is
  // still registered, like one without a declaration.
  if (!method->function) LogMessageX("Error: The method %s has no function.", LogText(method->declaration));
  if (!PairedListOk(method->attributes, method->attributeCount)) {
    LogMessageX("Error: The method %s has the wrong attributeCount value: %d", LogText(method->declaration),
                Printed(method->attributeCount));
  }
  CheckAttributes("", method->declaration, method->attributes, method->attributeCount);
  REALRegisterMethod(method);
}

// Checks the header, two counts and the attributes. The methods are not examined one by one, and
// no flags are rewritten.
void MyREALRegisterInterface(REALinterfaceDefinition *definition) {
  if (!ReadyToRegister(definition, "Error: A interface registered is nil.")) return;
  REALinterfaceDefinition &i = *definition;
  if (i.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The interface %s has the wrong kCurrentREALControlVersion: %d vs. %d", LogText(i.name),
                i.version, kCurrentREALControlVersion);
  }
  if (!i.name) LogMessageX("Error: A interface without name.");
  const CountRule rules[] = {
      {PairedListOk(i.methods, i.methodCount), i.methodCount,
       "Error: The interface %s has the wrong methodCount value: %d"},
      {PairedListOk(i.attributes, i.attributeCount), i.attributeCount,
       "Error: The interface %s has the wrong attributeCount value: %d"},
  };
  LogCountFaults(i.name, rules);
  CheckAttributes("", i.name, i.attributes, i.attributeCount);
  // Overwrites the version compared above, so the host gets the number meant for it even after a
  // mismatch was logged.
  i.version = REALRecordVersion();
  REALRegisterInterface(definition);
}
