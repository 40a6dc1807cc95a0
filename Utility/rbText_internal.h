// Shared by the rbText sources: the empty constants and the decoders.
#pragma once

#include <cstdint>

#include "rbText.h"

namespace rbtext {

extern const char kEmpty8[4];
extern const uint16_t kEmpty16[2];
extern const rbUTF32Unit kEmpty32[2];

// Bytes per code unit of a view.
inline int UnitSize(int view) { return view == kViewUTF16 ? 2 : view == kViewUTF32 ? 4 : 1; }
// The empty constant of a view's width.
inline const void *EmptyFor(int view) {
  if (view == kViewUTF16) return kEmpty16;
  if (view == kViewUTF32) return kEmpty32;
  return kEmpty8;
}

// Outcome of a UTF-8 decoding: units written and, if it stopped early, the
// offset of the bad sequence's lead byte.
struct DecodeResult {
  uint32_t written;
  bool complete;
  uint32_t badOffset;
};

// RFC 3629 UTF-8 to UTF-16 or UTF-32; U+FEFF and U+FFFE are dropped. out
// holds at least count units.
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, rbUTF32Unit *out);
// Joins surrogate pairs; broken pairs are dropped. out holds count units.
uint32_t JoinUTF16ToUTF32(const uint16_t *units, uint32_t count, rbUTF32Unit *out);

}  // namespace rbtext
