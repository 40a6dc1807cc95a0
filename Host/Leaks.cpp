// Ownership at the end of a run: what the plug-in still holds. The host
// releases no instance field after an object's destructor (the plug-in's
// finalizer does, as the SDK tells it to); a handle a standard-accessor
// field still held then is remembered by class and field, and every value
// still referenced when the report is asked for is a leak.
#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "Arrays.h"
#include "HostState.h"
#include "Strings.h"
#include "REALaccessors.h"
#include "PropertyAccess.h"

namespace standin {
namespace {

// Handles standard-accessor fields still held after their object's
// destructor, by "Class.Field".
struct LeftInFields {
  std::unordered_map<const void *, std::string> where;
};

bool isHandleKind(host_language::Kind k) {
  using host_language::Kind;
  return k == Kind::String || k == Kind::Text || k == Kind::Object || k == Kind::Variant || k == Kind::Array ||
         k == Kind::Named;
}

bool liveHandle(const void *h) {
  if (isLiveString(static_cast<REALstring>(const_cast<void *>(h)))) return true;
  const ObjectRec *rec = objectRec(h);
  return rec && rec->alive;
}

std::string references(int64_t count) {
  return std::to_string(count) + (count == 1 ? " reference" : " references");
}

// What the host itself holds: a pending exception, the arrays it keeps.
std::set<const void *> heldByTheHost() {
  std::set<const void *> held;
  for (const auto &[thread, e] : state().exceptions) {
    if (e.topPending) held.insert(e.topPending);
    for (REALobject f : e.frames)
      if (f) held.insert(f);
  }
  for (const void *a : arrayState().held) held.insert(a);
  for (const void *h : std::set<const void *>(held))
    if (ObjectRec *rec = objectRec(h))
      if (const auto *p = dynamic_cast<const ExceptionPayload *>(rec->payload.get()); p && p->message)
        held.insert(p->message);
  return held;
}

}  // namespace

void noteLeftHandles(ObjectRec &rec, const std::vector<ClassInfo *> &chain) {
  for (const ClassInfo *c : chain) {
    if (!c->properties) continue;
    for (size_t i = 0; i < c->propertyCount; ++i) {
      const REALproperty &p = c->properties[i];
      if (!IsStandardAccessor(p.getter) && !IsStandardAccessor(p.setter)) continue;
      FoundProperty f;
      f.property = &p;
      f.owner = c;
      host_language::TypeRef ref;
      std::string type = p.type ? p.type : "";
      ref.name = type.substr(0, type.find_first_of(" =\t"));
      f.type = host_language::describe(ref);
      if (!isHandleKind(f.type.kind)) continue;
      const int64_t param = p.param;
      if (param < 0 || static_cast<uint64_t>(param) + sizeof(void *) > c->dataSize ||
          kHeaderSize + c->dataSize > rec.size)
        continue;
      const void *held;
      std::memcpy(&held, rec.memory + kHeaderSize + param, sizeof held);
      if (held && liveHandle(held)) areaState<LeftInFields>().where[held] = c->name + "." + (p.name ? p.name : "");
    }
  }
}

std::vector<std::string> Host::leaks() const {
  HostLock lock(state().mutex);
  std::vector<std::string> out;
  const std::set<const void *> held = heldByTheHost();
  auto where = [](const void *h) {
    auto it = areaState<LeftInFields>().where.find(h);
    return it == areaState<LeftInFields>().where.end() ? std::string()
                                            : ", left in " + it->second + " after its object's destructor";
  };
  for (const auto &[h, rec] : stringsState().strings.records()) {
    if (!rec->alive || held.count(h)) continue;
    std::string text(stringBytes(*rec).substr(0, 40));
    out.push_back("Leak: the string \"" + text + "\" (" + references(rec->refCount) + ")" + where(h) + ".");
  }
  for (const auto &[h, rec] : state().objects) {
    if (!rec->alive || held.count(h)) continue;
    out.push_back("Leak: an object of class " + rec->cls->name + " (" + references(refCountField(*rec)) + ")" +
                  where(h) + ".");
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace standin
