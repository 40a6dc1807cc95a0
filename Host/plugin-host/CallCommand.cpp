#include "CallCommand.h"

#include <strings.h>

#include <iostream>

#include "ApiIndex.h"
#include "Document.h"
#include "Invoke.h"
#include "NewInstance.h"
#include "Plural.h"
#include "Strict.h"
#include "Supervisor.h"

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

// Why no method was chosen.
struct Refusal {
  std::string text;
  bool unsupported = false;  // plugin-host's limit, not the caller's mistake
};

// Picks the first method named like the expression's member whose
// declaration takes the arguments; the reason when none does.
std::optional<Refusal> choose(const Methods &list, const Expression &e, const std::string &where, bool instance,
                              std::optional<Target> &chosen, bool &named) {
  std::optional<Refusal> first;
  for (size_t i = 0; i < list.count && !chosen; ++i) {
    const REALmethodDefinition &m = list.items[i];
    if (!m.declaration || !m.function) continue;
    auto d = parseDeclaration(m.declaration);
    if (!d || !same(d->name, e.member)) continue;
    named = true;
    Refusal refusal;
    std::vector<Literal> args;
    if (auto t = unsupportedType(*d)) {
      refusal = {"has the type " + *t + ", which is not supported by plugin-host", true};
    } else if (auto bad = bindArguments(*d, e.args, args)) {
      refusal = {*bad, false};
    } else {
      chosen = Target{&m, *d, args, where, instance};
      return std::nullopt;
    }
    if (!first) first = Refusal{std::string(m.declaration) + " " + refusal.text, refusal.unsupported};
  }
  return first;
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
  return json{{"result", o.hasResult ? o.result : json(nullptr)},
              {"hasResult", o.hasResult},
              {"outParameters", outs},
              {"exception", exceptionJson(o.exception)},
              {"log", o.log},
              {"stdout", o.output},
              {"violations", o.violations}};
}

void printLines(const char *heading, const json &lines, bool always) {
  if (!always && lines.empty()) return;
  std::cout << heading << " (" << counted(lines.size(), "line", "lines") << "):\n";
  for (const json &l : lines) std::cout << "  " << l.get<std::string>() << '\n';
}

void printOutcome(const json &d) {
  std::cout << "Call: " << d["call"].get<std::string>() << '\n';
  const json &startup = d["startup"];
  size_t logLines = startup["log"].size(), violations = startup["violations"].size();
  if (logLines || violations || !startup["stdout"].empty())
    std::cout << "Start-up: " << counted(logLines, "log line", "log lines") << ", "
              << counted(startup["stdout"].size(), "line", "lines") << " of standard output, "
              << counted(violations, "host violation", "host violations") << " (see plugin-host without --call)\n";
  if (!startup["pendingException"].is_null())
    std::cout << "Start-up left an exception pending: " << exceptionText(startup["pendingException"]) << '\n';
  if (d.contains("method")) std::cout << "Method: " << d["method"].get<std::string>() << '\n';
  if (d.contains("property")) std::cout << "Property: " << d["property"].get<std::string>() << '\n';
  if (d.contains("assigned")) std::cout << "Set: " << valueText(d["assigned"]) << '\n';
  if (d.contains("properties")) {
    std::cout << "Properties:\n";
    for (const json &p : d["properties"])
      std::cout << "  " << p["name"].get<std::string>() << " = " << valueText(p["value"]) << '\n';
  }
  if (d["hasResult"].get<bool>()) std::cout << "Result: " << valueText(d["result"]) << '\n';
  for (const auto &[name, value] : d["outParameters"].items())
    std::cout << "Out-parameter " << name << ": " << valueText(value) << '\n';
  const json &e = d["exception"];
  std::cout << "Exception: " << (e.is_null() ? std::string("none") : exceptionText(e)) << '\n';
  printLines("Log", d["log"], true);
  printLines("Standard output", d["stdout"], false);
  std::cout << "Host violations (" << d["violations"].size() << "):\n";
  for (const json &v : d["violations"]) std::cout << "  " << v.get<std::string>() << '\n';
}

const Owner *findOwner(const std::vector<Owner> &owners, const std::string &name, bool classOnly) {
  for (const Owner &o : owners)
    if (same(o.name, name) && o.kind != Owner::Kind::Global && (!classOnly || o.kind == Owner::Kind::Class))
      return &o;
  return nullptr;
}

// A property list as a plain range.
struct Properties {
  const REALproperty *items = nullptr;
  size_t count = 0;
};

