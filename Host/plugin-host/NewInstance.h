// An instance as the developer's `New CLASS` makes it.
#pragma once

#include "ApiIndex.h"
#include "REALplugin.h"

namespace plugin_host {

// The host's new instance of the class, then its parameterless
// "Constructor" method when the class has one (the language runs it on
// New; PluginNewInstance does not). Nil when the host cannot create it.
REALobject newAsDeveloperCode(const Owner &owner);

}  // namespace plugin_host
