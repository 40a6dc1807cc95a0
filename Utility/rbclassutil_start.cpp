/*
 * Stores the part name and hands it to the log before the first message, then reads the debug
 * switch ahead of the "Loading" line that depends on it.
 */
#include <strings.h>

#include <cstdlib>

#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rb_plugin.h"
#include "rbclassutil_start.h"

const char *gpartname = nullptr;

namespace {

const char kPluginVersionMarker[] = "$$ Plugin version: 23.5 (2023) $$";
// Keeps the marker in the binary, where tools look for it.
[[gnu::used]] const char *gPluginVersionMarker = nullptr;

// "1", "true" or "yes", in any capitals.
bool IsDebugSwitch(const char *value) {
  return value && (strcasecmp(value, "1") == 0 || strcasecmp(value, "true") == 0 || strcasecmp(value, "yes") == 0);
}

}  // namespace

void MyPluginStart(const char *partName) {
  gpartname = partName;
  SetLogPartName(partName);
  gPluginVersionMarker = kPluginVersionMarker;

  if (IsDebugSwitch(getenv("ZKVDEBUG"))) setDebugging(1);

  if (getDebugging() && !REALinRuntime()) {
    LogMessageX("Loading %s in Xojo %.2f and plugin SDK version %d...", LogText(partName), REALHostVersion(),
                REALRecordVersion());
  }

  // A null name skips the loop. Each space gives its own warning, so "My Part X" is logged twice.
  for (const char *c = partName; c && *c; ++c) {
    if (*c == ' ') LogMessage("Warning: plugin name containts space character", partName);
  }
}

void MyPluginEnde() {}
