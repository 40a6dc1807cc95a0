// Loading a plug-in and running its start-up in the stand-in host.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ApiReport.h"
#include "StandinHost.h"

namespace plugin_host {

// Checks, loads and starts the plug-in at the configured host version and
// fills report. The one-line reason on bad input (file, ELF, dlopen, entry);
// the library stays loaded for the life of the process.
std::optional<std::string> startPlugin(const std::string &plugin, const standin::HostConfig &config,
                                       const std::vector<std::pair<std::string, std::string>> &environment,
                                       RunReport &report);

}  // namespace plugin_host
