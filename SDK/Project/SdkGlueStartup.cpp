// The start-up values for a build on the SDK's own glue, whose
// REALPluginMain announces a fixed record version and reads no host
// version: the host version is asked for on first use, and the records are
// stamped with the version that host reads, as the library's own glue
// negotiates it.
#include <atomic>

#include "REALhostVersions.h"
#include "rb_plugin.h"

namespace {

// Below every host version: not asked yet. Constant-initialised, so no
// guard of the C++ runtime is taken.
constexpr double kNotAsked = -1.0;
std::atomic<double> gHostVersion{kNotAsked};

}  // namespace

double REALHostVersion() {
  double version = gHostVersion.load(std::memory_order_acquire);
  if (version == kNotAsked) {
    version = REALGetRBVersion();
    gHostVersion.store(version, std::memory_order_release);
  }
  return version;
}

int32_t REALRecordVersion() { return RecordVersionFor(REALHostVersion()); }
