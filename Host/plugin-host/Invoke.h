// Calling a registered handler through the stand-in host as the developer's
// code would: arguments made from literals, the result, out-parameters,
// the exception raised and the lines logged meanwhile. Types come from the
// host language's one vocabulary (language/Types.h).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ApiModel.h"
#include "Expression.h"
#include "StandinHost.h"
#include "language/Syntax.h"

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
// Dotted names (Mode.Fast, Owner.kLimit) are read in scope.
std::optional<std::string> bindArguments(const host_language::Signature &d, const std::vector<Literal> &given,
                                         const Scope &scope, std::vector<Literal> &bound);
// The first parameter or result type a call cannot pass or receive.
std::optional<std::string> unsupportedType(const host_language::Signature &d, const Scope &scope);
// A type plugin-host can pass and receive.
bool callableType(const host_language::TypeRef &t, const Scope &scope);
// A type a property can have for plugin-host to read and set it: a value
// that passes in one slot (no structure).
bool propertyType(const host_language::TypeRef &t, const Scope &scope);

// Calls the handler; withSelf passes self (an instance, or nil) first, as
// instance and class-extension methods take it. bound comes from bindArguments.
// A structure parameter, by value or ByRef, gets zeroed storage of the
// structure's size (its given fields set) and is printed after the call.
Outcome invoke(REALproc handler, const host_language::Signature &d, const Scope &scope, bool withSelf, REALobject self,
               const std::vector<Literal> &bound);
// Where a property lives: on self, or shared (a shared or module property,
// whose accessors take no instance or param).
struct PropertyPlace {
  REALobject self = nullptr;
  bool shared = false;
};

// Reads a property: an instance's through the host's own property access
// (standard accessors bounds-checked by the host, custom ones called by
// it), a shared one through its getter.
Outcome readProperty(const REALproperty &p, const PropertyPlace &place, const Scope &scope);
// Sets it likewise; the reason when it cannot be set (read-only, a value
// that does not fit, refused by the host).
std::optional<std::string> writeProperty(const REALproperty &p, const PropertyPlace &place, const Scope &scope,
                                         const Literal &value, Outcome &out);

// Runs plug-in code with its output captured, and adds to out what the
// plug-in wrote and what the host recorded meanwhile (the exception raised,
// the violations); the caller has taken what came before.
void observed(Outcome &out, const std::function<void()> &call);

// A value as text: 42, 1.5, true, "text", nil, &cFF0000, <FolderItem object #1>.
std::string valueText(const nlohmann::json &value);
// Releases an object the caller owns, through the host's entry.
void releaseObject(REALobject o);
// A declaration's default value as a --call literal; nothing for a name.
std::optional<Literal> literalOf(const host_language::Literal &l);

}  // namespace plugin_host
