// The arrays area's configuration block: faults of the array layout that
// the library's layout self-test must notice. Part of HostConfig; read only
// by the arrays area (Arrays.cpp).
#pragma once

#include <cstdint>

namespace standin {

struct ArrayConfig {
  // Lay arrays out as the other version range does (the self-test must fail).
  bool otherArrayLayout = false;
  // Arrays come out with this many elements more than asked for (a wrong
  // upper bound).
  int64_t arrayExtraElements = 0;
  // Storage of new numeric elements is filled with this byte, not zero.
  uint8_t arrayFreshByte = 0;
  // The host keeps a reference of its own to every array it creates, until
  // releaseHostReferences or reset (the reference count reads 2).
  bool arrayHostReference = false;
  // What the array object records as its dimension count.
  int64_t arrayDimensionCount = 1;
  // The array object records nil as its data address (storage kept elsewhere).
  bool arrayDataHidden = false;
};

}  // namespace standin
