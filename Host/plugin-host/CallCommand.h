// --call EXPR: one registered method called, or one property read or set,
// through the stand-in host after start-up (or a new instance shown).
#pragma once

#include <functional>
#include <string>

#include "ApiReport.h"
#include "Expression.h"
#include "Options.h"

namespace plugin_host {

// The exit status of a call plugin-host cannot make (a type it cannot pass).
constexpr int kNotSupported = 4;

// Resolves and runs the call and prints its outcome; an unknown name or
// arguments that do not fit go to fail (one line, exit 2) before anything
// runs, what plugin-host cannot do exits kNotSupported.
int runCall(const Expression &expression, const RunReport &startup, const Options &options,
            const std::function<int(const std::string &)> &fail);

}  // namespace plugin_host
