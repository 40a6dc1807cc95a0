// REALPluginMain: stores the resolver, reads the host version, negotiates the
// record version with the host and starts the part.
#include <cstdint>
#include <cstdio>

#include "GlueEntries.h"
#include "REALexports.h"
#include "REALhostVersions.h"
#include "rb_plugin.h"

namespace {

double gHostVersion = 0.0;
int32_t gRecordVersion = kCurrentREALControlVersion;

}  // namespace

double REALHostVersion() { return gHostVersion; }
int32_t REALRecordVersion() { return gRecordVersion; }

extern "C" ZKV_EXPORT void REALPluginMain(void *(*resolver)(const char *entryName)) {
  try {
    zkv_glue::SetResolver(resolver);
    gHostVersion = 0.0;
    if (resolver) gHostVersion = REALGetRBVersion();
    gRecordVersion = RecordVersionFor(gHostVersion);
    if (!resolver) return;
    if (auto announce = zkv_glue::Find<zkv_glue::Entry::RegisterPluginVersion>()) announce(gRecordVersion);
    PluginEntry();
  } catch (...) {
    // Straight to stderr: the glue knows no debug log, and nothing may
    // leave towards the host.
    std::fputs("Error: start-up failed with a C++ exception.\n", stderr);
  }
}
