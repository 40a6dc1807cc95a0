// The registration layer: every definition record passes these wrappers,
// which check it, log each fault as one line, adapt its flags to the host
// version, stamp the record version and only then hand it to the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rb_plugin.h"
#include "rbclassutil_start.h"

// --- List checks: read only, one log line per fault ---

// Attributes of member `memberName` of `className`.
void CheckAttributes(const char *className, const char *memberName, const REALattribute *list, size_t count);
void CheckConstants(const char *className, const REALconstant *list, size_t count);
void CheckMethods(const char *className, const REALmethodDefinition *list, size_t count);
void CheckDelegates(const char *className, const REALdelegate *list, size_t count);
void CheckEvents(const char *className, const REALevent *list, size_t count);
void CheckProperties(const char *className, const REALproperty *list, size_t count);

// --- Target and console-safety checks: read only ---

// Console-safe members of a console-unsafe class; instance offsets.
void CheckTargetFlags(const REALclassDefinition *definition);
// Console-safe members of a console-unsafe module.
void CheckTargetFlags(const REALmoduleDefinition *definition);
// Members of a desktop control not targeting the desktop alone.
void CheckTargetFlags(const REALcontrol *definition);
// Members of a mobile control not targeting iOS alone.
void CheckTargetFlags(const REALmobileControl *definition);

// --- Flag rewriting for the host version ---

// The class name is only for the caller's records; the rewriting ignores it.
void FixFlags(REALmethodDefinition *method, const char *className);
void FixFlags(REALmethodDefinition *methods, int64_t count, const char *className);
// Global methods: the class name "global".
void FixFlags(REALmethodDefinition *methods, int64_t count);
void FixFlags(REALproperty *properties, int64_t count, const char *className);
// Class flags, methods, shared methods, properties, shared properties.
void FixFlags(REALclassDefinition *definition);
// Methods and properties (not the module's own flags).
void FixFlags(REALmoduleDefinition *definition);

// Sets scope 0x40 (protected) on every entry whose scope field is empty.
void MarkProtected(REALproperty *properties, size_t count);
void MarkProtected(REALmethodDefinition *methods, size_t count);
void MarkProtected(REALenum *enums, size_t count);
// Methods, properties and enums of the module; null does nothing.
void MarkProtected(REALmoduleDefinition *definition);

// --- Wrappers of the host's registration services ---

void MyREALRegisterClass(REALclassDefinition *definition);
void MyREALRegisterModule(REALmoduleDefinition *definition);
// One global method; a method record carries no version.
void MyREALRegisterMethod(REALmethodDefinition *method);
void MyREALRegisterInterface(REALinterfaceDefinition *definition);
// Global methods: one by one on old and very new hosts, otherwise as the
// module "<part>GlobalsZKV".
void MyREALRegisterMethodArray(REALmethodDefinition *methods, uint64_t count);

// A class extension: directly on old and very new hosts, otherwise as the
// module "<extension><part>ExtensionZKV".
void MyREALRegisterClassExtension(REALclassDefinition *definition);
// Registers the extension's methods as a module of "extends" methods.
void BuildXojoModule(REALclassDefinition *definition);
// "Name(args) as T" becomes "Name(extends ref as Class, args) as T"; a new
// heap text (release with free), or null.
char *AddClassParameter(const char *declaration, const char *className);
// The setter form: "Name(extends ref as Class, assigns value as T)"; a new
// heap text (release with free), or null.
char *AddClassParameterAssign(const char *declaration, const char *className);

// A desktop control; bit 0x1000 trims and renames its events.
void MyREALRegisterControl(REALcontrol *definition);
// Database plug-ins: a faulty record is refused.
void MyREALRegisterDBCursor(REALdbCursorDefinition *definition);
void MyREALRegisterDBEngine(REALdbEngineDefinition *definition);

// The hidden shared property "Debugging" that every built module carries.
REALproperty *DebuggingProperty();
