// Shared properties of registered classes, class extensions and modules,
// reached by owner and name through their handlers.
#include <string>

#include "HostState.h"
#include "REALaccessors.h"

namespace standin {
namespace {

// Cuts the type at the first space, equals sign or parenthesis, so "Boolean = True" counts as
// Boolean. With none of these the whole text is compared, and a null type is no match.
bool isBoolean(const char *type) {
  std::string t = type ? type : "";
  return sameName(t.substr(0, t.find_first_of(" =(")), "Boolean");
}

const REALproperty *byName(const REALproperty *list, size_t count, const std::string &name) {
  if (!list) return nullptr;
  for (size_t i = 0; i < count; ++i)
    if (list[i].name && sameName(list[i].name, name)) return &list[i];
  return nullptr;
}

// The registered shared property of the owner, or null.
const REALproperty *sharedProperty(const std::string &owner, const std::string &name) {
  // An owner that lacks the property does not end the search. A class's extensions are tried after
  // the class itself, which is also how a property added to a built-in class is found.
  State &s = state();
  for (auto &c : s.classes)
    if (c->builtin == Builtin::None && sameName(c->name, owner))
      if (const REALproperty *p = byName(c->sharedProperties, c->sharedPropertyCount, name)) return p;
  for (const ExtensionRec &e : s.extensions)
    if (sameName(e.className, owner))
      if (const REALproperty *p = byName(e.members.sharedProperties, e.members.sharedPropertyCount, name))
        return p;
  // A module's properties are shared: there is no instance.
  for (const auto &m : s.modules)
    if (sameName(m->name, owner))
      if (const REALproperty *p = byName(m->properties, m->propertyCount, name)) return p;
  return nullptr;
}

// Returns false so that a caller can report and fail in one statement.
bool escaped(const char *entry, const std::string &owner, const std::string &name) {
  violation(std::string(entry) + ": the accessor of " + owner + "." + name +
            " let a C++ exception escape into the host.");
  return false;
}

// A standard accessor is not a function to call from here, so such a property gives false, as a
// missing accessor does.
bool callable(REALproc accessor) { return accessor && !IsStandardAccessor(accessor); }

}  // namespace

bool Host::getSharedBoolean(const std::string &owner, const std::string &name, bool *out) {
  return guarded("getSharedBoolean", false, [&] {
    const REALproperty *p = sharedProperty(owner, name);
    if (!p || !out || !isBoolean(p->type) || !callable(p->getter)) return false;
    // Shared accessors take no instance; the cast must match the plug-in's real signature.
    auto getter = reinterpret_cast<bool (*)()>(p->getter);
    bool value = false;
    // The result lands in a local first, so the caller's variable is unchanged when the getter
    // fails.
    if (!callPlugin([&] { value = getter(); })) return escaped("getSharedBoolean", owner, name);
    *out = value;
    return true;
  });
}

bool Host::setSharedBoolean(const std::string &owner, const std::string &name, bool value) {
  return guarded("setSharedBoolean", false, [&] {
    const REALproperty *p = sharedProperty(owner, name);
    if (!p || !isBoolean(p->type) || !callable(p->setter)) return false;
    auto setter = reinterpret_cast<void (*)(bool)>(p->setter);
    if (!callPlugin([&] { setter(value); })) return escaped("setSharedBoolean", owner, name);
    return true;
  });
}

}  // namespace standin
