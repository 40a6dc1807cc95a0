// The runtime and environment entries: messages, the debug and thread
// questions, instances by class reference or record, shared methods,
// interface routines, plug-in data and folder items by path.
#include <algorithm>
#include <cstring>
#include <thread>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

// The area's state. The main thread is the one that reset the host (the
// state is made anew there).
struct RuntimeState {
  std::vector<std::string> messages;
  std::vector<std::string> failedLookups;
  std::vector<std::string> missingClasses;
  std::thread::id mainThread = std::this_thread::get_id();
};

RuntimeState &runtime() { return areaState<RuntimeState>(); }
// Made at load, on the thread that loads the host, so that the main thread
// is known before anything else asks.
const bool kRuntimeStateMade = (runtime(), true);

void addOnce(std::vector<std::string> &list, const std::string &item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void *asAddress(REALproc p) { return reinterpret_cast<void *>(p); }

// The registered class a reference the host gave stands for.
ClassInfo *classOfRef(REALclassRef ref, const char *entry) {
  if (!ref) return nullptr;
  for (auto &c : state().classes)
    if (static_cast<REALclassRef>(c.get()) == ref) return c.get();
  violation(std::string(entry) + " was given " + pointerText(ref) + ", a class reference the host never gave.");
  return nullptr;
}

bool implements(const ClassInfo *c, const std::string &interfaceName) {
  for (; c; c = superOf(c)) {
    std::string list = c->interfaces;
    for (size_t start = 0; start <= list.size();) {
      size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      std::string one = list.substr(start, end - start);
      one.erase(0, one.find_first_not_of(" \t"));
      one.erase(one.find_last_not_of(" \t") + 1);
      if (sameName(one, interfaceName)) return true;
      start = end + 1;
    }
  }
  return false;
}

}  // namespace

void noteFailedLookup(const std::string &className) { addOnce(runtime().failedLookups, className); }

void noteMissingClass(const std::string &sentence) { addOnce(runtime().missingClasses, sentence); }

void recordMessage(REALstring text, const char *entry) {
  if (text && !liveString(text, entry)) return;
  runtime().messages.push_back(stringUtf8(text));
}

namespace plain {
void RuntimeMsgBox(REALstring text) {
  recordMessage(text, currentEntry());
}
}  // namespace plain

void MsgBoxGlobal(REALstring text) {
  guardedVoid("MsgBox", [&] { recordMessage(text, "MsgBox"); });
}

namespace plain {
RBBoolean REALInDebugMode(void) {
  return RBBoolean(state().config.inDebugMode);
}
}  // namespace plain

// The host language's threads here are its main thread alone: the thread
// that reset the host, on which plugin-host starts the plug-in.
namespace plain {
RBBoolean IsXojoMainThread(void) {
  return RBBoolean(std::this_thread::get_id() == runtime().mainThread);
}

RBBoolean IsXojoThread(void) {
  return RBBoolean(std::this_thread::get_id() == runtime().mainThread);
}
}  // namespace plain

// A headless host draws in the light appearance.
namespace plain {
RBBoolean IsDarkMode(void) {
  return RBBoolean(0);
}
}  // namespace plain

// Every font of a Linux host is Unicode.
namespace plain {
uint32_t REALGetFontEncoding(const char *) {
  return uint32_t(kREALTextEncodingUTF8);
}
}  // namespace plain

// "&&" becomes "&", a lone "&" goes; the caller's string is replaced by a
// new one (its reference released, the new one's handed over).
namespace plain {
void REALStripAmpersands(REALstring *io) {
  if (!io) {
    violation(std::string(currentEntry()) + " was given no string to change.");
    return;
  }
  if (!*io) return;
  StringRec *rec = liveString(*io, currentEntry());
  if (!rec) return;
  std::string_view in = stringBytes(*rec);
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '&') {
      out += in[i];
    } else if (i + 1 < in.size() && in[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  REALstring old = *io;
  *io = newString(out, rec->encoding);
  releaseString(old, currentEntry());
}

REALfolderItem FolderItemFromPath(const char *path) {
  if (!path || !*path) return nullptr;
  return newFolderItem(path);
}

REALobject CreateInstance(REALclassRef ref) {
  ClassInfo *c = classOfRef(ref, currentEntry());
  if (!c || c->builtin == Builtin::Array || !chainIsSound(c, currentEntry())) return nullptr;
  return newObject(c);
}

REALobject PluginNewInstanceOfClass(REALclassDefinition *definition) {
  for (auto &c : state().classes)
    if (definition && c->record == definition)
      return chainIsSound(c.get(), currentEntry()) ? newObject(c.get()) : nullptr;
  violation(std::string(currentEntry()) + " was given " + pointerText(definition) +
            ", a class record the host was never given.");
  return nullptr;
}

void *PluginLoadSharedMethod(REALclassRef ref, const char *declaration) {
  ClassInfo *c = classOfRef(ref, currentEntry());
  if (!c || !declaration) return nullptr;
  for (const ClassInfo *k = c; k; k = superOf(k))
    for (size_t i = 0; k->sharedMethods && i < k->sharedMethodCount; ++i)
      if (k->sharedMethods[i].declaration && std::strcmp(k->sharedMethods[i].declaration, declaration) == 0)
        return asAddress(k->sharedMethods[i].function);
  return nullptr;
}
}  // namespace plain

// The method of that name of an object whose class implements the interface.
namespace plain {
REALproc GetInterfaceRoutine(REALobject o, const char *interfaceName, const char *methodName) {
  ObjectRec *rec = liveObject(o, currentEntry());
  if (!rec || !interfaceName || !methodName || !implements(rec->cls, interfaceName)) return nullptr;
  const size_t n = std::strlen(methodName);
  for (const ClassInfo *k = rec->cls; k; k = superOf(k))
    for (size_t i = 0; k->methods && i < k->methodCount; ++i) {
      const char *d = k->methods[i].declaration;
      if (d && std::strncmp(d, methodName, n) == 0 && (d[n] == '(' || d[n] == ' ' || d[n] == '\0'))
        return k->methods[i].function;
    }
  return nullptr;
}
}  // namespace plain

// The instance data of the object, when it is of that class.
namespace plain {
void *PluginGetPluginData(REALobject o, REALclassRef ref) {
  ObjectRec *rec = liveObject(o, currentEntry());
  ClassInfo *c = classOfRef(ref, currentEntry());
  if (!rec || !c || !isA(rec->cls, c)) return nullptr;
  return rec->memory + kHeaderSize;
}
}  // namespace plain

std::vector<std::string> Host::failedLookups() const {
  HostLock lock(state().mutex);
  return runtime().failedLookups;
}

std::vector<std::string> Host::missingClasses() const {
  HostLock lock(state().mutex);
  return runtime().missingClasses;
}

std::vector<std::string> Host::messages() const {
  HostLock lock(state().mutex);
  return runtime().messages;
}

}  // namespace standin
