// "On Linux": what each registered method and property does in the stand-in
// host, observed by calling it. A pass over the model of its own, so that
// the writers only render what it found.
#pragma once

#include <map>
#include <string>

#include "ApiModel.h"

namespace plugin_host {

struct Observations {
  std::map<const void *, std::string> verdicts;  // by MethodModel or PropertyModel
  const std::string &of(const void *member) const;
};

// Calls every method twice (neutral and sample arguments) and reads every
// property once; start-up's findings are taken first, each member starts clean.
Observations observe(const ApiModel &model);

// How the observations were made, for the reader of a reference.
extern const char *const kHowObserved;

}  // namespace plugin_host
