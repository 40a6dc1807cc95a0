// The host versions plugin-host runs at for "--versions gates" and names in
// --version, both from the contract's one list of gates (REALhostVersions.h).
#pragma once

#include <string>
#include <vector>

namespace plugin_host {

// 0.0 and every gate with the version just below it, ascending, each once.
const std::vector<double> &gateVersions();

// "0.0, 2010.029, 2012.0, ...": 0.0 and each gate as written, ascending.
std::string gateList();
// "2013.00", "2010.029": a host version as reports label it.
std::string versionLabel(double version);

}  // namespace plugin_host
