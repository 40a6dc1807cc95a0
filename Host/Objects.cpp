// Objects and classes: the 48-byte header, instantiation by class name with
// constructors, and destruction at the last release.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

constexpr int kMaxClassDepth = 64;
// More instance data than any class needs: a corrupt dataSize.
constexpr size_t kMaxInstanceBytes = size_t(1) << 30;

// The class chain of c from the root down to c.
std::vector<ClassInfo *> chainOf(ClassInfo *c) {
  // Each super class goes in at the front: for C under B under A the result is A, B, C. The size
  // limit also ends the walk on a cycle, so the result is never longer than kMaxClassDepth.
  std::vector<ClassInfo *> chain;
  for (ClassInfo *k = c; k && chain.size() < kMaxClassDepth; k = superOf(k)) chain.insert(chain.begin(), k);
  return chain;
}

using Handler = void (*)(REALobject);

// Runs a constructor or destructor with the host's lock released.
void callHandler(REALproc proc, REALobject o, const char *what, const std::string &className) {
  // A class without a constructor or destructor has a null handler, which is not an error.
  if (!proc) return;
  if (!callPlugin([&] { reinterpret_cast<Handler>(proc)(o); }))
    violation(std::string("The ") + what + " of " + className + " let a C++ exception escape into the host.");
}

// Instance bytes an object of c needs: the largest data size on its chain.
size_t instanceBytesOf(ClassInfo *c) {
  // The maximum is taken, not the sum, because offsets of all the classes count from the same
  // start just after the header. A chain with data sizes 16 and 40 needs 40 bytes, not 56.
  size_t bytes = 0;
  for (ClassInfo *k : chainOf(c)) bytes = std::max(bytes, k->dataSize);
  return bytes;
}

}  // namespace

void destroyObject(ObjectRec &rec) {
  rec.dying = true;
  auto o = reinterpret_cast<REALobject>(rec.memory);
  std::vector<ClassInfo *> chain = chainOf(rec.cls);
  // Destructors run from the most derived class to the root, the reverse of the constructors. The
  // fields must still be readable in noteLeftHandles, so that call comes after the last destructor
  // and before the memory is overwritten.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) callHandler((*it)->destructor, o, "destructor", (*it)->name);
  noteLeftHandles(rec, chain);
  destroyPayload(rec);
  rec.alive = false;
  rec.dying = false;
  // The count lives inside the object's memory, so it has to be written before the region is
  // poisoned.
  refCountField(rec) = 0;
  // Quarantined: the memory stays, poisoned, until reset.
  std::memset(rec.memory + kHeaderSize, 0xDD, rec.size - kHeaderSize);
  poison(rec.memory, rec.size);
}

namespace {

// Destroys the object released to zero once the entry's bookkeeping is done:
// its destructors run with the lock released, never in the middle of it.
void doom(ObjectRec &rec) {
  // Marked here and not only in destroyObject, because destruction may wait until the lock's
  // holder is done. Until then the flag stops unpin from dooming the object a second time.
  rec.dying = true;
  if (HostLock *held = heldLock()) {
    held->doom(rec);
  } else {
    destroyObject(rec);
  }
}

}  // namespace

void pin(ObjectRec &rec) { ++rec.pins; }

bool unpin(ObjectRec &rec) {
  // The result is true only when this call doomed the object. That needs the last pin gone and a
  // release to zero seen while pinned.
  if (--rec.pins > 0 || !rec.zeroWhilePinned) return false;
  rec.zeroWhilePinned = false;
  // The count is read again because a retain may have raised it after it touched zero; such an
  // object lives on.
  if (refCountField(rec) != 0 || rec.dying || !rec.alive) return false;
  doom(rec);
  return true;
}

ClassInfo *findClass(std::string_view name) {
  for (auto &c : state().classes)
    if (sameName(c->name, name)) return c.get();
  return nullptr;
}

