// Shared by the rbText sources: the empty constants and view widths.
#pragma once

#include <cstdint>

#include "rbText.h"
#include "rbUnicode.h"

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

}  // namespace rbtext
