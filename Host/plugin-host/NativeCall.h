// Calls a handler address with a signature known only at run time: the
// argument and result types are dispatched to a call through the exact
// function type, so every call is one the handler was compiled for.
#pragma once

#include <cstdint>
#include <vector>

#include "REALplugin.h"

namespace plugin_host {

enum class Native { Void, I64, I32, F64, F32, Bool, Pointer };

struct NativeValue {
  Native type = Native::Void;
  int64_t i64 = 0;
  int32_t i32 = 0;
  double f64 = 0;
  float f32 = 0;
  bool b = false;
  void *p = nullptr;
};

// Handlers of up to this many native arguments (the instance included).
constexpr size_t kMaxNativeArgs = 4;

// Calls f(args...) as R(A...); the result has type result.
NativeValue callNative(REALproc f, Native result, const std::vector<NativeValue> &args);

}  // namespace plugin_host
