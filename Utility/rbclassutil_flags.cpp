// Flag rewriting for the host version, and the protected default scope.
#include <cstdint>

#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

namespace {

// The bits that tell the desktop target group from a wider one.
constexpr uint32_t kDesktopGroupTest = REALTargetDesktopGroup | REALTargetIOS;
// Marks a definition to be made console-safe where the host knows that.
constexpr uint32_t kConsoleSafeMarker = 0x40000;

// Older hosts do not know the desktop target group or the marker bit; both
// become console-safe where the host understands that.
uint32_t FixedFlags(uint32_t flags, double hostVersion) {
  // Both groups are masked together, so flags that also carry an iOS bit outside the desktop group
  // stay as they are; only the plain desktop group is rewritten.
  if (hostVersion < kHostDesktopGroup && (flags & kDesktopGroupTest) == REALTargetDesktopGroup) {
    flags = (flags & ~REALTargetDesktopGroup) | REALconsoleSafe;
  }
  if (flags & kConsoleSafeMarker) {
    // The marker is removed for every host version. A word of 0x40000 ends as REALconsoleSafe from
    // kHostConsoleSafeMark on, and as 0 below it.
    flags &= ~kConsoleSafeMarker;
    if (hostVersion >= kHostConsoleSafeMark) flags |= REALconsoleSafe;
  }
  return flags;
}

template <typename Record>
void FixList(Record *list, int64_t count) {
  // A size_t count above INT64_MAX turns negative in SignedCount and is skipped here like an empty
  // list. Other records are changed in place, in the caller's memory.
  if (!list || count <= 0) return;
  const double hostVersion = REALHostVersion();
  for (int64_t i = 0; i < count; ++i) rbclassutil::FlagsOf(list[i]) = FixedFlags(rbclassutil::FlagsOf(list[i]), hostVersion);
}

int64_t SignedCount(size_t count) { return static_cast<int64_t>(count); }

template <typename Record>
void ProtectList(Record *list, size_t count, const char *nilMessage) {
  if (count == 0) return;
  if (!list) {
    // Logged and skipped, so the module overload still goes on to its next list.
    LogMessage(nilMessage);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    // Flags of 0 become 0x40. A record that already has a scope bit, such as a method of a built
    // module with kBuiltMethodScope, is left alone.
    if ((rbclassutil::FlagsOf(list[i]) & rbclassutil::kScopeMask) == 0) rbclassutil::FlagsOf(list[i]) |= 0x40;
  }
}

}  // namespace

void FixFlags(REALmethodDefinition *method, const char * /*className*/) {
  if (method) method->mFlags = FixedFlags(method->mFlags, REALHostVersion());
}

void FixFlags(REALmethodDefinition *methods, int64_t count, const char * /*className*/) { FixList(methods, count); }

void FixFlags(REALmethodDefinition *methods, int64_t count) { FixFlags(methods, count, "global"); }

void FixFlags(REALproperty *properties, int64_t count, const char * /*className*/) { FixList(properties, count); }

// Rewrites the class's own flags and those of its methods and properties, shared ones included;
// constants, events, enums and delegates keep theirs.
void FixFlags(REALclassDefinition *definition) {
  if (!definition) return;
  REALclassDefinition &c = *definition;
  c.mFlags = FixedFlags(c.mFlags, REALHostVersion());
  FixFlags(c.methods, SignedCount(c.methodCount), c.name);
  FixFlags(c.sharedMethods, SignedCount(c.sharedMethodCount), c.name);
  FixFlags(c.properties, SignedCount(c.propertyCount), c.name);
  FixFlags(c.sharedProperties, SignedCount(c.sharedPropertyCount), c.name);
}

// Rewrites the two member lists only; the module's own flags word is left to MyREALRegisterModule.
void FixFlags(REALmoduleDefinition *definition) {
  if (!definition) return;
  FixFlags(definition->methods, SignedCount(definition->methodCount), definition->name);
  FixFlags(definition->properties, SignedCount(definition->propertyCount), definition->name);
}

void MarkProtected(REALproperty *properties, size_t count) {
  ProtectList(properties, count, "Error: property array is nil while count is not zero!");
}

void MarkProtected(REALmethodDefinition *methods, size_t count) {
  ProtectList(methods, count, "Error: method array is nil while count is not zero!");
}

void MarkProtected(REALenum *enums, size_t count) {
  ProtectList(enums, count, "Error: enum array is nil while count is not zero!");
}

// Methods, properties and enums get the default scope; the other lists of a module keep their
// flags.
void MarkProtected(REALmoduleDefinition *definition) {
  if (!definition) return;
  MarkProtected(definition->methods, definition->methodCount);
  MarkProtected(definition->properties, definition->propertyCount);
  MarkProtected(definition->enums, definition->enumCount);
}
