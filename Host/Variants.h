// The framework class Variant: one value of any type, converted on reading
// as the host language converts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostState.h"
#include "PropertyAccess.h"

namespace standin {

struct VariantPayload : Payload {
  // The host language's Variant.Type codes.
  enum Type : int32_t {
    Nil = 0,
    Int32 = 2,
    Int64 = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    String = 8,
    Object = 9,
    Boolean = 11,
    Color = 16,
    Ptr = 26,
    Structure = 36,
    Text = 37,
  };
  Type type = Nil;
  bool isUnsigned = false;  // an unsigned integer (its bits in u)
  int64_t i = 0;            // integers, Boolean, Color, Currency (x 10,000)
  uint64_t u = 0;
  double d = 0;
  REALstring s = nullptr;  // held: one reference
  REALobject o = nullptr;  // held (Text values too)
  void *p = nullptr;
  std::vector<char> structure;
  void release(ObjectRec &) override { releaseHeld(); }
  void releaseHeld();
};

// The Variant payload of rec (made nil on first use); null when rec is no
// Variant.
VariantPayload *variantOf(ObjectRec &rec);
// A new Variant holding value, one reference for the caller.
REALobject newVariant(VariantPayload value);

// Its typed value properties (BooleanValue ... Type), for the framework table.
const NativeProperty *variantProperty(const char *name);

}  // namespace standin
