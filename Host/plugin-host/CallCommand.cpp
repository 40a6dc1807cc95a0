#include "CallCommand.h"

#include <strings.h>

#include <iostream>

#include "ApiIndex.h"
#include "Invoke.h"
#include "NewInstance.h"

namespace plugin_host {
namespace {

using nlohmann::json;

bool same(const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A method chosen for the call, with its bound arguments.
struct Target {
  const REALmethodDefinition *method = nullptr;
  Declaration declaration;
  std::vector<Literal> args;
  std::string where;  // "shared method of class Foo"
  bool instance = false;
};

// Picks the first method named like the expression's member whose
// declaration takes the arguments; the reason when none does.
std::optional<std::string> choose(const Methods &list, const Expression &e, const std::string &where, bool instance,
                                  std::optional<Target> &chosen, bool &named) {
  std::optional<std::string> firstProblem;
  for (size_t i = 0; i < list.count && !chosen; ++i) {
    const REALmethodDefinition &m = list.items[i];
    if (!m.declaration || !m.function) continue;
    auto d = parseDeclaration(m.declaration);
    if (!d || !same(d->name, e.member)) continue;
    named = true;
    std::string problem;
    std::vector<Literal> args;
    if (auto t = unsupportedType(*d)) {
      problem = "has the type " + *t + ", which --call cannot pass or receive";
    } else if (auto bad = bindArguments(*d, e.args, args)) {
      problem = *bad;
    } else if (d->params.size() + (instance ? 1 : 0) > 4) {
      problem = "has more parameters than --call can pass";
    } else {
      chosen = Target{&m, *d, args, where, instance};
      return std::nullopt;
    }
    if (!firstProblem) firstProblem = std::string(m.declaration) + " " + problem;
  }
  return firstProblem;
}

std::string kindName(Owner::Kind k) {
  switch (k) {
    case Owner::Kind::Class: return "class";
    case Owner::Kind::Extension: return "class extension";
    case Owner::Kind::Module: return "module";
    case Owner::Kind::Control: return "control";
    default: return "global";
  }
}

json outcomeJson(const Outcome &o) {
  json outs = json::object();
  for (const auto &[name, value] : o.outParameters) outs[name] = value;
  json exception = nullptr;
  if (o.exception)
    exception = json{{"class", o.exception->className},
                     {"message", o.exception->message},
                     {"errorNumber", o.exception->errorNumber}};
  return json{{"result", o.hasResult ? o.result : json(nullptr)}, {"hasResult", o.hasResult},
              {"outParameters", outs},                             {"exception", exception},
              {"log", o.log},                                      {"violations", o.violations}};
}

void printOutcome(const json &d) {
  std::cout << "Call: " << d["call"].get<std::string>() << '\n';
  const json &startup = d["startup"];
  if (startup["logLines"].get<size_t>() || startup["violations"].get<size_t>())
    std::cout << "Start-up: " << startup["logLines"].get<size_t>() << " log lines, "
              << startup["violations"].get<size_t>() << " host violations (see plugin-host without --call)\n";
  if (d.contains("method")) std::cout << "Method: " << d["method"].get<std::string>() << '\n';
  if (d.contains("properties")) {
    std::cout << "Properties:\n";
    for (const json &p : d["properties"])
      std::cout << "  " << p["name"].get<std::string>() << " = " << valueText(p["value"]) << '\n';
  }
  if (d["hasResult"].get<bool>()) std::cout << "Result: " << valueText(d["result"]) << '\n';
  for (const auto &[name, value] : d["outParameters"].items())
    std::cout << "Out-parameter " << name << ": " << valueText(value) << '\n';
  const json &e = d["exception"];
  if (e.is_null())
    std::cout << "Exception: none\n";
  else
    std::cout << "Exception: " << e["class"].get<std::string>() << ": " << json(e["message"]).dump()
              << " (error number " << e["errorNumber"].get<int64_t>() << ")\n";
  std::cout << "Log (" << d["log"].size() << " lines):\n";
  for (const json &l : d["log"]) std::cout << "  " << l.get<std::string>() << '\n';
  std::cout << "Host violations (" << d["violations"].size() << "):\n";
  for (const json &v : d["violations"]) std::cout << "  " << v.get<std::string>() << '\n';
}

const Owner *findOwner(const std::vector<Owner> &owners, const std::string &name, bool classOnly) {
  for (const Owner &o : owners)
    if (same(o.name, name) && o.kind != Owner::Kind::Global && (!classOnly || o.kind == Owner::Kind::Class))
      return &o;
  return nullptr;
}

// new Class: every property of the new instance.
json newInstanceDocument(const Owner &o, REALobject self) {
  json props = json::array();
  for (size_t i = 0; o.cls->properties && i < o.cls->propertyCount; ++i) {
    const REALproperty &p = o.cls->properties[i];
    Outcome read = readProperty(p, self);
    props.push_back(json{{"name", p.name ? p.name : ""},
                         {"type", p.type ? p.type : ""},
                         {"value", read.hasResult ? read.result : json("(not readable)")}});
  }
  return props;
}

}  // namespace

int runCall(const Expression &e, const RunReport &startup, bool asJson,
            const std::function<int(const std::string &)> &fail) {
  std::vector<Owner> owners = ownersOf(startup);
  const Owner *owner = nullptr;
  if (!e.owner.empty()) {
    owner = findOwner(owners, e.owner, e.isNew);
    if (!owner) return fail((e.isNew ? "no registered class " : "no registered class or module ") + e.owner);
  }
  std::optional<Target> target;
  std::optional<std::string> problem;
  bool named = false;
  if (e.isNew && !e.member.empty()) {
    problem = choose(instanceMethods(*owner), e, "method of class " + owner->name, true, target, named);
  } else if (owner && !e.isNew) {
    bool needsSelf = owner->kind == Owner::Kind::Extension;
    // A directly registered extension's methods take the extended object
    // first: here nil.
    problem = choose(needsSelf ? instanceMethods(*owner) : sharedMethods(*owner), e,
                     (needsSelf ? "method (on nil) of " : "shared method of ") + kindName(owner->kind) + " " +
                         owner->name,
                     needsSelf, target, named);
    if (!named && owner->kind == Owner::Kind::Class && instanceMethods(*owner).count) {
      Methods inst = instanceMethods(*owner);
      for (size_t i = 0; i < inst.count; ++i)
        if (auto d = parseDeclaration(inst.items[i].declaration ? inst.items[i].declaration : ""))
          if (same(d->name, e.member))
            return fail(e.member + " is an instance method of " + owner->name + ": call it as new " + owner->name +
                        "." + e.member + "(...)");
    }
  } else if (!e.isNew) {
    for (const Owner &o : owners) {
      if (target) break;
      if (o.kind != Owner::Kind::Global && o.kind != Owner::Kind::Module) continue;
      std::string where = o.kind == Owner::Kind::Global ? "global method" : "method of module " + o.name;
      auto p = choose(sharedMethods(o), e, where, false, target, named);
      if (!problem) problem = p;
    }
  }
  if (!e.member.empty() && !target) {
    if (!named) return fail("no registered method " + (e.owner.empty() ? "" : e.owner + ".") + e.member);
    return fail("wrong arguments: " + problem.value_or(e.member));
  }

  json document{{"call", e.source}};
  standin::Host &host = standin::Host::instance();
  // Start-up's findings are the plain report's; here only their count.
  document["startup"] = json{{"logLines", startup.log.size()}, {"violations", host.takeViolations().size()}};
  host.takePendingException();
  REALobject self = nullptr;
  if (e.isNew) {
    self = newAsDeveloperCode(*owner);
    if (!self) return fail("the host could not create a " + owner->name);
  }
  Outcome outcome;
  if (target) {
    document["method"] = target->where + ": " + target->method->declaration;
    outcome = invoke(target->method->function, target->declaration, target->instance, self, target->args);
  } else {
    document["properties"] = newInstanceDocument(*owner, self);
    outcome.violations = host.takeViolations();
  }
  releaseObject(self);
  auto late = host.takeViolations();  // from the instance's destructor
  outcome.violations.insert(outcome.violations.end(), late.begin(), late.end());
  document.update(outcomeJson(outcome));
  if (asJson)
    std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  else
    printOutcome(document);
  std::cout.flush();
  return outcome.violations.empty() ? 0 : 1;
}

}  // namespace plugin_host
