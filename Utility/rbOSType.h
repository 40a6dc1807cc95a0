// Four-character codes as host strings and back.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

// The code's four characters, first in the most significant byte.
REALstring REALBuildOSTypeString(uint32_t code);
// The first four MacRoman characters, padded with spaces.
uint32_t REALstringToOSType(REALstring s);
