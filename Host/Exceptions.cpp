// Exceptions: a raise is pending for the running handler frame of the raising
// thread (or at its top level); the handler frame gives it back to its caller.
#include <utility>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

ThreadExceptions &mine() { return state().exceptions[std::this_thread::get_id()]; }

// Forgets this thread's record once it holds nothing.
void tidyMine() {
  auto it = state().exceptions.find(std::this_thread::get_id());
  if (it != state().exceptions.end() && it->second.frames.empty() && !it->second.topPending)
    state().exceptions.erase(it);
}

REALobject &pendingSlot() {
  ThreadExceptions &t = mine();
  return t.frames.empty() ? t.topPending : t.frames.back();
}

std::optional<RaisedException> describe(REALobject e) {
  ObjectRec *rec = e ? objectRec(e) : nullptr;
  if (!rec) return std::nullopt;
  ExceptionPayload *p = exceptionOf(*rec);
  return RaisedException{rec->cls->name, p ? stringUtf8(p->message) : "", p ? p->errorNumber : 0};
}

REALobject topPendingOfThisThread() {
  auto it = state().exceptions.find(std::this_thread::get_id());
  return it == state().exceptions.end() ? nullptr : it->second.topPending;
}

}  // namespace

void raise(REALobject exception, const char *entry) {
  if (!exception) {
    violation(std::string(entry) + " was given a nil exception.");
    return;
  }
  ObjectRec *rec = liveObject(exception, entry);
  if (!rec) return;
  if (!isA(*rec, "RuntimeException")) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + ", not an exception.");
    return;
  }
  REALobject &slot = pendingSlot();
  if (slot) {
    // A raise never unwinds, so a second one in the same frame is the
    // caller's fault; the first stays pending and the second is not kept.
    ObjectRec *first = objectRec(slot);
    violation(std::string(entry) + " was given an exception of class " + rec->cls->name + " while one of class " +
              (first ? first->cls->name : std::string("?")) + " is pending in the same frame.");
    return;
  }
  retainObject(exception, entry);
  slot = exception;
}

namespace plain {
void RuntimeRaiseException(REALobject exception) {
  raise(exception, currentEntry());
}
}  // namespace plain

void ExceptionPayload::release(ObjectRec &) { releaseString(std::exchange(message, nullptr), "The exception destructor"); }

ExceptionPayload *exceptionOf(ObjectRec &rec) {
  if (!isA(rec, "RuntimeException")) return nullptr;
  if (!rec.payload) rec.payload = std::make_unique<ExceptionPayload>();
  return dynamic_cast<ExceptionPayload *>(rec.payload.get());
}

void raiseNew(const char *className, std::string_view message) {
  ClassInfo *c = findClass(className);
  if (!c) return;
  REALobject e = newObject(c);
  if (!e) return;
  if (ObjectRec *rec = objectRec(e))
    if (ExceptionPayload *p = exceptionOf(*rec)) p->message = newString(message, kREALTextEncodingUTF8);
  raise(e, "RuntimeRaiseException");
  releaseObject(e, "RuntimeRaiseException");
}

namespace plain {
REALobject PluginCallFunctionWithExceptionHandler(void (*f)(void *), void *data) {
  if (!f) {
    violation(std::string(currentEntry()) + " was given no function.");
    return nullptr;
  }
  mine().frames.push_back(nullptr);
  if (!callPlugin([&] { f(data); }))
    violation("The function run by PluginCallFunctionWithExceptionHandler let a C++ exception escape into the host.");
  // Looked up again: the map may have changed while the lock was released.
  std::vector<REALobject> &frames = mine().frames;
  REALobject raised = frames.back();
  frames.pop_back();
  tidyMine();
  return raised;  // the frame's reference passes to the caller
}
}  // namespace plain

void clearExceptions() { state().exceptions.clear(); }

std::optional<RaisedException> Host::pendingException() const {
  HostLock lock(state().mutex);
  return describe(topPendingOfThisThread());
}

std::optional<RaisedException> Host::takePendingException() {
  return guarded("takePendingException", std::optional<RaisedException>(), [] {
    REALobject e = topPendingOfThisThread();
    auto taken = describe(e);
    if (!e) return taken;
    mine().topPending = nullptr;
    tidyMine();
    releaseObject(e, "takePendingException");
    return taken;
  });
}

}  // namespace standin
