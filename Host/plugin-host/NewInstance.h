// An instance as the developer's `New CLASS` makes it, and the classes a
// class inherits from.
#pragma once

#include <vector>

#include "ApiModel.h"
#include "REALplugin.h"

namespace plugin_host {

// The class, then its superclass and so on, as far as the plug-in
// registered them (the framework's classes are the host's, not in the model).
std::vector<const OwnerModel *> classChain(const ApiModel &model, const OwnerModel &owner);

// The host's new instance of the class, then the parameterless
// "Constructor" method the class or, failing that, its nearest superclass
// registers (the language runs it on New; PluginNewInstance does not). Nil
// when the host cannot create it.
REALobject newAsDeveloperCode(const ApiModel &model, const OwnerModel &owner);

}  // namespace plugin_host
