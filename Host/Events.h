// Events and delegates: the host's numbering of the events plug-in classes
// define, the handlers attached to an instance's events (the developer's,
// by AddHandler or through the host's face), and delegate objects.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HostState.h"

namespace standin {

// An event a registered class defines: the host wrote its number into the
// event record's forSystemUse.
struct EventRec {
  const ClassInfo *owner;
  std::string name;         // the declaration's name, before "("
  std::string declaration;  // as registered
};

// The area's state: the events numbered from 1 in order, and the handlers
// attached to instances' events by lower-case event name.
struct EventState {
  std::vector<EventRec> events;
  std::map<std::pair<const void *, std::string>, void *> handlers;
};

// Numbers the events of a class just registered (from 1).
void numberEvents(ClassInfo &c);

// The handler attached to the instance's event, or null.
void *eventHandler(const void *instance, const std::string &eventName);

}  // namespace standin
