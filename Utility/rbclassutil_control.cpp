// Desktop controls: check, log, adapt the event list, stamp, register.
#include <cstring>

#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

using rbclassutil::PairedListOk;

namespace {

// Controls with this bit were written for the old event set: the first five
// events are gone and three others have new names.
constexpr uint32_t kAdaptEvents = 0x1000;
// Events are dropped by position, not by name, so a control with the flag must list the five old
// events first.
constexpr size_t kDroppedEvents = 5;

struct EventRename {
  const char *from;
  const char *to;
};
// Matched with strcmp, so the spelling must agree exactly, including case.
constexpr EventRename kEventRenames[] = {
    {"EnableMenuItems", "MenuBarSelected"},
    {"GotFocus", "FocusReceived"},
    {"LostFocus", "FocusLost"},
};

// Only logs: a control with faults here is still registered.
void CheckControlHeader(const REALcontrol &c) {
  const char *name = LogText(c.name);
  if (c.version != kCurrentREALControlVersion) {
    LogMessageX("Error: The control %s has the wrong kCurrentREALControlVersion: %d vs. %d", name, c.version,
                kCurrentREALControlVersion);
  }
  if (c.dataSize == 0) LogMessageX("Error: The control %s has the dataSize being zero!", name);
  if (!c.name) LogMessageX("Error: A control without name.");
  if (c.defaultWidth == 0) {
    LogMessageX("Error: The control %s has the wrong defaultWidth value: %d", name, c.defaultWidth);
  }
  if (c.defaultHeight == 0) {
    LogMessageX("Error: The control %s has the wrong defaultHeight value: %d", name, c.defaultHeight);
  }
  if (c.forSystemUse != 0) {
    LogMessageX("Error: The control %s has the wrong forSystemUse value: %d", name, static_cast<int>(c.forSystemUse));
  }
  // Each row holds the verdict, the count to print and the line for it. Event instances must be
  // absent altogether, unlike the other lists, and constants pass a limit of their own, 4000.
  const rbclassutil::CountRule rules[] = {
      {PairedListOk(c.properties, c.propertyCount), c.propertyCount,
       "Error: The control %s has the wrong propertyCount value: %d"},
      {PairedListOk(c.methods, c.methodCount), c.methodCount, "Error: The control %s has the wrong methodCount value: %d"},
      {PairedListOk(c.events, c.eventCount), c.eventCount, "Error: The control %s has the wrong eventCount value: %d"},
      {c.eventInstanceCount == 0 && !c.eventInstances, c.eventInstanceCount,
       "Error: The control %s has the wrong eventInstanceCount value: %d"},
      {PairedListOk(c.constants, c.constantCount, 4000), c.constantCount,
       "Error: The control %s has the wrong constantCount value: %d"},
      {PairedListOk(c.sharedMethods, c.sharedMethodCount), c.sharedMethodCount,
       "Error: The control %s has the wrong sharedMethodCount value: %d"},
      {PairedListOk(c.sharedProperties, c.sharedPropertyCount), c.sharedPropertyCount,
       "Error: The control %s has the wrong sharedPropertyCount value: %d"},
      {PairedListOk(c.attributes, c.attributeCount), c.attributeCount,
       "Error: The control %s has the wrong attributeCount value: %d"},
      {PairedListOk(c.delegates, c.delegateCount), c.delegateCount,
       "Error: The control %s has the wrong delegateCount value: %d"},
      {PairedListOk(c.enums, c.enumCount), c.enumCount, "Error: The control %s has the wrong enumCount value: %d"},
  };
  rbclassutil::LogCountFaults(c.name, rules);
}

void AdaptEvents(REALcontrol &c) {
  // A list too short to lose five events is left as it is.
  if (!c.events || c.eventCount < kDroppedEvents) return;
  // Moves the start of the list instead of the entries: of 8 events, the one at index 5 becomes
  // index 0 and 3 remain. The record itself changes, so this must run once per record; a second
  // pass would drop five more.
  c.events += kDroppedEvents;
  c.eventCount -= kDroppedEvents;
  for (size_t i = 0; i < c.eventCount; ++i) {
    // The new name is written into the caller's own event list, so that memory must be writable.
    REALevent &event = c.events[i];
    if (!event.declaration) continue;
    for (const EventRename &rename : kEventRenames) {
      if (std::strcmp(event.declaration, rename.from) == 0) {
        // Points to a string literal, which lives as long as the program, so nothing has to be
        // freed.
        event.declaration = rename.to;
        break;
      }
    }
  }
}

}  // namespace

// The checks come first so that they see the record as it was declared; the changes follow, and
// the host gets the record last.
void MyREALRegisterControl(REALcontrol *definition) {
  if (!rbclassutil::ReadyToRegister(definition, "Error: A control registered is nil.")) return;
  REALcontrol &c = *definition;
  CheckControlHeader(c);
  rbclassutil::CheckMemberLists(c);
  rbclassutil::CheckSharedMemberLists(c);
  CheckDelegates(c.name, c.delegates, c.delegateCount);
  // Uses the declared data size, before the rounding below changes it.
  rbclassutil::CheckInstanceOffsets(c.name, c.properties, c.propertyCount, c.dataSize);
  CheckTargetFlags(definition);
  c.dataSize = rbclassutil::RoundedDataSize(c.dataSize);
  // Runs after the event checks, so these also cover the five events dropped here.
  if (c.flags & kAdaptEvents) AdaptEvents(c);
  // Stamped only now because CheckControlHeader compares the version the control was declared
  // with.
  c.version = REALRecordVersion();
  REALRegisterControl(definition);
}
