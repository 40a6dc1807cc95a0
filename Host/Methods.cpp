// Methods by exact declaration: on an object's class chain, and global.
#include <cstring>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

void *asAddress(REALproc p) { return reinterpret_cast<void *>(p); }

// The match is exact: letter case and blanks in the declaration count, unlike class names, which
// go through sameName. The first match wins, and an entry without a declaration is skipped. A
// matching entry with a null function looks the same to the caller as no match.
REALproc byDeclaration(const REALmethodDefinition *list, size_t count, const char *declaration) {
  if (!list) return nullptr;
  for (size_t i = 0; i < count; ++i)
    if (list[i].declaration && std::strcmp(list[i].declaration, declaration) == 0) return list[i].function;
  return nullptr;
}

// The framework's global methods of the host contract.
struct GlobalMethod {
  const char *declaration;
  void *function;
};

const GlobalMethod kGlobals[] = {
    {"GetFolderItem(path as string, pathMode as integer) as folderitem", reinterpret_cast<void *>(&GetFolderItemGlobal)},
    {"GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem",
     reinterpret_cast<void *>(&GetTrueFolderItemGlobal)},
    {"LenB( s as string ) as integer", reinterpret_cast<void *>(&LenBGlobal)},
    {"MsgBox(s As String)", reinterpret_cast<void *>(&MsgBoxGlobal)},
};

}  // namespace

void *findObjectMethod(const ClassInfo *c, const char *declaration) {
  // The search goes from the object's own class towards the root, so a subclass's method hides the
  // same declaration further up. Within one class the order is its own methods, its native ones,
  // then its extensions. The depth limit ends the walk if the super classes form a cycle.
  for (int depth = 0; c && depth < 64; c = superOf(c), ++depth) {
    if (REALproc p = byDeclaration(c->methods, c->methodCount, declaration)) return asAddress(p);
    if (c->builtin != Builtin::None)
      for (const NativeMethod &m : c->nativeMethods)
        if (m.declaration == declaration && !removed(m.declaration)) return m.function;
    for (const ExtensionRec &e : state().extensions)
      if (sameName(e.className, c->name))
        if (REALproc p = byDeclaration(e.members.methods, e.members.methodCount, declaration))
          return asAddress(p);
  }
  return nullptr;
}

namespace plain {
void *REALLoadObjectMethod(REALobject o, const char *declaration) {
  if (!o || !declaration) {
    violation(std::string(std::string(currentEntry()) + " was given ") + (o ? "no declaration." : "a nil object."));
    return nullptr;
  }
  ObjectRec *rec = liveObject(o, currentEntry());
  // An unknown or dead object is reported by liveObject; a declaration that is not found gives
  // null without a violation.
  return rec ? findObjectMethod(rec->cls, declaration) : nullptr;
}
}  // namespace plain

// The module is not used to find the method: the SDK always passes null.
namespace plain {
void *REALLoadGlobalMethod(const char * /*module*/, const char *declaration) {
  if (!declaration) {
    violation(std::string(currentEntry()) + " was given no declaration.");
    return nullptr;
  }
  // The framework's own methods come first, so a registered method with the same declaration does
  // not replace one. If the matching method is marked removed, the answer is null at once and the
  // registered methods are not tried.
  for (const GlobalMethod &g : kGlobals)
    if (std::strcmp(g.declaration, declaration) == 0) return removed(declaration) ? nullptr : g.function;
  for (const REALmethodDefinition *m : state().globalMethods)
    if (m->declaration && std::strcmp(m->declaration, declaration) == 0) return asAddress(m->function);
  return nullptr;
}
}  // namespace plain

REALproc Host::findMethod(const std::string &owner, const std::string &declaration) const {
  HostLock lock(state().mutex);
  const char *decl = declaration.c_str();
  for (auto &c : state().classes) {
    // Builtin classes are passed over and super classes are not followed, unlike in
    // findObjectMethod: only methods declared on the named owner are found. Classes are tried
    // first, then extensions of a class by that name, then modules.
    if (c->builtin != Builtin::None || !sameName(c->name, owner)) continue;
    if (REALproc p = byDeclaration(c->methods, c->methodCount, decl)) return p;
    if (REALproc p = byDeclaration(c->sharedMethods, c->sharedMethodCount, decl)) return p;
  }
  for (const ExtensionRec &e : state().extensions) {
    if (!sameName(e.className, owner)) continue;
    if (REALproc p = byDeclaration(e.members.methods, e.members.methodCount, decl)) return p;
    if (REALproc p = byDeclaration(e.members.sharedMethods, e.members.sharedMethodCount, decl)) return p;
  }
  for (const auto &m : state().modules)
    if (sameName(m->name, owner))
      if (REALproc p = byDeclaration(m->methods, m->methodCount, decl)) return p;
  return nullptr;
}

REALproc Host::findGlobalMethod(const std::string &declaration) const {
  HostLock lock(state().mutex);
  // Only the registered methods are searched here; a declaration from kGlobals gives null.
  for (const REALmethodDefinition *m : state().globalMethods)
    if (m->declaration && declaration == m->declaration) return m->function;
  return nullptr;
}

}  // namespace standin
