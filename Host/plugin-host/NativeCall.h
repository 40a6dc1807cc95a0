// Calls a handler address with a signature known only at run time, with any
// number of arguments: each argument is placed where the platform's calling
// convention puts a value of its class (general register, floating-point
// register, then the stack in argument order) by a small routine in
// assembly, so that the handler receives exactly what a call compiled for
// its declaration would pass. x86-64 (System V) and AArch64 (AAPCS64).
#pragma once

#include <cstdint>
#include <vector>

#include "REALplugin.h"

namespace plugin_host {

// The class of a value in the calling convention.
enum class Native {
  Void,
  Word,  // integers of every width (widened by their signedness), Boolean, pointers
  F64,
  F32
};

struct NativeValue {
  Native type = Native::Void;
  uint64_t word = 0;
  double f64 = 0;
  float f32 = 0;
};

NativeValue wordValue(uint64_t word);
NativeValue pointerValue(const void *p);

// The result registers after a call: the first two general ones and the
// first four floating-point ones (x86-64 returns in two of each), whole.
struct NativeReturn {
  uint64_t general[2];
  uint64_t floating[4];
};
// Calls f(args...) with indirect where the convention wants the address of a
// large result that is not an argument (AArch64's x8; x86-64 passes it as
// the first argument, which the caller puts in args).
NativeReturn callNativeReturning(REALproc f, const std::vector<NativeValue> &args, void *indirect);

// Calls f(args...) and answers the result of class result. A Word result
// holds the whole register: the caller keeps the bits of its type's width.
NativeValue callNative(REALproc f, Native result, const std::vector<NativeValue> &args);

}  // namespace plugin_host
