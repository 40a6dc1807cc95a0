#include "HostState.h"

#include <cassert>
#include <cstdio>

namespace standin {
namespace {

// The lock this thread holds, and how deep it is in plug-in code the host
// called (a handler that calls an entry whose plug-in code runs again).
thread_local HostLock *tHeld = nullptr;
thread_local int tPluginDepth = 0;
thread_local const char *tEntry = nullptr;

}  // namespace

HostLock::HostLock(std::mutex &mutex) {
  if (tHeld) {
    // Host code entered an entry while it held the lock: recorded instead of
    // a deadlock, and the outer scope keeps the lock.
    assert(!"the host took its lock twice on one thread");
    violation("The host entered its lock again on the same thread (an entry called from inside the host).");
    return;
  }
  lock_ = std::unique_lock<std::mutex>(mutex);
  owns_ = true;
  tHeld = this;
}

HostLock::~HostLock() {
  if (!owns_) return;
  try {
    finishReleases();
  } catch (...) {
    // Nothing may leave a destructor; the entry already reported its failure.
  }
  tHeld = nullptr;
}

void HostLock::finishReleases() {
  if (!owns_) return;
  // In the order doomed; a destruction may doom more (an array of objects).
  for (size_t i = 0; i < doomed_.size(); ++i) {
    ObjectRec *rec = doomed_[i];
    destroyObject(*rec);
  }
  doomed_.clear();
}

void HostLock::waitUntilIdle() {
  if (owns_) state().idle.wait(lock_, [] { return state().callsOut == 0; });
}

void HostLock::releaseForCall() {
  ++state().callsOut;
  ++tPluginDepth;
  tHeld = nullptr;
  lock_.unlock();
  assert(!tHeld && "plug-in code is never called under the host's lock");
}

void HostLock::retakeAfterCall() {
  lock_.lock();
  tHeld = this;
  --tPluginDepth;
  if (--state().callsOut == 0) state().idle.notify_all();
}

HostLock *heldLock() { return tHeld; }

const char *currentEntry() { return tEntry; }

EntryScope::EntryScope(const char *name) : outer_(tEntry) { tEntry = name; }

EntryScope::~EntryScope() { tEntry = outer_; }

bool insidePluginCall() { return tPluginDepth > 0; }

void failedInside(const char *entry) {
  try {
    throw;
  } catch (const std::exception &e) {
    violation(std::string(entry) + " failed inside the host: " + e.what() + ".");
  } catch (...) {
    violation(std::string(entry) + " failed inside the host.");
  }
}

void finishEntry(HostLock &lock, const char *entry) {
  try {
    lock.finishReleases();
  } catch (...) {
    failedInside(entry);
  }
}

State &state() {
  // Never destroyed: plug-in code may call in during exit.
  static State *s = [] {
    auto *fresh = new State();
    addFrameworkClasses(*fresh);
    return fresh;
  }();
  return *s;
}

void violation(const std::string &sentence) { state().violations.push_back(sentence); }

std::string pointerText(const void *p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool removed(const std::string &name) { return state().config.removed.count(name) > 0; }

namespace {
std::vector<void (*)()> &resetHooks() {
  static auto *hooks = new std::vector<void (*)()>();
  return *hooks;
}
}  // namespace

void onReset(void (*reset)()) { resetHooks().push_back(reset); }

void resetAreas() {
  for (void (*reset)() : resetHooks()) reset();
}

}  // namespace standin
