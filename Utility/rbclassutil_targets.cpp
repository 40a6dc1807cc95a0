// Target and console-safety checks: members whose target bits disagree with
// their owner, and standard-accessor offsets outside the instance data.
// They run before any flag is rewritten, so they see the record as written.
#include <cstdint>
#include <cstring>

#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

using rbclassutil::TargetGroup;

namespace {

// Member texts of one owner kind, in the order methods, shared methods,
// properties, shared properties.
struct TargetMessages {
  const char *method;
  const char *sharedMethod;
  const char *property;
  const char *sharedProperty;
};

// Which members are reported.
enum class Want { ConsoleSafe, DesktopOnly, IOSOnly };

// For ConsoleSafe a member is reported when its target group equals REALconsoleSafe; the other two
// invert the test and report a member whose group is anything but the one expected target.
bool Reported(uint32_t flags, Want want) {
  switch (want) {
    case Want::ConsoleSafe:
      return TargetGroup(flags) == REALconsoleSafe;
    case Want::DesktopOnly:
      return TargetGroup(flags) != REALTargetDesktop;
    case Want::IOSOnly:
      return TargetGroup(flags) != REALTargetIOS;
  }
  return false;
}

// Anything but the console-safe bit makes an owner console-unsafe.
bool ConsoleUnsafe(uint32_t ownerFlags) { return (ownerFlags & ~REALconsoleSafe) != 0; }

// The null test must come first, as strcmp may not be given a null pointer. The match is exact, so
// "debugging" in small letters is not spared.
bool IsDebuggingProperty(const REALproperty &property) {
  return property.name && std::strcmp(property.name, "Debugging") == 0;
}

// A null list ends the call whatever the count says, so callers need no special case for an owner
// without methods.
void ReportMethods(const char *text, const char *owner, const REALmethodDefinition *list, size_t count, Want want) {
  if (!list) return;
  for (size_t i = 0; i < count; ++i) {
    if (Reported(list[i].mFlags, want)) LogMessage(text, owner, list[i].declaration);
  }
}

void ReportProperties(const char *text, const char *owner, const REALproperty *list, size_t count, Want want,
                      bool spareDebugging) {
  if (!list) return;
  for (size_t i = 0; i < count; ++i) {
    if (spareDebugging && IsDebuggingProperty(list[i])) continue;
    if (Reported(list[i].flags, want)) LogMessage(text, owner, list[i].name);
  }
}

// The four member lists shared by classes and controls.
struct MemberLists {
  // The name and the lists are borrowed from the definition, not copied, so a MemberLists must not
  // outlive the record it was made from.
  const char *owner;
  const REALmethodDefinition *methods;
  size_t methodCount;
  const REALmethodDefinition *sharedMethods;
  size_t sharedMethodCount;
  const REALproperty *properties;
  size_t propertyCount;
  const REALproperty *sharedProperties;
  size_t sharedPropertyCount;
};

// The exemption for "Debugging" reaches shared properties alone: instance properties pass false,
// so one of that name is still checked when spareDebugging is true.
void ReportMembers(const MemberLists &lists, const TargetMessages &texts, Want want, bool spareDebugging) {
  ReportMethods(texts.method, lists.owner, lists.methods, lists.methodCount, want);
  ReportMethods(texts.sharedMethod, lists.owner, lists.sharedMethods, lists.sharedMethodCount, want);
  ReportProperties(texts.property, lists.owner, lists.properties, lists.propertyCount, want, false);
  ReportProperties(texts.sharedProperty, lists.owner, lists.sharedProperties, lists.sharedPropertyCount, want,
                   spareDebugging);
}

// Desktop and mobile controls share one layout.
template <typename Control>
MemberLists ListsOf(const Control &control) {
  // Filled by position, in the field order of MemberLists. Methods and shared methods have the
  // same types, as do both property lists, so swapping such a pair would compile and log the wrong
  // text.
  return {control.name,          control.methods,          control.methodCount,
          control.sharedMethods, control.sharedMethodCount, control.properties,
          control.propertyCount, control.sharedProperties,  control.sharedPropertyCount};
}

// The four texts must keep the field order of TargetMessages: all are plain strings, so the
// compiler would not notice a swapped pair.
constexpr TargetMessages kClassTexts = {
    "Console-safe method in console-unsafe class: ", "Console-safe shared method in console-unsafe class: ",
    "Console-safe property in console-unsafe class: ", "Console-safe shared property in console-unsafe class: "};
constexpr TargetMessages kDesktopTexts = {
    "Method in control missing REALTargetDesktop: ", "Shared method in control missing REALTargetDesktop: ",
    "Property in control missing REALTargetDesktop: ", "Shared property in control missing REALTargetDesktop: "};
constexpr TargetMessages kMobileTexts = {
    "Method in control missing REALTargetIOS: ", "Shared method in control missing REALTargetIOS: ",
    "Property in control missing REALTargetIOS: ", "Shared property in control missing REALTargetIOS: "};

}  // namespace

