/*
 * Walks the methods registered for a class in order and runs the first parameterless one named
 * "Constructor" on the new instance.
 */
#include "NewInstance.h"

#include "Declaration.h"
#include "Invoke.h"
#include "StandinHost.h"

namespace plugin_host {

REALobject newAsDeveloperCode(const Owner &owner) {
  REALobject self = standin::Host::instance().newInstance(owner.name.c_str());
  if (!self) return nullptr;
  Methods methods = instanceMethods(owner);
  for (size_t i = 0; i < methods.count; ++i) {
    const REALmethodDefinition &m = methods.items[i];
    // An entry without a function or a declaration cannot be called, so the search goes on.
    if (!m.function || !m.declaration) continue;
    std::optional<Declaration> d = parseDeclaration(m.declaration);
    if (!d || d->name != "Constructor" || !d->params.empty()) continue;
    invoke(m.function, *d, true, self, {});
    break;
  }
  return self;
}

}  // namespace plugin_host
