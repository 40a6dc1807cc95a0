// --versions: the plug-in started once per host version, each in a fresh
// child process, and what reached the host as one matrix.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Gates.h"
#include "Options.h"

namespace plugin_host {


// The matrix of the per-version run documents, in the order of versions:
// "versions", "labels", "rows" (each with one cell per version, null where
// absent) and "runs" (the run documents).
nlohmann::json versionMatrix(const std::vector<double> &versions, const std::vector<nlohmann::json> &documents);
// The matrix as text: rows by short form ("method Name/2", the full
// declarations listed below) unless wide.
std::string matrixText(const nlohmann::json &matrix, bool wide);

// Runs the mode; fail prints a bad-input line and answers its exit status.
int runVersions(const Options &options, const std::function<int(const std::string &)> &fail);

}  // namespace plugin_host