namespace rbclassutil {

void CheckInstanceOffsets(const char *owner, const REALproperty *list, size_t count, size_t dataSize) {
  if (!list) return;
  for (size_t i = 0; i < count; ++i) {
    const REALproperty &property = list[i];
    // Only properties with a standard accessor have param taken as an offset; the rest are skipped
    // before the cast.
    if (!rbclassutil::UsesStandardAccessor(property)) continue;
    const int32_t offset = static_cast<int32_t>(property.param);
    if (rbclassutil::OffsetTooBig(offset, dataSize)) {
      LogMessageX("Error: Offset for variable too big: %s.%s %d %d", LogText(owner), LogText(property.name), offset,
                  rbclassutil::Printed(dataSize));
    }
  }
}

}  // namespace rbclassutil

void CheckTargetFlags(const REALclassDefinition *definition) {
  if (!definition) return;
  const REALclassDefinition &c = *definition;
  // Flags of 0 or exactly REALconsoleSafe leave nothing after the mask, so the member check is
  // skipped; one further bit, even beside REALconsoleSafe, turns it on.
  if (ConsoleUnsafe(c.mFlags)) {
    const MemberLists lists = {c.name,          c.methods,          c.methodCount,
                               c.sharedMethods, c.sharedMethodCount, c.properties,
                               c.propertyCount, c.sharedProperties,  c.sharedPropertyCount};
    ReportMembers(lists, kClassTexts, Want::ConsoleSafe, true);
  }
  // Stands outside the condition, so offsets are checked for console-safe classes too.
  rbclassutil::CheckInstanceOffsets(c.name, c.properties, c.propertyCount, c.dataSize);
}

void CheckTargetFlags(const REALmoduleDefinition *definition) {
  if (!definition || !ConsoleUnsafe(definition->flags)) return;
  const REALmoduleDefinition &m = *definition;
  ReportMethods("Console-safe method in console-unsafe module: ", m.name, m.methods, m.methodCount,
                Want::ConsoleSafe);
  ReportProperties("Console-safe property in console-unsafe module: ", m.name, m.properties, m.propertyCount,
                   Want::ConsoleSafe, false);
}

void CheckTargetFlags(const REALcontrol *definition) {
  if (!definition) return;
  // The control's own flags play no part: each listed member needs REALTargetDesktop as its target
  // group or it is logged, shared "Debugging" excepted.
  ReportMembers(ListsOf(*definition), kDesktopTexts, Want::DesktopOnly, true);
}

void CheckTargetFlags(const REALmobileControl *definition) {
  if (!definition) return;
  // Passes false, unlike classes and desktop controls, so a shared "Debugging" property without
  // REALTargetIOS is logged as well.
  ReportMembers(ListsOf(*definition), kMobileTexts, Want::IOSOnly, false);
}