ClassInfo *superOf(const ClassInfo *c) {
  if (!c || c->superName.empty()) return nullptr;
  ClassInfo *s = findClass(c->superName);
  // A class naming itself as its super is treated as a root. Longer cycles are not caught here, so
  // loops over superOf need their own depth limit.
  return s == c ? nullptr : s;
}

bool chainIsSound(const ClassInfo *c, const char *entry) {
  std::vector<const ClassInfo *> seen;
  // A missing super class and a cycle are told apart. For A under B under A, seen holds A and B
  // when A turns up again, and that is a violation; a name without a class is only noted as
  // missing.
  for (const ClassInfo *k = c; k && !k->superName.empty();) {
    seen.push_back(k);
    const ClassInfo *s = findClass(k->superName);
    if (!s) {
      // A framework class this host does not model (or one never
      // registered): a limit of the host, reported, not the plug-in's fault.
      const std::string missing = std::string(entry) + ": class " + c->name + " cannot be made: its superclass " +
                                  k->superName + " is a class this host does not have.";
      noteMissingClass(missing);
      return false;
    }
    if (std::find(seen.begin(), seen.end(), s) != seen.end()) {
      violation(std::string(entry) + ": the super classes of " + c->name + " form a cycle through " + s->name + ".");
      return false;
    }
    k = s;
  }
  return true;
}

ClassInfo *addClass(std::unique_ptr<ClassInfo> info) {
  if (info->name.empty()) {
    violation("registration: a class was registered without a name.");
    return nullptr;
  }
  if (findClass(info->name)) {
    violation("registration: class " + info->name + " was registered twice; the host keeps the first.");
    return nullptr;
  }
  state().classes.push_back(std::move(info));
  return state().classes.back().get();
}

ObjectRec *objectRec(const void *o) {
  // Dead objects are found too, since their records stay in the map. A caller that needs a living
  // one must test alive or use liveObject.
  auto it = state().objects.find(o);
  return it == state().objects.end() ? nullptr : it->second.get();
}

ObjectRec *liveObject(const void *o, const char *entry) {
  ObjectRec *rec = objectRec(o);
  if (!rec) {
    violation(std::string(entry) + " was given " + pointerText(o) + ", an object the host never made.");
    return nullptr;
  }
  if (!rec->alive) {
    violation(std::string(entry) + " was given " + pointerText(o) + ", an object already released to zero.");
    return nullptr;
  }
  return rec;
}

ObjectRec *liveObjectOfClass(const void *o, const char *className, const char *nilName, const char *entry) {
  if (!o) {
    violation(std::string(entry) + " was given a nil " + nilName + ".");
    return nullptr;
  }
  ObjectRec *rec = liveObject(o, entry);
  if (rec && !isA(*rec, className)) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + ", not a " + className + ".");
    return nullptr;
  }
  return rec;
}

int64_t &refCountField(const ObjectRec &rec) { return *reinterpret_cast<int64_t *>(rec.memory + kRefCountOffset); }

// Makes the bare object without running constructors: zeroed memory, the magic value at offset 0,
// the class pointer at offset 8 and a count of 1 that belongs to the caller. The record is entered
// under the object's address, which is how objectRec finds it.
REALobject allocateObject(ClassInfo *c, size_t instanceBytes) {
  auto rec = std::make_unique<ObjectRec>();
  rec->size = kHeaderSize + instanceBytes;
  rec->memory = static_cast<char *>(std::calloc(1, rec->size));
  if (!rec->memory) return nullptr;
  rec->cls = c;
  std::memcpy(rec->memory, &kObjectMagic, sizeof kObjectMagic);
  std::memcpy(rec->memory + 8, &c, sizeof c);
  refCountField(*rec) = 1;
  auto o = reinterpret_cast<REALobject>(rec->memory);
  state().objects[o] = std::move(rec);
  return o;
}