Properties instanceProperties(const Owner &o) {
  if (o.cls && o.kind == Owner::Kind::Class) return {o.cls->properties, o.cls->properties ? o.cls->propertyCount : 0};
  if (o.control) return {o.control->properties, o.control->properties ? o.control->propertyCount : 0};
  return {};
}

Properties sharedProperties(const Owner &o) {
  if (o.cls) return {o.cls->sharedProperties, o.cls->sharedProperties ? o.cls->sharedPropertyCount : 0};
  if (o.module) return {o.module->properties, o.module->properties ? o.module->propertyCount : 0};
  return {};
}

const REALproperty *findProperty(const Properties &list, const std::string &name) {
  for (size_t i = 0; i < list.count; ++i)
    if (list.items[i].name && same(list.items[i].name, name)) return &list.items[i];
  return nullptr;
}

// new Class: every property of the new instance.
json newInstanceDocument(const Owner &o, REALobject self, Outcome &outcome) {
  json props = json::array();
  Properties list = instanceProperties(o);
  for (size_t i = 0; i < list.count; ++i) {
    const REALproperty &p = list.items[i];
    Outcome read = readProperty(p, self);
    outcome.log.insert(outcome.log.end(), read.log.begin(), read.log.end());
    outcome.output.insert(outcome.output.end(), read.output.begin(), read.output.end());
    outcome.violations.insert(outcome.violations.end(), read.violations.begin(), read.violations.end());
    props.push_back(json{{"name", p.name ? p.name : ""},
                         {"type", p.type ? p.type : ""},
                         {"value", read.hasResult ? read.result : json("(not readable)")}});
  }
  return props;
}

// The property the expression names, when it names no method.
struct PropertyTarget {
  const REALproperty *property = nullptr;
  bool shared = false;
  std::string where;
};

std::optional<PropertyTarget> propertyOf(const Owner &owner, const Expression &e) {
  if (e.isNew) {
    if (const REALproperty *p = findProperty(instanceProperties(owner), e.member))
      return PropertyTarget{p, false, "property of " + kindName(owner.kind) + " " + owner.name};
    return std::nullopt;
  }
  if (const REALproperty *p = findProperty(sharedProperties(owner), e.member))
    return PropertyTarget{p, true,
                          std::string(owner.kind == Owner::Kind::Module ? "property" : "shared property") + " of " +
                              kindName(owner.kind) + " " + owner.name};
  return std::nullopt;
}

std::string propertyText(const REALproperty &p) {
  return std::string(p.name ? p.name : "?") + " As " + (p.type ? p.type : "?") +
         (p.getter && p.setter ? " (read-write)" : p.getter ? " (read-only)" : p.setter ? " (write-only)" : "");
}

json literalJson(const Literal &l) {
  switch (l.kind) {
    case Literal::Kind::Integer: return l.fitsInt64 ? json(l.integer) : json(l.uinteger);
    case Literal::Kind::Double: return l.number;
    case Literal::Kind::Boolean: return l.boolean;
    case Literal::Kind::String: return l.text;
    default: return nullptr;
  }
}

}  // namespace

