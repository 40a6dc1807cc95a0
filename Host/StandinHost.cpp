// The test API of the stand-in host.
#include <cstdlib>

#include "Encodings.h"
#include "HostEntries.h"
#include "HostState.h"
#include "Strings.h"

namespace standin {
namespace {

// The maps keep records already given back, and their buffers were poisoned at that moment, so
// each buffer is unpoisoned before clearing the map frees it.
void unpoisonData(const std::unordered_map<const void *, std::unique_ptr<DataRec>> &records) {
  for (auto &entry : records) unpoison(entry.second->buffer.data(), entry.second->buffer.size());
}

// Frees every object's memory and forgets every handle.
void forgetEverything() {
  State &s = state();
  unpoisonData(s.textData);
  for (auto &entry : s.objects) {
    ObjectRec &rec = *entry.second;
    // The memory block is freed by hand, since s.objects.clear() only destroys the records.
    // Unpoisoning comes first because a poisoned block must not go back to the allocator.
    unpoison(rec.memory, rec.size);
    std::free(rec.memory);
  }
  s.objects.clear();
  forgetStrings();
  s.textData.clear();
  s.classes.clear();
  s.extensions.clear();
  s.modules.clear();
  s.globalMethods.clear();
  s.registrations.clear();
  s.violations.clear();
  s.askedEntries.clear();
  s.unanswered.clear();
  s.pluginVersion.reset();
  s.notes.clear();
  clearExceptions();
  s.yields = 0;
  resetAreas();
}

// How many of the records are still alive.
template <typename Records>
size_t aliveIn(const Records &records) {
  size_t n = 0;
  for (auto &entry : records) n += entry.second->alive;
  return n;
}

}  // namespace

Host &Host::instance() {
  static Host host;
  return host;
}

void Host::reset(const HostConfig &config) {
  HostLock lock(state().mutex);
  // Without ownership of the lock nothing is touched: the old state and configuration both stay.
  if (!lock.owns()) return;
  if (insidePluginCall()) {
    // The records of the running calls would be freed under them.
    violation("Host::reset was called from plug-in code the host is running; nothing was reset.");
    return;
  }
  // Calls into plug-in code on other threads hold addresses of records.
  lock.waitUntilIdle();
  // Must precede addFrameworkClasses, as it empties s.classes.
  forgetEverything();
  disarmFaults();
  state().config = config;
  addFrameworkClasses(state());
}

const HostConfig &Host::config() const { return state().config; }

// Released records stay in their containers until reset, so this walks them all and counts by the
// alive flag; a container's size would include the dead.
size_t Host::live(Kind kind) const {
  HostLock lock(state().mutex);
  switch (kind) {
    case Kind::String: return aliveIn(stringsState().strings.records());
    case Kind::Object: return aliveIn(state().objects);
    case Kind::StringData: return aliveIn(stringsState().data);
    case Kind::TextData: return aliveIn(state().textData);
  }
  return 0;
}

int64_t Host::refCount(const void *handle) const {
  HostLock lock(state().mutex);
  // The string table is asked first because it recognises a handle by address alone; whatever it
  // does not know is looked up as an object.
  if (const StringRec *s = stringsState().strings.find(handle)) return s->alive ? s->refCount : 0;
  ObjectRec *rec = objectRec(handle);
  return rec && rec->alive ? refCountField(*rec) : 0;
}

std::vector<std::string> Host::violations() const {
  HostLock lock(state().mutex);
  return state().violations;
}

std::vector<std::string> Host::takeViolations() {
  HostLock lock(state().mutex);
  std::vector<std::string> taken;
  // Swapping under one lock reads and empties the list in a single step, so no violation can be
  // lost between the two.
  taken.swap(state().violations);
  return taken;
}

REALstring Host::makeString(std::string_view bytes, uint32_t encoding) {
  HostLock lock(state().mutex);
  return newString(bytes, encoding);
}

std::string Host::bytes(REALstring s) const {
  HostLock lock(state().mutex);
  const StringRec *rec = stringsState().strings.find(s);
  // A released string still has its record, but its bytes are overwritten and poisoned, so alive
  // is checked before they are read. Nil finds no record and gives empty bytes too.
  if (!rec || !rec->alive) return {};
  return std::string(stringBytes(*rec));
}

uint32_t Host::encoding(REALstring s) const {
  HostLock lock(state().mutex);
  const StringRec *rec = stringsState().strings.find(s);
  if (!rec || !rec->alive) return kNoEncoding;
  return rec->encoding;
}

REALobject Host::newInstance(const char *className) { return PluginNewInstance(className); }

std::string Host::className(REALobject o) const {
  HostLock lock(state().mutex);
  ObjectRec *rec = objectRec(o);
  // Unlike instanceData, this also answers for a released object whose record is still kept.
  return rec ? rec->cls->name : std::string();
}

void *Host::instanceData(REALobject o) const {
  HostLock lock(state().mutex);
  ObjectRec *rec = objectRec(o);
  return rec && rec->alive ? rec->memory + kHeaderSize : nullptr;
}

}  // namespace standin
