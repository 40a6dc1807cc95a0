#include "Observation.h"

#include "Invoke.h"
#include "NewInstance.h"
#include "Plural.h"

namespace plugin_host {
namespace {

namespace hl = host_language;
using nlohmann::json;
using LK = Literal::Kind;
using Kind = OwnerModel::Kind;

Literal probe(const hl::TypeRef &type, bool sample) {
  Literal l;
  l.source = "(probe)";
  // Types without a case of their own, such as objects, get nil in both rounds.
  switch (hl::describe(type).kind) {
    case hl::Kind::Signed:
    case hl::Kind::Unsigned:
    case hl::Kind::Currency:
    case hl::Kind::Color:
      l.kind = LK::Integer;
      l.integer = sample ? 1 : 0;
      // Both integer fields are set, so the value is the same whichever of them is read.
      l.uinteger = uint64_t(l.integer);
      break;
    case hl::Kind::Real: l.kind = LK::Double; l.number = sample ? 1.5 : 0.0; break;
    case hl::Kind::Boolean: l.kind = LK::Boolean; l.boolean = sample; break;
    case hl::Kind::String:
    case hl::Kind::Text: l.kind = LK::String; l.text = sample ? "a" : ""; break;
    default: l.kind = LK::Nil; break;
  }
  return l;
}

// Dumping the message as JSON quotes it and escapes line breaks, which keeps the verdict on one
// line.
std::string exceptionText(const standin::RaisedException &e) {
  return "raises " + e.className + (e.message.empty() ? "" : ": " + json(e.message).dump());
}

// What one observation or two say about the member.
std::string verdict(const std::vector<Outcome> &outcomes) {
  size_t violations = 0;
  for (const Outcome &o : outcomes) violations += o.violations.size();
  std::string tail = violations ? " (the host recorded " + counted(violations, "violation", "violations") + ")" : "";
  // An exception outranks any answer: if only the second call raises, the verdict is still
  // "raises", with the violations of both calls in the tail.
  for (const Outcome &o : outcomes)
    if (o.exception) return exceptionText(*o.exception) + tail;
  // One answer that is not neutral is enough for "real back end": 0 for the neutral arguments and
  // 5 for the sample ones counts as real.
  bool answers = false, neutral = true;
  for (const Outcome &o : outcomes) {
    answers = answers || o.hasResult || !o.outParameters.empty();
    neutral = neutral && o.neutral;
  }
  if (!answers) return "no result" + tail;
  return (neutral ? "neutral answer" : "real back end") + tail;
}

class Observer {
 public:
  explicit Observer(const ApiModel &model) : model_(model), scope_(model) {}

  std::string method(const MethodModel &m, const OwnerModel &owner, bool instance) {
    if (!m.hasFunction) return "no handler";
    if (!m.signature) return "not called (declaration not understood)";
    if (auto t = unsupportedType(*m.signature, scope_)) return "not called (type " + *t + ")";
    std::vector<Outcome> outcomes;
    // Each round makes its own instance, so state left by the first call does not reach the second
    // through it.
    for (bool sample : {false, true}) {
      std::vector<Literal> args;
      for (const hl::Parameter &p : m.signature->params) args.push_back(probe(p.type, sample));
      // This stays null for shared and module methods, and for owners that are neither class nor
      // control, such as extensions.
      REALobject self = nullptr;
      // A control's instance is the host's headless one.
      if (instance && (owner.kind == Kind::Class || owner.kind == Kind::Control)) {
        self = newAsDeveloperCode(model_, owner);
        if (!self) {
          standin::Host::instance().takeViolations();  // the failed creation's, not the next member's
          return "not called (the host could not create an instance)";
        }
      }
      outcomes.push_back(invoke(m.record->function, *m.signature, scope_, instance, self, args));
      releaseObject(self);
      // The outcome is already stored, so this drops only what is still recorded, including
      // anything from the release, before the next call.
      standin::Host::instance().takeViolations();
    }
    return verdict(outcomes);
  }

  std::string property(const PropertyModel &p, const OwnerModel &owner, bool shared) {
    const REALproperty &r = *p.record;
    if (!r.getter) return "not readable";
    // An instance property with a standard getter is answered without a call; a shared one goes on
    // to be read.
    if (!shared && p.standardGetter) return "stored in the instance";
    if (!p.declaration || !callableType(p.declaration->type, scope_)) return "not read (type " + p.type.orNone() + ")";
    REALobject self = nullptr;
    if (!shared) {
      self = newAsDeveloperCode(model_, owner);
      if (!self) {
        standin::Host::instance().takeViolations();  // the failed creation's, not the next member's
        return "not read (the host could not create an instance)";
      }
    }
    Outcome o = readProperty(r, PropertyPlace{self, shared}, scope_);
    releaseObject(self);
    standin::Host::instance().takeViolations();
    return verdict({o});
  }

 private:
  const ApiModel &model_;
  Scope scope_;
};

}  // namespace

// The static empty string outlives the call, so a reference can be returned for an unknown member
// too.
const std::string &Observations::of(const void *member) const {
  static const std::string kNone;
  auto it = verdicts.find(member);
  return it == verdicts.end() ? kNone : it->second;
}

const char *const kHowObserved =
    "\"On Linux\" was observed, not declared: `plugin-host --markdown` started the plug-in in the stand-in "
    "host and called each method once with neutral arguments (0, 0.0, false, \"\", nil) and once with sample "
    "arguments (1, 1.5, true, \"a\", nil for objects), instance methods on a new instance (class-extension methods on nil), and read each "
    "property once. *raises* means the host received that exception; *neutral answer* means every result and "
    "out-parameter was its type's neutral value (0 or -1, 0.0, false, nil or \"\") in both calls; *real back "
    "end* means some answer was not; *no result* means the method returns nothing, sets no out-parameter and "
    "raised nothing. A real back end that answers neutral values for these arguments is listed as neutral.";

Observations observe(const ApiModel &model) {
  Observations out;
  Observer observer(model);
  // Start-up's findings are the plain report's; each member starts clean.
  standin::Host::instance().takeViolations();
  // An exception still pending from start-up would otherwise be put down to the first member
  // called.
  standin::Host::instance().takePendingException();
  for (const OwnerModel *o : allOwners(model)) {
    bool classLike = o->kind == Kind::Class || o->kind == Kind::Extension || o->kind == Kind::Control ||
                     o->kind == Kind::MobileControl;
    bool moduleLike = o->kind == Kind::Module || o->kind == Kind::Global;
    // Members of other kinds of owner get no entry, so looking them up answers the empty string.
    if (!classLike && !moduleLike) continue;
    // The loops take members by reference because the address is the key. Module properties are
    // passed as shared and so are read without an instance.
    for (const PropertyModel &p : o->properties) out.verdicts[&p] = observer.property(p, *o, moduleLike);
    for (const PropertyModel &p : o->sharedProperties) out.verdicts[&p] = observer.property(p, *o, true);
    for (const MethodModel &m : o->methods) out.verdicts[&m] = observer.method(m, *o, classLike);
    for (const MethodModel &m : o->sharedMethods) out.verdicts[&m] = observer.method(m, *o, false);
  }
  return out;
}

}  // namespace plugin_host
