// --call EXPR: one registered method (or a new instance) called through the
// stand-in host after start-up.
#pragma once

#include <functional>
#include <string>

#include "ApiReport.h"
#include "Expression.h"

namespace plugin_host {

// Resolves and runs the call and prints its outcome; an unknown name or
// arguments that do not fit go to fail (one line, exit 2) before anything runs.
int runCall(const Expression &expression, const RunReport &startup, bool json,
            const std::function<int(const std::string &)> &fail);

}  // namespace plugin_host
