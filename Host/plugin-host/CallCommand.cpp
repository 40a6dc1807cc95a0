/*
 * Runs one parsed call expression against the plug-in's registered methods and properties and
 * reports what happened. runCall builds a model from the start-up report, resolves the owner and
 * lets choose try one candidate list after another; a property is looked up only when no method of
 * that name came into question. Unknown names and unfit arguments are refused before an instance
 * is created. After that the order is instance, event handler, call or property access, release,
 * leak check. Everything observed on the way gathers in one Outcome, and one JSON document made
 * from it feeds both the text and the JSON output.
 */
#include "CallCommand.h"

#include <iostream>

#include "ApiModel.h"
#include "CallValues.h"
#include "Document.h"
#include "EventRecorder.h"
#include "Invoke.h"
#include "NewInstance.h"
#include "Plural.h"
#include "Strict.h"
#include "Supervisor.h"

namespace plugin_host {
namespace {

namespace hl = host_language;
using nlohmann::json;
using Kind = OwnerModel::Kind;

bool same(const std::string &a, const std::string &b) { return hl::sameName(a, b); }

// A method chosen for the call, with its bound arguments.
struct Target {
  // Points into the owner's method list, so a Target must not outlive the model it was chosen
  // from.
  const MethodModel *method = nullptr;
  std::vector<Literal> args;
  std::string where;  // "shared method of class Foo"
  // Handed to invoke together with self; it stays false for shared, module and global methods.
  bool instance = false;
  // "X(args) = v" through the record's setterFunction: its signature.
  std::optional<hl::Signature> setter;
};

// Why no method was chosen.
struct Refusal {
  std::string text;
  bool unsupported = false;  // plugin-host's limit, not the caller's mistake
};

// A method list of one owner, as the call may reach it.
struct Candidates {
  // Borrowed from the owner and not copied: the owner must outlive the list.
  const std::vector<MethodModel> *methods;
  std::string where;
  bool instance;
};

// The assigning half of a method with a setterFunction: the method's
// parameters, then the value of its result type; no result.
hl::Signature setterHalf(const hl::Signature &getter) {
  // With this form the assigned value can be bound like an ordinary last argument. X(i As Integer)
  // As String turns into X with the parameters i As Integer and value As String, the latter marked
  // assigns, and without a result.
  hl::Signature setter = getter;
  hl::Parameter value;
  value.name = "value";
  value.type = getter.result;
  value.assigns = true;
  setter.params.push_back(value);
  setter.result = hl::TypeRef{};
  return setter;
}

// Picks the first method named like the expression's member whose
// declaration takes the arguments; the reason when none does.
std::optional<Refusal> choose(const Candidates &list, const Expression &e, const Scope &scope, std::optional<Target> &chosen,
                              bool &named) {
  // Only the first refusal is kept, so when several overloads fail, the message is about the one
  // listed first.
  std::optional<Refusal> first;
  // "X(args) = v" passes v as the Assigns parameter, or as the setter's last.
  std::vector<Literal> given = e.args;
  // X(1) = 5 is bound as the two arguments 1 and 5.
  if (e.assigned) given.push_back(*e.assigned);
  for (const MethodModel &m : *list.methods) {
    if (chosen) break;
    if (!m.signature || !same(m.signature->name, e.member)) continue;
    const hl::Signature &d = *m.signature;
    bool assigns = !d.params.empty() && d.params.back().assigns;
    // The setter is used only if the declaration has no assigns parameter of its own; the result
    // type must exist because it becomes the type of the assigned value.
    bool viaSetter = e.assigned && !assigns && m.hasSetter && !d.result.empty();
    // Without the setter route a method needs a function. An assignment also needs parentheses in
    // the expression and an assigns parameter in the declaration; a plain X = v therefore passes
    // over such a method.
    if (!viaSetter && (!m.hasFunction || (e.assigned && !(e.hasArguments && assigns)))) continue;
    // Set as soon as a method fits the form of the call, even if its arguments are refused below.
    // runCall uses it to tell wrong arguments from an unknown name and to leave out the property
    // lookup.
    named = true;
    Refusal refusal;
    std::vector<Literal> args;
    const hl::Signature called = viaSetter ? setterHalf(d) : d;
    // Types come before arguments, so a method plugin-host cannot call is reported as unsupported
    // and not as the caller's mistake.
    if (auto t = unsupportedType(called, scope)) {
      refusal = {"has the type " + *t + ", which is not supported by plugin-host", true};
    } else if (auto bad = bindArguments(called, given, scope, args)) {
      refusal = {*bad, false};
    } else {
      // The setter's signature is stored with the target because invoke must be given the same
      // parameters the arguments were bound to.
      chosen = Target{&m, args, list.where, list.instance, viaSetter ? std::optional(called) : std::nullopt};
      return std::nullopt;
    }
    if (!first) first = Refusal{m.declaration.orNone() + " " + refusal.text, refusal.unsupported};
  }
  return first;
}

// hasResult separates a call that returned nil from one that returns nothing; result is null in
// both cases.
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

// With always set, the heading appears even for no lines, which the log uses to show that it was
// empty.
void printLines(const char *heading, const json &lines, bool always) {
  if (!always && lines.empty()) return;
  std::cout << heading << " (" << counted(lines.size(), "line", "lines") << "):\n";
  for (const json &l : lines) std::cout << "  " << l.get<std::string>() << '\n';
}

void printOutcome(const json &d) {
  std::cout << "Call: " << d["call"].get<std::string>() << '\n';
  const json &startup = d["startup"];
  size_t logLines = startup["log"].size(), violations = startup["violations"].size();
  // Start-up gets a line only when it left something to see, and then only as counts.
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
  if (d.contains("handled")) {
    const json &h = d["handled"];
    std::cout << "Handled event " << h["event"].get<std::string>() << ": "
              << counted(h["calls"].get<uint64_t>(), "call", "calls");
    std::string args;
    for (const auto &[name, value] : h["arguments"].items())
      args += (args.empty() ? "" : ", ") + name + " = " + valueText(value);
    // The recorded arguments belong to the last call, so they are shown only if the handler was
    // called at least once.
    if (h["calls"].get<uint64_t>() && !args.empty()) std::cout << "; the last with " << args;
    std::cout << '\n';
  }
  for (const auto &[name, value] : d["outParameters"].items())
    std::cout << "Out-parameter " << name << ": " << valueText(value) << '\n';
  const json &e = d["exception"];
  std::cout << "Exception: " << (e.is_null() ? std::string("none") : exceptionText(e)) << '\n';
  for (const json &m : d["messages"]) std::cout << "MsgBox: " << m.get<std::string>() << '\n';
  printLines("Log", d["log"], true);
  printLines("Standard output", d["stdout"], false);
  std::cout << "Host violations (" << d["violations"].size() << "):\n";
  for (const json &v : d["violations"]) std::cout << "  " << v.get<std::string>() << '\n';
  if (!d["leaks"].empty()) {
    std::cout << "Leaks (" << d["leaks"].size() << "):\n";
    for (const json &l : d["leaks"]) std::cout << "  " << l.get<std::string>() << '\n';
  }
}

// An owner by its dotted path (a nested item also by its own name).
const OwnerModel *findOwner(const ApiModel &model, const std::string &name, bool classOnly) {
  // A full path match returns at once. A match on the bare name is only remembered, so a later
  // owner whose path is exactly that name still wins; among bare matches the first one counts.
  const OwnerModel *byName = nullptr;
  for (const OwnerModel *o : allOwners(model)) {
    // These kinds cannot be named as an owner. Global methods are reached by an expression without
    // an owner instead.
    if (o->kind == Kind::Global || o->kind == Kind::DBEngine || o->kind == Kind::DBCursor) continue;
    if (classOnly && o->kind != Kind::Class && o->kind != Kind::Control) continue;
    if (same(o->path, name)) return o;
    if (!byName && same(o->name, name)) byName = o;
  }
  return byName;
}

// A property found for the call, with where it lives.
struct PropertyTarget {
  const PropertyModel *property = nullptr;
  const OwnerModel *declaring = nullptr;
  bool shared = false;
  std::string where;
};

// The result points into the list and is null when nothing matches; properties without a readable
// name are passed over.
const PropertyModel *findProperty(const std::vector<PropertyModel> &list, const std::string &name) {
  for (const PropertyModel &p : list)
    if (p.name.present() && same(*p.name.text, name)) return &p;
  return nullptr;
}

std::string ownerText(const OwnerModel &o) { return kindName(o.kind) + " " + o.path; }

// An instance property of the class or, failing that, of the nearest superclass.
std::optional<PropertyTarget> instanceProperty(const ApiModel &model, const OwnerModel &owner, const std::string &name) {
  if (owner.kind != Kind::Class && owner.kind != Kind::Control) return std::nullopt;
  // The first class in the chain that has the name wins, and its owner is kept so that the report
  // can say where the property was declared.
  for (const OwnerModel *c : classChain(model, owner))
    if (const PropertyModel *p = findProperty(c->properties, name))
      return PropertyTarget{p, c, false, "property of " + ownerText(*c)};
  return std::nullopt;
}

std::optional<PropertyTarget> sharedProperty(const ApiModel &model, const OwnerModel &owner, const std::string &name) {
  // A module keeps its properties in the ordinary list, whereas a class keeps shared ones in a
  // list of their own that is searched along the superclass chain.
  if (owner.kind == Kind::Module) {
    if (const PropertyModel *p = findProperty(owner.properties, name))
      return PropertyTarget{p, &owner, true, "property of " + ownerText(owner)};
    return std::nullopt;
  }
  for (const OwnerModel *c : classChain(model, owner))
    if (const PropertyModel *p = findProperty(c->sharedProperties, name))
      return PropertyTarget{p, c, true, "shared property of " + ownerText(*c)};
  return std::nullopt;
}

// A shared property gets a null instance even when one exists.
PropertyPlace placeOf(const PropertyTarget &t, REALobject self) { return PropertyPlace{t.shared ? nullptr : self, t.shared}; }

// Appends, so entries stay in the order they happened. Result, exception and out-parameters are
// not merged; a caller that wants them copies them itself.
void addObserved(Outcome &into, const Outcome &from) {
  into.log.insert(into.log.end(), from.log.begin(), from.log.end());
  into.output.insert(into.output.end(), from.output.begin(), from.output.end());
  into.violations.insert(into.violations.end(), from.violations.begin(), from.violations.end());
}

// new Class: every property of the new instance, inherited ones after the class's own.
json newInstanceDocument(const ApiModel &model, const Scope &scope, const OwnerModel &o, REALobject self, Outcome &outcome) {
  json props = json::array();
  for (const OwnerModel *c : classChain(model, o))
    for (const PropertyModel &p : c->properties) {
      // Reading may run a getter in the plug-in, so whatever each read logs or violates is added
      // to the outcome of the call.
      PropertyTarget t{&p, c, false, ""};
      Outcome read = readProperty(*p.record, placeOf(t, self), scope);
      addObserved(outcome, read);
      props.push_back(json{{"name", p.name.text.value_or("")},
                           {"type", p.type.text.value_or("")},
                           {"value", read.hasResult ? read.result : json("(not readable)")}});
    }
  return props;
}

std::string propertyText(const PropertyModel &p) {
  const REALproperty &r = *p.record;
  return p.name.orNone() + " As " + p.type.orNone() +
         (r.getter && r.setter ? " (read-write)" : r.getter ? " (read-only)" : r.setter ? " (write-only)" : "");
}

json literalJson(const Literal &l) {
  switch (l.kind) {
    // A number too large for int64, such as 18446744073709551615, is held in uinteger and stays
    // positive in the JSON.
    case Literal::Kind::Integer: return l.fitsInt64 ? json(l.integer) : json(l.uinteger);
    case Literal::Kind::Double: return l.number;
    case Literal::Kind::Boolean: return l.boolean;
    case Literal::Kind::String: return l.text;
    case Literal::Kind::Color: return json{{"type", "Color"}, {"value", l.source}};
    case Literal::Kind::Name: return l.text;
    // A structure literal carries its fields as JSON text, which is parsed again here to appear as
    // an object and not as a string.
    case Literal::Kind::Fields: return json::parse(l.text);
    case Literal::Kind::List: {
      json items = json::array();
      for (const Literal &i : l.items) items.push_back(literalJson(i));
      return items;
    }
    default: return nullptr;
  }
}

// The instance methods of a class and its superclasses, nearest first.
std::vector<Candidates> instanceCandidates(const ApiModel &model, const OwnerModel &owner) {
  // The order decides overloads: the class's own methods are tried first, but a superclass method
  // can still be chosen if those refuse the arguments.
  std::vector<Candidates> out;
  for (const OwnerModel *c : classChain(model, owner)) out.push_back({&c->methods, "method of " + ownerText(*c), true});
  return out;
}

std::vector<Candidates> sharedCandidates(const ApiModel &model, const OwnerModel &owner) {
  std::vector<Candidates> out;
  // Modules and interfaces hold their callable methods in the ordinary list and have no superclass
  // chain to follow here.
  if (owner.kind == Kind::Module || owner.kind == Kind::Interface) {
    out.push_back({&owner.methods, "method of " + ownerText(owner), false});
    return out;
  }
  if (owner.kind == Kind::Extension) {
    // A directly registered extension's methods take the extended object first: here nil.
    out.push_back({&owner.methods, "method (on nil) of " + ownerText(owner), true});
    return out;
  }
  for (const OwnerModel *c : classChain(model, owner))
    out.push_back({&c->sharedMethods, "shared method of " + ownerText(*c), false});
  return out;
}

// Global methods and every module's methods.
std::vector<Candidates> globalCandidates(const ApiModel &model) {
  // Lists follow the order of the model's owners, so when two modules have a method of the same
  // name, the first that takes the arguments is called.
  std::vector<Candidates> lists;
  for (const OwnerModel &o : model.owners)
    if (o.kind == Kind::Global) lists.push_back({&o.methods, "global method", false});
    else if (o.kind == Kind::Module) lists.push_back({&o.methods, "method of module " + o.name, false});
  return lists;
}

// The owner and member an expression names: after new, all names may name a
// (nested) class; otherwise the last name is the member.
struct Resolved {
  const OwnerModel *owner = nullptr;
  std::string member;
};

std::optional<Resolved> resolve(const ApiModel &model, const Expression &e, std::string &problem) {
  // new A.B is first tried as the nested class A.B, which leaves the member empty and shows the
  // instance. Only if there is no such class does it mean member B of class A. Arguments or an
  // assigned value rule out the first reading.
  if (e.isNew && !e.hasArguments && !e.assigned)
    if (const OwnerModel *o = findOwner(model, e.owner + (e.member.empty() ? "" : "." + e.member), true))
      return Resolved{o, ""};
  // A null owner sends runCall to the global and module methods.
  if (e.owner.empty()) return Resolved{nullptr, e.member};
  if (const OwnerModel *o = findOwner(model, e.owner, e.isNew)) return Resolved{o, e.member};
  problem = (e.isNew ? "no registered class " : "no registered class or module ") + e.owner;
  return std::nullopt;
}

// --handle EVENT[=VALUE]: the event's declaration on self's class chain
// and the value the handler answers.
struct Handling {
  std::string event;
  hl::Signature signature;
  hl::TypeInfo result;
  json lent = json::object();  // String and Text arguments of the last call, read while it ran
  uint64_t answer = 0;         // what the handler answers; plugin-host's own reference to a handle
};

// Where the calling convention put each parameter: the index of its
// register in the recorded class, or nothing when it went on the stack.
struct ArgumentPlace {
  const hl::Parameter *parameter;
  hl::TypeInfo type;
  bool real;
  std::optional<int> index;
};

std::vector<ArgumentPlace> argumentPlaces(const hl::Signature &s, const Scope &scope) {
  std::vector<ArgumentPlace> places;
  // The two register classes are counted apart. For parameters (a As Double, b As Integer, c As
  // Double), a gets floating 0, b general 1 and c floating 1.
  int general = 1, floating = 0;  // self is the first general argument
  for (const hl::Parameter &p : s.params) {
    hl::TypeInfo t = typeOf(p.type, scope).info;
    // A ByRef parameter travels as an address, so even a ByRef Double takes a general register.
    bool real = t.kind == hl::Kind::Real && !p.byRef;
    int &next = real ? floating : general;
    std::optional<int> index;
    // The counter moves only when a register is given out. Once one class is full, later
    // parameters of the other class can still get theirs.
    if (next < (real ? kRecordedFloating : kRecordedGeneral)) index = next++;
    // Keeps a pointer to the parameter, so the signature must outlive the places.
    places.push_back({&p, t, real, index});
  }
  return places;
}

// Picks the arguments whose characters must be copied during the event. A ByRef one is left out
// because its register holds an address and not the string handle.
bool readWhileLent(const ArgumentPlace &a) {
  return !a.real && !a.parameter->byRef && (a.type.kind == hl::Kind::String || a.type.kind == hl::Kind::Text);
}

std::optional<std::string> attachHandler(const std::string &spec, REALobject self, const Scope &scope, Handling &out) {
  // Splits at the first equals sign, so the value may contain more of them. Without one, the whole
  // text is the event name and the handler answers zero.
  size_t eq = spec.find('=');
  std::string name = spec.substr(0, eq);
  standin::Host &host = standin::Host::instance();
  std::optional<hl::Signature> found;
  for (const std::string &d : host.eventsOf(self))
    if (auto sig = hl::parseSignature(d); sig && same(sig->name, name)) {
      found = *sig;
      out.event = d;
    }
  if (!found) return "no event " + name + " on this instance's class";
  // The copy in out is what argumentPlaces is given below, as the callback keeps pointers to its
  // parameters after this function has returned.
  out.signature = *found;
  out.result = typeOf(found->result, scope).info;
  // One of the two may receive the answer, by the result's kind; the other stays zero.
  uint64_t word = 0, real = 0;
  if (eq != std::string::npos) {
    auto value = parseLiteral(spec.substr(eq + 1));
    if (!value || !fits(*value, out.result))
      return "--handle " + name + ": '" + spec.substr(eq + 1) + "' is no value of " + found->result.spelling();
    uint64_t slot = slotOf(*value, out.result);
    (out.result.kind == hl::Kind::Real ? real : word) = slot;
    // Only a non-Real answer is kept, since it may be a handle that must be locked on every call
    // and released at the end. The bits of a Real never are.
    if (out.result.kind != hl::Kind::Real) out.answer = slot;
  }
  answerEvents(word, real);
  // The returned record is dropped on purpose: events from before this point must not count as
  // calls of the handler.
  takeRecordedEvent();
  // A String or Text argument is lent for the call only: its characters are
  // copied while the handler runs, never read after it.
  // A returned String, Text or object hands a reference to the plug-in on
  // every call; plugin-host keeps its own until the call is reported.
  duringEvents([&out, places = argumentPlaces(out.signature, scope)](const RecordedEvent &r) {
    // Runs during each event and writes through a reference to out, so the Handling must stay in
    // place until handledJson clears the callback. A later call overwrites the texts of an earlier
    // one.
    for (const ArgumentPlace &a : places)
      if (readWhileLent(a) && a.index) out.lent[a.parameter->name] = valueOf(r.general[*a.index], a.type, false);
    lockHandle(out.answer, out.result);
  });
  if (!host.attachEventHandler(self, name, eventRecorder())) return "the host did not attach a handler to " + name;
  return std::nullopt;
}

// What the handler saw: calls and the last call's arguments, each from the
// register the calling convention put it in (self first).
json handledJson(const Handling &h, const Scope &scope) {
  // The callback goes first: it locks the answer, which must not happen once the reference is
  // given up in the next step.
  duringEvents({});
  // Gives back plugin-host's own reference before runCall asks for leaks; otherwise a String
  // answer would be counted as one.
  releaseHandle(h.answer, h.result);
  RecordedEvent r = takeRecordedEvent();
  json args = json::object();
  for (const ArgumentPlace &a : argumentPlaces(h.signature, scope)) {
    const hl::Parameter &p = *a.parameter;
    // A parameter without a register was not recorded, so its value cannot be shown.
    if (!a.index) {
      args[p.name] = "(passed on the stack)";
      continue;
    }
    uint64_t slot = a.real ? r.floating[*a.index] : r.general[*a.index];
    // The text copied during the event is used here; the handle in the register may be gone by
    // now.
    if (readWhileLent(a) && h.lent.contains(p.name))
      args[p.name] = r.calls ? h.lent[p.name] : json(nullptr);
    // Any other handle was borrowed for the call only: named, never read after it.
    else if (a.type.ownership == hl::Ownership::HostReference || p.byRef)
      args[p.name] = slot ? json("(a " + p.type.spelling() + ")") : json(nullptr);
    else
      args[p.name] = r.calls ? valueOf(slot, a.type, false) : json(nullptr);
  }
  return json{{"event", h.event}, {"calls", r.calls}, {"arguments", args}};
}

}  // namespace

int runCall(const Expression &given, const RunReport &startup, const Options &options,
            const std::function<int(const std::string &)> &fail) {
  auto notSupported = [](const std::string &what) {
    std::cerr << "plugin-host: " << what << '\n';
    return kNotSupported;
  };
  // The owner, the target and the property found below all point into this model, so it has to
  // live until the end of the function.
  ApiModel model = buildModel(startup);
  Scope scope(model);
  std::string problem;
  std::optional<Resolved> resolved = resolve(model, given, problem);
  if (!resolved) return fail(problem);
  Expression e = given;
  // resolve may have used the member as part of a class name. An empty member from here on means
  // that the new instance itself is shown.
  e.member = resolved->member;
  const OwnerModel *owner = resolved->owner;
  std::optional<Target> target;
  std::optional<Refusal> refusal;
  bool named = false;
  // Stops at the first list that yields a target and keeps the first refusal over all lists, which
  // comes from the nearest class.
  auto tryAll = [&](const std::vector<Candidates> &lists) {
    for (const Candidates &c : lists) {
      if (target) break;
      auto r = choose(c, e, scope, target, named);
      if (!refusal) refusal = r;
    }
  };
  // X = v may mean a property or a method's setter, while X(1) = v can only mean a method and
  // takes the ordinary branches.
  bool propertyAssignment = e.assigned && !e.hasArguments;
  if (propertyAssignment) {
    // A property takes "= value", or a method through its setterFunction.
    if (e.isNew && !e.member.empty()) tryAll(instanceCandidates(model, *owner));
    else if (owner) tryAll(sharedCandidates(model, *owner));
    else tryAll(globalCandidates(model));
  } else if (e.isNew && !e.member.empty()) {
    tryAll(instanceCandidates(model, *owner));
  } else if (owner && !e.isNew) {
    tryAll(sharedCandidates(model, *owner));
    // A class named without new may have the member only on its instances. Foo.Bar(1) then gets a
    // message saying to write new Foo.Bar, in place of a plain unknown name.
    if (!named && owner->kind == Kind::Class) {
      for (const Candidates &c : instanceCandidates(model, *owner))
        for (const MethodModel &m : *c.methods)
          if (m.signature && same(m.signature->name, e.member))
            return fail(e.member + " is an instance method of " + owner->path + ": call it as new " + owner->path +
                        "." + e.member + "(...)");
      // The shared property is checked first, because reading that one without an instance is
      // valid.
      if (!sharedProperty(model, *owner, e.member) && instanceProperty(model, *owner, e.member))
        return fail(e.member + " is an instance property of " + owner->path + ": read it as new " + owner->path +
                    "." + e.member);
    }
  } else if (!e.isNew) {
    tryAll(globalCandidates(model));
  }
  std::optional<PropertyTarget> property;
  // Methods go before properties: once a method of that name came into question, its refusal is
  // reported and no property is tried.
  if (!e.member.empty() && !target && !named && owner)
    property = e.isNew ? instanceProperty(model, *owner, e.member) : sharedProperty(model, *owner, e.member);
  if (!e.member.empty() && !target && !property) {
    if (propertyAssignment) return fail("no registered property " + (e.owner.empty() ? "" : e.owner + ".") + e.member);
    if (!named) return fail("no registered method or property " + (e.owner.empty() ? "" : e.owner + ".") + e.member);
    // A type plugin-host cannot pass ends with kNotSupported; arguments that do not fit go to
    // fail.
    if (refusal && refusal->unsupported) return notSupported(e.member + ": " + refusal->text);
    return fail("wrong arguments: " + (refusal ? refusal->text : e.member));
  }
  if (property && e.hasArguments) return fail(e.member + " is a property: it takes no arguments");
  if (property && property->property->declaration && !propertyType(property->property->declaration->type, scope))
    return notSupported(e.member + " has the type " + property->property->declaration->type.spelling() +
                        ", which is not supported by plugin-host");
  // The host's standard accessor reaches only the instance's own data.
  if (property && !property->shared && property->property->outsideData)
    return fail(e.member + " has a " + *property->property->outsideData);

  json document = documentHead("call");
  document["call"] = e.source;
  standin::Host &host = standin::Host::instance();
  json startupDocument = toJson(startup, model);
  document["startup"] = startupDocument;
  // What start-up left behind is already in the startup document. Clearing it here keeps old
  // violations and a pending exception from being charged to the call.
  host.takeViolations();
  host.takePendingException();
  enterPhase("the call");
  Outcome outcome;
  REALobject self = nullptr;
  if (e.isNew) {
    // The constructor may run plug-in code, so its log, output and violations are observed as part
    // of the call.
    observed(outcome, [&] { self = newAsDeveloperCode(model, *owner); });
    if (!self) return fail("the host could not create a " + owner->name);
  }
  std::optional<Handling> handling;
  if (options.handle) {
    if (!self) return fail("--handle needs a new instance: new Class.Method(...)");
    // The Handling is put in its final place before attaching, as the event callback keeps a
    // reference to it.
    handling.emplace();
    if (auto why = attachHandler(*options.handle, self, scope, *handling)) {
      observed(outcome, [&] { releaseObject(self); });
      return fail(*why);
    }
  }
  if (target) {
    document["method"] = target->where + ": " + target->method->declaration.orNone() + (target->setter ? " (its setter)" : "");
    const REALmethodDefinition &r = *target->method->record;
    // self is null unless the expression began with new. The function and the signature are
    // switched together, so a setter is called with its extra value parameter.
    Outcome called = invoke(target->setter ? r.setterFunction : r.function,
                            target->setter ? *target->setter : *target->method->signature, scope, target->instance, self,
                            target->args);
    // outcome is replaced by called below. Inserting the constructor's entries at the front saves
    // them and keeps the order of events.
    called.log.insert(called.log.begin(), outcome.log.begin(), outcome.log.end());
    called.output.insert(called.output.begin(), outcome.output.begin(), outcome.output.end());
    called.violations.insert(called.violations.begin(), outcome.violations.begin(), outcome.violations.end());
    outcome = called;
  } else if (property) {
    const REALproperty &p = *property->property->record;
    document["property"] = property->where + ": " + propertyText(*property->property);
    PropertyPlace place = placeOf(*property, self);
    if (e.assigned) {
      if (auto why = writeProperty(p, place, scope, *e.assigned, outcome)) {
        observed(outcome, [&] { releaseObject(self); });
        // The wording of the reason decides the exit status: a text with "type" or "standard
        // accessor" in it gives kNotSupported, any other goes to fail. Changing the messages of
        // writeProperty can therefore change the status.
        bool unsupported = why->find("type") != std::string::npos || why->find("standard accessor") != std::string::npos;
        if (unsupported) return notSupported(e.member + " " + *why + ": setting it is not supported by plugin-host");
        return fail(e.member + " " + *why);
      }
      document["assigned"] = literalJson(*e.assigned);
    }
    // After an assignment the property is read back, so the result is what the getter returns and
    // not simply the value given. A write-only property shows no result.
    if (p.getter) {
      Outcome read = readProperty(p, place, scope);
      outcome.hasResult = read.hasResult;
      outcome.result = read.result;
      addObserved(outcome, read);
      // Copied only if the read raised one, so an exception from the assignment is not wiped out
      // by a clean read.
      if (read.exception) outcome.exception = read.exception;
    }
  } else {
    document["properties"] = newInstanceDocument(model, scope, *owner, self, outcome);
  }
  // Comes before the release, so the callback is cleared by the time the destructor runs, and
  // events raised there are not in the report.
  if (handling) document["handled"] = handledJson(*handling, scope);
  observed(outcome, [&] { releaseObject(self); });  // the instance's destructor is plug-in code
  // Follows the release, so what the destructor logged or violated is included.
  document.update(outcomeJson(outcome));
  // The run ends with the call: every value still referenced is a leak.
  std::vector<std::string> leaks = host.leaks();
  document["leaks"] = leaks;
  document["messages"] = host.messages();
  // Starts from the start-up findings; violations and leaks of the call are added to them.
  StrictFindings findings = strictFindings(startupDocument);
  if (!outcome.violations.empty())
    findings.more.push_back(counted(outcome.violations.size(), "host violation in the call", "host violations in the call"));
  if (!leaks.empty()) findings.more.push_back(counted(leaks.size(), "leak", "leaks") + " at the end of the call");
  document["strict"] = options.strict ? strictJson(findings) : json(nullptr);
  if (options.json) {
    // Plug-in text may hold bytes that are not valid UTF-8. By default dump throws on those;
    // replace writes a substitute character instead.
    std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  } else {
    printOutcome(document);
    if (options.strict) std::cout << "\n" << strictLine(findings) << '\n';
  }
  // Under strict the findings alone decide the status, leaks included. Without it leaks are
  // printed, but only violations in the call give 1.
  if (options.strict) return findings.failed() ? 1 : 0;
  return outcome.violations.empty() ? 0 : 1;
}

}  // namespace plugin_host
