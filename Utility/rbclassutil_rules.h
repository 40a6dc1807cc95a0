// Small rules shared by the checks and wrappers of the registration layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "REALaccessors.h"
#include "REALhostVersions.h"
#include "rb_plugin.h"
#include "rbclassutil.h"

namespace rbclassutil {

// The flags field of each record kind: the host's records spell it two ways.
inline uint32_t &FlagsOf(REALmethodDefinition &r) { return r.mFlags; }
inline uint32_t FlagsOf(const REALmethodDefinition &r) { return r.mFlags; }
inline uint32_t &FlagsOf(REALproperty &r) { return r.flags; }
inline uint32_t FlagsOf(const REALproperty &r) { return r.flags; }
inline uint32_t &FlagsOf(REALenum &r) { return r.mFlags; }
inline uint32_t &FlagsOf(REALdelegate &r) { return r.mFlags; }
inline uint32_t &FlagsOf(REALconstant &r) { return r.mFlags; }
inline uint32_t &FlagsOf(REALstructure &r) { return r.mFlags; }


// Largest list a check examines.
constexpr size_t kMaxListCount = 10000;
// Largest attribute, enum or member list of a record.
constexpr size_t kMaxPairedCount = 1000;

// Count 0 goes with no list; any other count is at most limit and has a list.
inline bool PairedListOk(const void *list, size_t count, size_t limit = kMaxPairedCount) {
  if (count == 0) return list == nullptr;
  return count <= limit && list != nullptr;
}

// A count as messages print it: a 32-bit signed number.
inline int Printed(size_t count) { return static_cast<int>(count); }

// The group of target bits of a flags word.
constexpr uint32_t kTargetGroupMask =
    REALTargetAll | REALTargetConsole | REALTargetWeb | REALTargetDesktop | REALTargetIOS;  // 0x70C
inline uint32_t TargetGroup(uint32_t flags) { return flags & kTargetGroupMask; }

// The scope field of a flags word.
constexpr uint32_t kScopeMask = REALScopeGlobal | REALScopePublic | REALScopeProtected | REALScopePrivate;
// Scope bit of every method the layer copies into a module it builds.
constexpr uint32_t kBuiltMethodScope = REALScopeGlobal;

// Instance data sizes are kept in whole 16-byte steps.
inline size_t RoundedDataSize(size_t dataSize) {
  const size_t rest = dataSize % 16;
  return rest == 0 ? dataSize : dataSize + (16 - rest);
}

// True on hosts that take class extensions and global methods directly;
// the others get modules built at run time.
inline bool RegistersDirectly(double hostVersion) { return hostVersion >= kHostDirectRegistration || hostVersion < kHostModuleBuilding; }

// ASCII comparison without regard to case, independent of the locale.
inline bool EqualsIgnoringCase(const char *a, const char *b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// A standard-accessor property's offset lies outside dataSize bytes when it
// is negative or leaves fewer than 4 bytes.
inline bool OffsetTooBig(int32_t offset, size_t dataSize) {
  return offset < 0 || static_cast<uint64_t>(offset) + 3 >= dataSize;
}

// A property read or written by the host at its parameter offset.
inline bool UsesStandardAccessor(const REALproperty &property) {
  return IsStandardAccessor(property.getter) || IsStandardAccessor(property.setter);
}

// "Offset for variable too big" for every standard-accessor property whose
// offset leaves the instance data; a null list is skipped.
void CheckInstanceOffsets(const char *owner, const REALproperty *list, size_t count, size_t dataSize);

// Registration needs the part name that start-up sets; false, with the
// line "Error: gpartname is nil!? <recordName>", before start-up.
bool StartedUp(const char *recordName);

// False, with the line nilMessage, for a null record.
bool RecordGiven(const void *record, const char *nilMessage);

// A record given after start-up; otherwise the one line that says why not.
template <typename Record>
bool ReadyToRegister(const Record *definition, const char *nilMessage) {
  return RecordGiven(definition, nilMessage) && StartedUp(definition->name);
}

// One count rule of a record header: when ok is false, message ("%s" the
// owner's name, "%d" the count) is logged.
struct CountRule {
  bool ok;
  size_t count;
  const char *message;
};

// One line for each broken rule, in the order given.
void LogCountFaults(const char *owner, std::span<const CountRule> rules);

// The method, property, constant and event lists of a class-like record.
template <typename Record>
void CheckMemberLists(const Record &r) {
  CheckMethods(r.name, r.methods, r.methodCount);
  CheckProperties(r.name, r.properties, r.propertyCount);
  CheckConstants(r.name, r.constants, r.constantCount);
  CheckEvents(r.name, r.events, r.eventCount);
}

// The shared method and shared property lists of a class-like record.
template <typename Record>
void CheckSharedMemberLists(const Record &r) {
  CheckMethods(r.name, r.sharedMethods, r.sharedMethodCount);
  CheckProperties(r.name, r.sharedProperties, r.sharedPropertyCount);
}

}  // namespace rbclassutil
