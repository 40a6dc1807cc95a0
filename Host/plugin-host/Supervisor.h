// Plug-in code runs in a child process with a deadline, so that a hang or a
// crash becomes one clear line and an exit status: a fork, or this program
// started afresh through PLUGIN_HOST_EMULATOR when forked children cannot
// run under the emulator.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"

namespace plugin_host {

// How a child ended.
struct ChildOutcome {
  bool started = false;    // false: no child could be set up (failure says why)
  bool completed = false;  // exited by itself
  int exitStatus = 0;
  bool hung = false;
  std::string failure;  // "start-up ended by signal 11 (SIGSEGV)", "... did not finish within 60 s"
  std::string out;      // the child's standard output (plugin-host's own)
  std::string err;      // and its standard error
  // What the plug-in wrote while the child ran (read when it did not complete).
  std::vector<std::string> pluginStdout, pluginStderr;
};

// In a child: the part of the run now going on ("start-up", "the call"),
// which names a hang or a crash. Nothing in a process without a parent
// watching.
void enterPhase(const char *phase);

// The deadline of each phase in seconds: --timeout, else
// PLUGIN_HOST_CHILD_TIMEOUT, else 60.
int childSeconds(const Options &options);

// True in a program started afresh as a child (PLUGIN_HOST_CHILD set); it
// takes the descriptors its parent gave it.
bool adoptParent();

// Runs run in a child; a program started afresh gets arguments instead.
// Before the first child, plugin-host's handlers for SIGTERM, SIGINT, SIGHUP
// and SIGQUIT are set: they end the running child, then plugin-host.
ChildOutcome runInChild(const Options &options, const std::function<int()> &run,
                        const std::vector<std::string> &arguments);

// Ends a child whose run finished: tells the parent so, flushes and exits
// without running exit handlers (the plug-in's static destructors could
// write after the report).
[[noreturn]] void finishChild(int status);

}  // namespace plugin_host
