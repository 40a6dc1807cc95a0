// Events and delegates: the host's numbering of the events plug-in classes
// define, the handlers attached to an instance's events (the developer's,
// by AddHandler or through the host's face), and delegate objects.
#pragma once

#include <string>

#include "HostState.h"

namespace standin {

// Numbers the events of a class just registered (from 1).
void numberEvents(ClassInfo &c);

// The handler attached to the instance's event, or null.
void *eventHandler(const void *instance, const std::string &eventName);

}  // namespace standin