REALobject newObject(ClassInfo *c) {
  size_t bytes = instanceBytesOf(c);
  if (bytes > kMaxInstanceBytes) {
    violation("PluginNewInstance: class " + c->name + " asks for " + std::to_string(bytes) +
              " bytes of instance data.");
    return nullptr;
  }
  REALobject o = allocateObject(c, bytes);
  if (!o) return nullptr;
  ObjectRec &rec = *objectRec(o);
  // The pin keeps the object in place while its constructors run. If one releases the count from 1
  // to 0, destruction is put off, the remaining constructors still get valid memory, and unpin
  // then dooms the object and returns true.
  pin(rec);
  for (ClassInfo *k : chainOf(c)) callHandler(k->constructor, o, "constructor", k->name);
  if (unpin(rec)) {
    violation("PluginNewInstance: the new object " + pointerText(o) + " of class " + c->name +
              " was released to zero while its constructors ran.");
    return nullptr;
  }
  return o;
}

void retainObject(const void *o, const char *entry) {
  if (!o) return;
  if (ObjectRec *rec = liveObject(o, entry)) ++refCountField(*rec);
}

void releaseObject(const void *o, const char *entry) {
  if (!o) return;
  ObjectRec *rec = liveObject(o, entry);
  if (!rec) return;
  int64_t &count = refCountField(*rec);
  // The count is already 0 when destructors start. A destructor may retain and release in pairs, 0
  // to 1 and back, and the dying test below keeps that from destroying the object again; a release
  // without its retain is reported here.
  if (count <= 0) {
    violation(std::string(entry) + " was given " + pointerText(o) + " while its destructor runs.");
    return;
  }
  if (--count != 0 || rec->dying) return;
  if (rec->pins > 0) {
    rec->zeroWhilePinned = true;  // destroyed once the running calls return
    return;
  }
  doom(*rec);
}

bool isA(const ClassInfo *c, const ClassInfo *ancestor) {
  int depth = 0;
  // A class counts as its own ancestor, since the comparison starts at c itself.
  for (const ClassInfo *k = c; k && depth < kMaxClassDepth; k = superOf(k), ++depth)
    if (k == ancestor) return true;
  return false;
}

bool isA(const ObjectRec &rec, std::string_view className) {
  ClassInfo *c = findClass(className);
  return c && isA(rec.cls, c);
}

namespace plain {
REALobject PluginNewInstance(const char *className) {
  if (!className) {
    violation(std::string(currentEntry()) + " was given no class name.");
    return nullptr;
  }
  // A failure set in the configuration, an unknown class, the builtin array class and a removed
  // builtin class all give null without a violation.
  if (state().config.failNewInstance.count(className)) return nullptr;
  ClassInfo *c = findClass(className);
  if (!c || c->builtin == Builtin::Array) return nullptr;
  if (c->builtin != Builtin::None && removed(c->name)) return nullptr;
  if (!chainIsSound(c, currentEntry())) return nullptr;
  return newObject(c);
}

REALclassRef pluginObjectType(const char *className) {
  if (!className) {
    violation(std::string(currentEntry()) + " was given no class name.");
    return nullptr;
  }
  ClassInfo *c = findClass(className);
  if (!c || (c->builtin != Builtin::None && removed(c->name))) {
    noteFailedLookup(className);
    return nullptr;
  }
  return c;
}

RBBoolean RuntimeObjectIsa(REALobject o, REALclassRef c) {
  if (!o || !c) return false;
  ObjectRec *rec = liveObject(o, currentEntry());
  if (!rec) return false;
  // The reference is compared with the known classes before it is used as one, so a stray pointer
  // is reported and not dereferenced.
  for (auto &k : state().classes)
    if (static_cast<REALclassRef>(k.get()) == c) return isA(rec->cls, k.get());
  violation(std::string(currentEntry()) + " was given " + pointerText(c) + ", a class reference the host never gave.");
  return false;
}

void REALLockObject(REALobject o) {
  retainObject(o, currentEntry());
}

void REALUnlockObject(REALobject o) {
  releaseObject(o, currentEntry());
}
}  // namespace plain

}  // namespace standin
