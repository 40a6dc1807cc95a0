#include "Faults.h"

#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "EntryList.h"
#include "HostState.h"
#include "StandinHost.h"

namespace standin {
namespace {

struct Fault {
  std::string entry;
  FaultAction action;
  long long nth;
  FaultRepeat repeat;
  long long calls = 0;  // calls of the entry since arming
};

// A mutex of its own: entries run on any thread, with or without the host's
// lock, and the hook must not depend on it.
struct Faults {
  std::mutex mutex;
  std::vector<Fault> armed;
  // Lets entries skip the mutex while no fault is armed.
  std::atomic<bool> any{false};
  std::atomic<size_t> injected{0};
};

Faults &faults() {
  static Faults *f = new Faults;  // never destroyed: entries may run during exit
  return *f;
}

bool hits(const Fault &f) {
  return f.repeat == FaultRepeat::Once ? f.calls == f.nth : f.calls >= f.nth;
}

}  // namespace

void armFault(const std::string &entry, FaultAction action, int nth, FaultRepeat repeat) {
  Faults &f = faults();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.armed.push_back(Fault{entry, action, nth < 1 ? 1 : nth, repeat});
  f.any.store(true, std::memory_order_release);
}

void disarmFaults() {
  Faults &f = faults();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.armed.clear();
  f.any.store(false, std::memory_order_release);
  f.injected.store(0, std::memory_order_relaxed);
}

size_t injectedFaultCount() { return faults().injected.load(std::memory_order_relaxed); }

bool faultAt(const char *entry) {
  Faults &f = faults();
  // A relaxed test: the armed list itself is read under the mutex.
  if (!f.any.load(std::memory_order_relaxed) || !entry) return false;
  bool fire = false;
  FaultAction action = FaultAction::Fail;
  {
    std::lock_guard<std::mutex> lock(f.mutex);
    for (Fault &fault : f.armed) {
      if (fault.entry != entry) continue;
      ++fault.calls;
      if (!fire && hits(fault)) {
        fire = true;
        action = fault.action;
      }
    }
  }
  if (!fire) return false;
  f.injected.fetch_add(1, std::memory_order_relaxed);
  switch (action) {
    case FaultAction::Fail: return true;
    case FaultAction::ThrowBadAlloc: throw std::bad_alloc();
    case FaultAction::ThrowRuntimeError:
      throw std::runtime_error(std::string("fault injected at ") + entry);
  }
  return true;
}

// A fault is armed only at a label of the entry lists: a misspelt one would
// never fire, and the test that armed it would prove nothing.
void Host::injectFault(const std::string &entry, FaultAction action, int nth, FaultRepeat repeat) {
  if (!isGuardLabel(entry)) {
    HostLock lock(state().mutex);
    violation("A fault was armed at \"" + entry + "\", which no entry list of the host names; it was not armed.");
    return;
  }
  armFault(entry, action, nth, repeat);
}

void Host::clearFaults() { disarmFaults(); }

size_t Host::injectedFaults() const { return injectedFaultCount(); }

}  // namespace standin
