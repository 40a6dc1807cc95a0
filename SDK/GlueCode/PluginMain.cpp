// REALPluginMain: stores the resolver, reads the host version, negotiates the
// record version with the host and starts the part.
#include <cstdint>

#include "GlueEntries.h"
#include "REALplugin.h"
#include "rbDebug.h"

namespace {

double gHostVersion = 0.0;
int32_t gRecordVersion = kCurrentREALControlVersion;

// The newest record layout the host version understands.
int32_t RecordVersionFor(double hostVersion) {
  if (hostVersion >= 2013.04) return 13;
  if (hostVersion >= 2013.03) return 12;
  if (hostVersion >= 2013.0) return 11;
  if (hostVersion >= 2012.0) return 10;
  return 9;
}

}  // namespace

double REALHostVersion() { return gHostVersion; }
int32_t REALRecordVersion() { return gRecordVersion; }

extern "C" void REALPluginMain(void *(*resolver)(const char *entryName)) {
  try {
    zkv_glue::SetResolver(resolver);
    gHostVersion = 0.0;
    if (resolver) gHostVersion = REALGetRBVersion();
    gRecordVersion = RecordVersionFor(gHostVersion);
    if (!resolver) return;
    if (auto announce = zkv_glue::Find<zkv_glue::Entry::RegisterPluginVersion>()) announce(gRecordVersion);
    PluginEntry();
  } catch (...) {
    LogMessageX("Error: start-up failed with a C++ exception.");
  }
}
