// The scope guards of the library, every family in one place: references to
// host handles (HostRef), the host object and string held by two of the
// caller's variables (rbFreeLater), and raw memory blocks
// (fmFreeMemoryLater). Each gives back what it holds when the scope ends,
// also when it ends through an exception.
#pragma once

#include <utility>

#include "rb_plugin.h"
#include "mymemory.h"

// Runs release steps until one returns: a destructor must not end the
// process when the host throws while taking something back. Each step forgets
// what it gives back before calling the host, so every retry makes progress.
template <typename F>
void ReleaseEvenIfTheHostThrows(F release) noexcept {
  for (;;) {
    try {
      release();
      return;
    } catch (...) {
    }
  }
}

// Runs work; if it throws, runs undo and lets the exception go on (a
// constructor that throws runs no destructor).
template <typename Work, typename Undo>
void UndoingOnThrow(Work work, Undo undo) {
  try {
    work();
  } catch (...) {
    undo();
    throw;
  }
}

// Owns one reference to a host handle; Release gives it back at scope end.
template <typename Handle, void (*Release)(Handle)>
class HostRef {
 public:
  explicit HostRef(Handle h = nullptr) : h_(h) {}
  ~HostRef() {
    ReleaseEvenIfTheHostThrows([this] {
      if (Handle held = std::exchange(h_, nullptr)) Release(held);
    });
  }
  HostRef(const HostRef &) = delete;
  HostRef &operator=(const HostRef &) = delete;
  Handle get() const { return h_; }
  // Hands the reference on to the caller.
  Handle release() { return std::exchange(h_, nullptr); }
  void reset(Handle h = nullptr) {
    if (h_) Release(h_);
    h_ = h;
  }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  Handle h_;
};

using HostStringRef = HostRef<REALstring, REALUnlockString>;
using HostObjectRef = HostRef<REALobject, REALUnlockObject>;

// Releases the host object and the host string held by two variables of the
// caller, and clears them; either slot may be null.
class rbFreeLater {
 public:
  rbFreeLater(REALobject *objectVariable, REALstring *stringVariable)
      : objectSlot(objectVariable), stringSlot(stringVariable) {}
  ~rbFreeLater() noexcept {
    try {
      if (objectSlot && *objectSlot) {
        REALUnlockObject(*objectSlot);
        *objectSlot = nullptr;
      }
      objectSlot = nullptr;
      if (stringSlot && *stringSlot) {
        REALUnlockString(*stringSlot);
        *stringSlot = nullptr;
      }
    } catch (...) {
      // A destructor that may run during unwinding lets nothing escape.
    }
  }
  rbFreeLater(const rbFreeLater &) = delete;
  rbFreeLater &operator=(const rbFreeLater &) = delete;

  REALobject *objectSlot;
  REALstring *stringSlot;
};

// Releases its raw memory block when it goes out of scope.
class fmFreeMemoryLater {
 public:
  explicit fmFreeMemoryLater(void *address) : address_(address) {}
  ~fmFreeMemoryLater() { FreeMemoryNow(address_); }
  fmFreeMemoryLater(const fmFreeMemoryLater &) = delete;
  fmFreeMemoryLater &operator=(const fmFreeMemoryLater &) = delete;

 private:
  void *address_;
};
