// Captures what plug-in code writes to file descriptors 1 and 2 while it
// runs, so that plugin-host's own output is never mixed with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plugin_host {

// The lines one capture took from each descriptor.
struct CapturedOutput {
  std::vector<std::string> stdoutLines;
  std::vector<std::string> stderrLines;
  void append(const CapturedOutput &later);
};

// Runs fn with descriptors 1 and 2 redirected to the process's capture files
// and answers the lines written meanwhile; both are restored afterwards. If
// the capture cannot be set up, fn runs uncaptured and no lines are answered.
CapturedOutput captureOutput(const std::function<void()> &fn);

// The capture files as descriptors (opened on first use): a supervising
// parent reads them whole when its child ended before reporting.
int captureDescriptor(int which);
// Makes the capture use these descriptors (a child given its parent's files).
void useCaptureDescriptors(int stdoutFd, int stderrFd);
// The lines a capture file holds from offset from on.
std::vector<std::string> capturedLinesFrom(int fd, long from);

}  // namespace plugin_host
