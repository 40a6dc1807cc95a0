// --markdown: the registered API as a Markdown reference, with what each
// member does on Linux as observed by calling it in the stand-in host.
#pragma once

#include <string>

#include "ApiReport.h"

namespace plugin_host {

// The reference for the started plug-in; deterministic (no addresses, no
// values that vary per run).
std::string markdownReference(const RunReport &report);

}  // namespace plugin_host