int runCall(const Expression &e, const RunReport &startup, const Options &options,
            const std::function<int(const std::string &)> &fail) {
  auto notSupported = [](const std::string &what) {
    std::cerr << "plugin-host: " << what << '\n';
    return kNotSupported;
  };
  std::vector<Owner> owners = ownersOf(startup);
  const Owner *owner = nullptr;
  if (!e.owner.empty()) {
    owner = findOwner(owners, e.owner, e.isNew);
    if (!owner) return fail((e.isNew ? "no registered class " : "no registered class or module ") + e.owner);
  }
  std::optional<Target> target;
  std::optional<Refusal> refusal;
  bool named = false;
  if (e.assigned) {
    // Only a property takes "= value".
  } else if (e.isNew && !e.member.empty()) {
    refusal = choose(instanceMethods(*owner), e, "method of class " + owner->name, true, target, named);
  } else if (owner && !e.isNew) {
    bool needsSelf = owner->kind == Owner::Kind::Extension;
    // A directly registered extension's methods take the extended object
    // first: here nil.
    refusal = choose(needsSelf ? instanceMethods(*owner) : sharedMethods(*owner), e,
                     (needsSelf ? "method (on nil) of " : "shared method of ") + kindName(owner->kind) + " " +
                         owner->name,
                     needsSelf, target, named);
    if (!named && owner->kind == Owner::Kind::Class) {
      Methods inst = instanceMethods(*owner);
      for (size_t i = 0; i < inst.count; ++i)
        if (auto d = parseDeclaration(inst.items[i].declaration ? inst.items[i].declaration : ""))
          if (same(d->name, e.member))
            return fail(e.member + " is an instance method of " + owner->name + ": call it as new " + owner->name +
                        "." + e.member + "(...)");
      if (!propertyOf(*owner, e) && findProperty(instanceProperties(*owner), e.member))
        return fail(e.member + " is an instance property of " + owner->name + ": read it as new " + owner->name + "." +
                    e.member);
    }
  } else if (!e.isNew) {
    for (const Owner &o : owners) {
      if (target) break;
      if (o.kind != Owner::Kind::Global && o.kind != Owner::Kind::Module) continue;
      std::string where = o.kind == Owner::Kind::Global ? "global method" : "method of module " + o.name;
      auto r = choose(sharedMethods(o), e, where, false, target, named);
      if (!refusal) refusal = r;
    }
  }
  std::optional<PropertyTarget> property;
  if (!e.member.empty() && !target && !named && owner) property = propertyOf(*owner, e);
  if (!e.member.empty() && !target && !property) {
    if (e.assigned) return fail("no registered property " + (e.owner.empty() ? "" : e.owner + ".") + e.member);
    if (!named) return fail("no registered method or property " + (e.owner.empty() ? "" : e.owner + ".") + e.member);
    if (refusal && refusal->unsupported) return notSupported(e.member + ": " + refusal->text);
    return fail("wrong arguments: " + (refusal ? refusal->text : e.member));
  }
  if (property && !e.args.empty()) return fail(e.member + " is a property: it takes no arguments");

  json document = documentHead("call");
  document["call"] = e.source;
  standin::Host &host = standin::Host::instance();
  json startupDocument = toJson(startup);
  document["startup"] = startupDocument;
  host.takeViolations();
  host.takePendingException();
  enterPhase("the call");
  Outcome outcome;
  REALobject self = nullptr;
  if (e.isNew) {
    observed(outcome, [&] { self = newAsDeveloperCode(*owner); });
    if (!self) return fail("the host could not create a " + owner->name);
  }
  if (target) {
    document["method"] = target->where + ": " + target->method->declaration;
    Outcome called = invoke(target->method->function, target->declaration, target->instance, self, target->args);
    called.log.insert(called.log.begin(), outcome.log.begin(), outcome.log.end());
    called.output.insert(called.output.begin(), outcome.output.begin(), outcome.output.end());
    called.violations.insert(called.violations.begin(), outcome.violations.begin(), outcome.violations.end());
    outcome = called;
  } else if (property) {
    document["property"] = property->where + ": " + propertyText(*property->property);
    if (e.assigned) {
      if (auto why = writeProperty(*property->property, self, property->shared, *e.assigned, outcome)) {
        observed(outcome, [&] { releaseObject(self); });
        bool unsupported = why->find("type") != std::string::npos || why->find("standard accessor") != std::string::npos;
        if (unsupported) return notSupported(e.member + " " + *why + ": setting it is not supported by plugin-host");
        return fail(e.member + " " + *why);
      }
      document["assigned"] = literalJson(*e.assigned);
    }
    if (property->property->getter) {
      Outcome read = readProperty(*property->property, self, property->shared);
      outcome.hasResult = read.hasResult;
      outcome.result = read.result;
      outcome.log.insert(outcome.log.end(), read.log.begin(), read.log.end());
      outcome.output.insert(outcome.output.end(), read.output.begin(), read.output.end());
      outcome.violations.insert(outcome.violations.end(), read.violations.begin(), read.violations.end());
      if (read.exception) outcome.exception = read.exception;
    }
  } else {
    document["properties"] = newInstanceDocument(*owner, self, outcome);
  }
  observed(outcome, [&] { releaseObject(self); });  // the instance's destructor is plug-in code
  document.update(outcomeJson(outcome));
  StrictFindings findings = strictFindings(startupDocument);
  if (!outcome.violations.empty())
    findings.more.push_back(counted(outcome.violations.size(), "host violation in the call", "host violations in the call"));
  document["strict"] = options.strict ? strictJson(findings) : json(nullptr);
  if (options.json) {
    std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  } else {
    printOutcome(document);
    if (options.strict) std::cout << "\n" << strictLine(findings) << '\n';
  }
  if (options.strict) return findings.failed() ? 1 : 0;
  return outcome.violations.empty() ? 0 : 1;
}

}  // namespace plugin_host
