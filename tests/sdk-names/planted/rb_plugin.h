// Written to fail the name check, one fault of each kind; the test expects
// exactly these findings and no others.
#pragma once

#include <cstdint>

#include "REALplugin.h"

// A function of the SDK and one of the library's own.
void REALLockObject(REALobject o);
double REALHostVersion();
// An SDK macro, a library macro, and a helper undefined again (not declared).
#define REALTargetDesktop 0x200u
#define ZKV_EXPORT __attribute__((visibility("default")))
#define ZKV_HELPER 1
#undef ZKV_HELPER
// A constant as a variable, and a template.
constexpr int32_t kTypeInt32 = 0;
template <typename Behaviour>
struct REALcontrolRecord {
  Behaviour *behaviour;
};
// A header that is not the SDK's; what it declares is its own business.
#include "project/Extra.h"
