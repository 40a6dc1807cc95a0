// Arrays are objects to the host but not typed as objects: the tests lock
// and unlock them through these overloads of the object entries.
#pragma once

#include "REALplugin.h"

inline void REALUnlockObject(REALarray a) { REALUnlockObject(AsObject(a)); }
inline void REALLockObject(REALarray a) { REALLockObject(AsObject(a)); }
