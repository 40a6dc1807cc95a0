// Recognising the host's standard accessor in a record: the SDK's
// REALstandardGetter and REALstandardSetter are one value, all bits set.
#pragma once

#include "REALplugin.h"

inline bool IsStandardAccessor(REALproc p) { return p == REALstandardGetter || p == REALstandardSetter; }
