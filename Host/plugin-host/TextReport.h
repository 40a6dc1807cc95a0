// The run as the indented text report: the same model the JSON renders.
#pragma once

#include <string>

#include "ApiModel.h"
#include "ApiReport.h"

namespace plugin_host {

std::string toText(const RunReport &report, const ApiModel &model);

}  // namespace plugin_host
