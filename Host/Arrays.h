// The arrays area: an array object's element storage (its payload), the
// area's state and configuration block, and what other areas use of it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ArrayConfig.h"
#include "HostState.h"

namespace standin {

// Element storage of an array: the payload of an array object, which gives
// back its elements' references and frees the storage when the array dies.
struct ArrayRec : Payload {
  ~ArrayRec() override;
  void release(ObjectRec &owner) override;
  int32_t type = 0;
  size_t width = 8;
  char *data = nullptr;
  int64_t count = 0;     // ubound + 1
  int64_t capacity = 0;  // elements allocated
  bool wide = true;      // layout of 2021.0 and above
};

// What the arrays area keeps between entries (made anew at reset).
struct ArrayState {
  // Array entry calls by entry name.
  std::map<std::string, int64_t> calls;
  // The arrays the host holds a reference to itself
  // (ArrayConfig::arrayHostReference).
  std::vector<const void *> held;
  // What REALGetArrayUBound answers instead of the real upper bound.
  std::optional<int64_t> uBoundAnswer;
};

ArrayState &arrayState();
const ArrayConfig &arrayConfig();

// The array payload of an array object; null for any other.
ArrayRec *arrayIn(const ObjectRec &rec);

// A new array, as "RuntimeArrayCreateSingleDimBoundedArray" makes it, for
// the host's own use under its lock.
REALarray createArray(REALArrayType elementType, RBInteger upperBound);

}  // namespace standin
