// The scenarios both sweeps run: start-up with the whole registration
// sequence, every view of non-ASCII texts, the path forms, the out-of-bounds
// message, and the heap objects NewText, NewData and NewPath. A run gives
// items (one line per thing it got); a judge compares the items of a run with
// failures against those of the run without any, as the failure behaviour
// allows: a view empty, a form or object null, a registration left out.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "REALplugin.h"
#include "StandinHost.h"

namespace sweeps {

// What the developer's code hands in: made before the faults are armed and
// released after they are cleared, so that only the library's own work runs
// under them.
struct Inputs {
  std::vector<REALstring> strings;
  std::vector<REALfolderItem> items;
};

struct Scenario {
  std::string name;
  // The host the library is started in before each run; a scenario that
  // starts the library itself (startsItself) gets it to start in.
  standin::HostConfig config;
  bool startsItself = false;
  // Makes the inputs (none for start-up).
  std::function<void(standin::Host &, Inputs &)> prepare = [](standin::Host &, Inputs &) {};
  // Runs under the faults; releases everything the library gave it.
  std::function<std::vector<std::string>(standin::Host &, const Inputs &)> run;
  // Empty when got (with faults) is acceptable next to full (without); else
  // what is wrong.
  std::function<std::string(const std::vector<std::string> &got, const std::vector<std::string> &full)> judge;
  // The judge of the allocation sweep where it asks more (empty: judge).
  std::function<std::string(const std::vector<std::string> &got, const std::vector<std::string> &full)>
      allocationJudge;
  // Whether a log line that the run without faults did not write may appear.
  std::function<bool(const std::string &line)> allowedLine;
  // Whether a C++ exception may leave the run: the support library's objects
  // let a host's exception through to the handler, which translates it;
  // nothing may leave REALPluginMain.
  bool exceptionsMayLeave = true;
  // Host exception classes a run may leave raised: the support library
  // reports a host that failed it by raising (a failed build of a string).
  std::set<std::string> mayRaise = {"OutOfMemoryException", "RuntimeException"};
};

const std::vector<Scenario> &AllScenarios();

}  // namespace sweeps
