/*
 * Follows superclass names through the model to find a class's registered ancestors, and uses that
 * chain to run the nearest parameterless constructor on an instance the host has just made.
 */
#include "NewInstance.h"

#include "Invoke.h"
#include "StandinHost.h"

namespace plugin_host {

namespace hl = host_language;
using Kind = OwnerModel::Kind;

namespace {

// Far more than any real hierarchy; ends a chain that loops.
constexpr size_t kMaxChain = 64;

bool isClassLike(const OwnerModel &o) { return o.kind == Kind::Class || o.kind == Kind::Control; }

}  // namespace

std::vector<const OwnerModel *> classChain(const ApiModel &model, const OwnerModel &owner) {
  std::vector<const OwnerModel *> chain{&owner};
  std::vector<const OwnerModel *> all = allOwners(model);
  while (chain.size() < kMaxChain && chain.back()->superName) {
    const OwnerModel *super = nullptr;
    // The search does not stop at a match, so among owners of the same name the last one is taken.
    for (const OwnerModel *o : all)
      if (isClassLike(*o) && (hl::sameName(o->path, *chain.back()->superName) || hl::sameName(o->name, *chain.back()->superName)))
        super = o;
    if (!super) break;
    // A superclass already in the chain ends it: A, B, A yields A and B.
    for (const OwnerModel *seen : chain)
      if (seen == super) return chain;
    chain.push_back(super);
  }
  return chain;
}

REALobject newAsDeveloperCode(const ApiModel &model, const OwnerModel &owner) {
  REALobject self = standin::Host::instance().newInstance(owner.path.c_str());
  if (!self) return nullptr;
  for (const OwnerModel *c : classChain(model, owner))
    for (const MethodModel &m : c->methods) {
      // Constructors with parameters, without a function or with an unreadable declaration are
      // passed over.
      if (!m.hasFunction || !m.signature || !hl::sameName(m.signature->name, "Constructor") ||
          !m.signature->params.empty())
        continue;
      invoke(m.record->function, *m.signature, Scope(model), true, self, {});
      return self;
    }
  return self;
}

}  // namespace plugin_host
