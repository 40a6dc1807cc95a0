// Events and delegates. An event's number is what the host wrote into the
// event record's forSystemUse; GetEventInstance answers the handler attached
// to that event of the instance (its class or a superclass defines it), or
// nil when none is. Handlers are attached per instance, by the plug-in
// (PluginAddEventHandler, as AddHandler) or by the host's face (what a
// developer's code would implement); a handler is called as
// R h(REALobject self, args...). A delegate is an object of the framework
// class Delegate carrying the invoker PluginGetDelegateInvoker answers.
#include "Events.h"

#include <cstring>

#include "HostEntries.h"

namespace standin {
namespace {

std::string nameOfDeclaration(const char *declaration) {
  std::string d = declaration ? declaration : "";
  const size_t start = d.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return d.substr(start, d.find_first_of(" \t(", start) - start);
}

std::string key(const std::string &eventName) {
  std::string k = eventName;
  for (char &c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return k;
}

// The event of that name the object's class chain defines.
const EventRec *definedEvent(const ObjectRec &rec, const std::string &eventName) {
  for (const EventRec &e : areaState<EventState>().events)
    if (sameName(e.name, eventName) && isA(rec.cls, e.owner)) return &e;
  return nullptr;
}

struct DelegatePayload : Payload {
  void *invoker = nullptr;
  void *target = nullptr;
};

bool attach(REALobject o, REALstring eventName, void *handler, const char *entry, bool add) {
  ObjectRec *rec = liveObject(o, entry);
  if (!rec || !eventName || !liveString(eventName, entry)) return false;
  const std::string name = stringUtf8(eventName);
  if (!definedEvent(*rec, name)) return false;
  auto &handlers = areaState<EventState>().handlers;
  const auto k = std::make_pair(static_cast<const void *>(o), key(name));
  if (add) {
    if (!handler) return false;
    handlers[k] = handler;
    return true;
  }
  auto it = handlers.find(k);
  if (it == handlers.end() || it->second != handler) return false;
  handlers.erase(it);
  return true;
}

}  // namespace

void numberEvents(ClassInfo &c) {
  if (!c.events || reinterpret_cast<uintptr_t>(c.events) % alignof(REALevent) != 0) return;
  for (size_t i = 0; i < c.eventCount; ++i) {
    areaState<EventState>().events.push_back(EventRec{&c, nameOfDeclaration(c.events[i].declaration),
                                      c.events[i].declaration ? c.events[i].declaration : ""});
    c.events[i].forSystemUse = static_cast<RBInteger>(areaState<EventState>().events.size());
  }
}

void *eventHandler(const void *instance, const std::string &eventName) {
  auto it = areaState<EventState>().handlers.find(std::make_pair(instance, key(eventName)));
  return it == areaState<EventState>().handlers.end() ? nullptr : it->second;
}

namespace plain {
void *GetEventInstance(REALcontrolInstance instance, RBInteger event) {
  ObjectRec *rec = liveObject(instance, currentEntry());
  if (!rec) return nullptr;
  if (event < 1 || static_cast<size_t>(event) > areaState<EventState>().events.size()) {
    violation(std::string(currentEntry()) + " was given " + std::to_string(event) +
              ", which is no event number the host wrote into an event record.");
    return nullptr;
  }
  const EventRec &e = areaState<EventState>().events[static_cast<size_t>(event - 1)];
  if (!isA(rec->cls, e.owner)) {
    violation(std::string(currentEntry()) + " was given the event " + e.owner->name + "." + e.name + " for an object of class " +
              rec->cls->name + ".");
    return nullptr;
  }
  return eventHandler(instance, e.name);
}

RBBoolean PluginIsEventHandled(REALobject o, REALstring eventName) {
  ObjectRec *rec = liveObject(o, currentEntry());
  if (!rec || !eventName || !liveString(eventName, currentEntry())) return 0;
  return eventHandler(o, stringUtf8(eventName)) != nullptr;
}

RBBoolean PluginAddEventHandler(REALobject o, REALstring eventName, void *handler) {
  return RBBoolean(attach(o, eventName, handler, currentEntry(), true));
}

RBBoolean PluginRemoveEventHandler(REALobject o, REALstring eventName, void *handler) {
  return RBBoolean(attach(o, eventName, handler, currentEntry(), false));
}

void *PluginGetDelegateInvoker(REALobject delegate) {
  ObjectRec *rec = liveObjectOfClass(delegate, "Delegate", "delegate", currentEntry());
  if (!rec || !rec->payload) return nullptr;
  return static_cast<DelegatePayload *>(rec->payload.get())->invoker;
}
}  // namespace plain

// --- The host's face ---

bool Host::attachEventHandler(REALobject o, const std::string &eventName, void *handler) {
  return guarded("attachEventHandler", false, [&] {
    ObjectRec *rec = liveObject(o, "attachEventHandler");
    if (!rec || !handler || !definedEvent(*rec, eventName)) return false;
    areaState<EventState>().handlers[std::make_pair(static_cast<const void *>(o), key(eventName))] = handler;
    return true;
  });
}

std::vector<std::string> Host::eventsOf(REALobject o) {
  return guarded("eventsOf", std::vector<std::string>(), [&] {
    std::vector<std::string> out;
    ObjectRec *rec = liveObject(o, "eventsOf");
    if (rec)
      for (const EventRec &e : areaState<EventState>().events)
        if (isA(rec->cls, e.owner)) out.push_back(e.declaration);
    return out;
  });
}

REALobject Host::makeDelegate(void *invoker, void *target) {
  return guarded("makeDelegate", REALobject(nullptr), [&]() -> REALobject {
    REALobject o = allocateObject(findClass("Delegate"), 0);
    if (!o) return nullptr;
    auto payload = std::make_unique<DelegatePayload>();
    payload->invoker = invoker;
    payload->target = target;
    objectRec(o)->payload = std::move(payload);
    return o;
  });
}

}  // namespace standin
