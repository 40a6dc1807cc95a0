// Four-character codes as host strings and back.
#pragma once

#include <cstdint>

#include "REALplugin.h"

// The code's four characters, first in the most significant byte.
REALstring REALBuildOSTypeString(uint32_t code);
// The first four MacRoman characters, padded with spaces.
uint32_t REALstringToOSType(REALstring s);
