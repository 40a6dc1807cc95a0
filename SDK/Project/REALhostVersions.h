// The host versions at which the host's side of the contract changes, written
// once: the library's gates, the record version each host version reads, and
// plugin-host's list of versions to run at (each gate and the version just
// below it) all come from this list, so a gate is added in one line. Also
// the start-up values the gates are read against, and the record version
// that introduced each versioned field. The library's own names: they
// compile on top of the project's REALplugin.h and on the SDK's.
#pragma once

#include <cstdint>

#include "REALplugin.h"

// X(Name, version, record): hosts from version on have what Name says. A
// record above 0 is the record version hosts from there read. Versions are
// written as the host writes them: plugin-host also runs the version one
// step of the last written decimal below (at least 0.01), 2010.028 below
// 2010.029, 2011.99 below 2012.0. Several names may share a version.
#define ZKV_HOST_VERSION_GATES(X)                                                                        \
  /* Definitions marked console-safe become console-safe (older hosts ignore the mark). */               \
  X(kHostConsoleSafeMark, 2010.029, 0)                                                                   \
  /* REALBuildStringWithEncoding; UTF-16 is built by the host. */                                        \
  X(kHostEncodedStringBuild, 2012.0, 10)                                                                 \
  /* Class extensions and global functions are registered as modules the library builds. */              \
  X(kHostModuleBuilding, 2013.0, 11)                                                                     \
  /* UTF-32 is built by the host; FolderItem has NativePath and path mode 3. */                          \
  X(kHostUTF32StringBuild, 2013.0, 0)                                                                    \
  X(kHostNativePath, 2013.0, 0)                                                                          \
  X(kHostRecordVersion12, 2013.03, 12)                                                                   \
  X(kHostRecordVersion13, 2013.04, 13)                                                                   \
  /* FolderItem lacks AbsolutePath (up to 3000.0): the library registers it in NativePath's slot. */   \
  X(kHostAbsolutePathGone, 2019.02, 0)                                                                   \
  /* The desktop target group and iOS-only classes. */                                                   \
  X(kHostDesktopGroup, 2020.02, 0)                                                                       \
  /* Arrays laid out wide. */                                                                            \
  X(kHostWideArrays, 2021.0, 0)                                                                          \
  /* The DesktopWindow class. */                                                                         \
  X(kHostDesktopWindow, 2021.03, 0)                                                                      \
  /* Class extensions and global functions registered directly again; all six FolderItem methods. */  \
  X(kHostDirectRegistration, 3000.0, 0)

#define ZKV_HOST_VERSION_CONSTANT(Name, version, record) constexpr double Name = version;
ZKV_HOST_VERSION_GATES(ZKV_HOST_VERSION_CONSTANT)
#undef ZKV_HOST_VERSION_CONSTANT

// The record version of a host older than every gate, or one that does not
// tell its version.
constexpr int32_t kOldestRecordVersion = 9;

// The newest record layout the host version understands.
constexpr int32_t RecordVersionFor(double hostVersion) {
  int32_t record = kOldestRecordVersion;
#define ZKV_RECORD_STEP(Name, version, stepRecord) \
  if ((stepRecord) > record && hostVersion >= (version)) record = (stepRecord);
  ZKV_HOST_VERSION_GATES(ZKV_RECORD_STEP)
#undef ZKV_RECORD_STEP
  return record;
}

// The newest record version any host reads.
constexpr int32_t NewestRecordVersion() { return RecordVersionFor(1.0e300); }

// The record version that introduced the fields marked "since" in
// REALplugin.h: a host reads them only from a record stamped with it or later.
constexpr uint32_t kRecordAttributesSince = 10;
constexpr uint32_t kRecordDelegatesSince = 11;  // and the enums
constexpr uint32_t kRecordControlSharedMembersSince = 11;
constexpr uint32_t kRecordNestedMembersSince = 13;  // a module's classes, interfaces, modules, controls

// The desktop target group (desktop, web and console, 0x308), which hosts
// before kHostDesktopGroup do not know.
constexpr uint32_t REALTargetDesktopGroup = REALTargetDesktop | REALTargetWeb | REALTargetConsole;

// Start-up values, fixed when the host starts the plug-in.

// The host version, e.g. 2019.02; 0.0 when the host does not tell it.
double REALHostVersion();
// The record version (9 to 13) stamped into registered records; 15 before start-up.
int32_t REALRecordVersion();
