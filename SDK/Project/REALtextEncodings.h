// Encoding codes the library converts to and from that the host's SDK
// header does not name (its own names cover ASCII and the UTF forms). The
// host's 32-bit text-encoding numbers.
#pragma once

#include <cstdint>

constexpr uint32_t kREALTextEncodingMacRoman = 0x00000000;
constexpr uint32_t kREALTextEncodingLatin1 = 0x00000201;
constexpr uint32_t kREALTextEncodingWindows = 0x00000500;
