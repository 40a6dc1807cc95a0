// Calling a registered handler through the stand-in host as the developer's
// code would: arguments made from literals, the result, out-parameters,
// the exception raised and the lines logged meanwhile.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Declaration.h"
#include "Expression.h"
#include "StandinHost.h"

namespace plugin_host {

struct Outcome {
  bool hasResult = false;
  nlohmann::json result;  // null for nil
  std::vector<std::pair<std::string, nlohmann::json>> outParameters;
  std::optional<standin::RaisedException> exception;
  std::vector<std::string> log;     // the plug-in's standard error meanwhile
  std::vector<std::string> output;  // and its standard output
  std::vector<std::string> violations;
  // Every result and out-parameter is its type's neutral value (0 or -1,
  // 0.0, false, nil or an empty string).
  bool neutral = true;
};

// The arguments for the declaration's parameters (defaults filled in), or
// the one-line reason why these literals cannot be passed.
std::optional<std::string> bindArguments(const Declaration &d, const std::vector<Literal> &given,
                                         std::vector<Literal> &bound);
// The first parameter type a call cannot pass or receive; nothing if all can.
std::optional<std::string> unsupportedType(const Declaration &d);

// Calls the handler; withSelf passes self (an instance, or nil) first, as
// instance and class-extension methods take it. bound comes from bindArguments.
Outcome invoke(REALproc handler, const Declaration &d, bool withSelf, REALobject self,
               const std::vector<Literal> &bound);
// Reads a property: through its getter, or the instance data at its offset
// for the standard accessor; shared for a shared or module property (a
// getter without instance or param).
Outcome readProperty(const REALproperty &p, REALobject self, bool shared = false);
// Sets it likewise; the reason when it cannot be set (read-only, a value
// that does not fit, a standard accessor for a handle type).
std::optional<std::string> writeProperty(const REALproperty &p, REALobject self, bool shared, const Literal &value,
                                         Outcome &out);

// Runs plug-in code with its output captured, and adds to out what the
// plug-in wrote and what the host recorded meanwhile (the exception raised,
// the violations); the caller has taken what came before.
void observed(Outcome &out, const std::function<void()> &call);

// A value as text: 42, 1.5, true, "text", nil, <FolderItem object #1>.
std::string valueText(const nlohmann::json &value);
// Releases an object the caller owns, through the host's entry.
void releaseObject(REALobject o);

}  // namespace plugin_host
