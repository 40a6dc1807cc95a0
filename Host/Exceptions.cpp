// Exceptions: a raise is pending for the running handler frame (or at top
// level); the handler frame gives it back to its caller.
#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

REALobject &pendingSlot() { return state().frames.empty() ? state().topPending : state().frames.back(); }

}  // namespace

void RuntimeRaiseException(REALobject exception) {
  guardedVoid("RuntimeRaiseException", [&] {
    if (!exception) {
      violation("RuntimeRaiseException was given a nil exception.");
      return;
    }
    ObjectRec *rec = liveObject(exception, "RuntimeRaiseException");
    if (!rec) return;
    if (!isA(*rec, "RuntimeException")) {
      violation("RuntimeRaiseException was given an object of class " + rec->cls->name + ", not an exception.");
      return;
    }
    REALobject &slot = pendingSlot();
    if (slot) {
      // A raise never unwinds, so a second one in the same frame is the
      // caller's fault; the first stays pending and the second is not kept.
      ObjectRec *first = objectRec(slot);
      violation("RuntimeRaiseException was given an exception of class " + rec->cls->name + " while one of class " +
                (first ? first->cls->name : std::string("?")) + " is pending in the same frame.");
      return;
    }
    retainObject(exception, "RuntimeRaiseException");
    slot = exception;
  });
}

void raiseNew(const char *className, std::string_view message) {
  ClassInfo *c = findClass(className);
  if (!c) return;
  REALobject e = newObject(c);
  if (!e) return;
  if (ObjectRec *rec = objectRec(e)) rec->message = newString(message, kREALTextEncodingUTF8);
  RuntimeRaiseException(e);
  releaseObject(e, "RuntimeRaiseException");
}

REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data) {
  return guarded("REALCallFunctionWithExceptionHandler", REALobject(nullptr), [&]() -> REALobject {
    if (!f) {
      violation("REALCallFunctionWithExceptionHandler was given no function.");
      return nullptr;
    }
    state().frames.push_back(nullptr);
    try {
      f(data);
    } catch (...) {
      violation("The function run by REALCallFunctionWithExceptionHandler let a C++ exception escape into the host.");
    }
    REALobject raised = state().frames.back();
    state().frames.pop_back();
    return raised;  // the frame's reference passes to the caller
  });
}

void clearExceptions() {
  state().frames.clear();
  state().topPending = nullptr;
}

std::optional<RaisedException> Host::pendingException() const {
  HostLock lock(state().mutex);
  ObjectRec *rec = state().topPending ? objectRec(state().topPending) : nullptr;
  if (!rec) return std::nullopt;
  return RaisedException{rec->cls->name, stringUtf8(rec->message), rec->errorNumber};
}

std::optional<RaisedException> Host::takePendingException() {
  HostLock lock(state().mutex);
  auto taken = pendingException();
  REALobject e = state().topPending;
  state().topPending = nullptr;
  releaseObject(e, "takePendingException");
  return taken;
}

}  // namespace standin
