// Captures what is written to file descriptor 2 while a function runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plugin_host {

// Runs fn with descriptor 2 redirected to a temporary file and answers the
// lines written; standard error is restored afterwards. If the capture
// cannot be set up, fn runs uncaptured and no lines are answered.
std::vector<std::string> captureStderr(const std::function<void()> &fn);

}  // namespace plugin_host
