// rbFreeLater: a scope guard that releases the host object and the host
// string held by two variables of the caller when the scope ends, also when
// it ends through an exception.
#pragma once

#include "REALplugin.h"

class rbFreeLater {
 public:
  // Either slot may be null.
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
