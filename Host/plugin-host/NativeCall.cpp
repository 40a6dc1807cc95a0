#include "NativeCall.h"

#include <stdexcept>
#include <utility>

namespace plugin_host {
namespace {

template <typename T> T arg(const NativeValue &v);
template <> int64_t arg(const NativeValue &v) { return v.i64; }
template <> int32_t arg(const NativeValue &v) { return v.i32; }
template <> double arg(const NativeValue &v) { return v.f64; }
template <> float arg(const NativeValue &v) { return v.f32; }
template <> bool arg(const NativeValue &v) { return v.b; }
template <> void *arg(const NativeValue &v) { return v.p; }

NativeValue wrap(int64_t x) { NativeValue v; v.type = Native::I64; v.i64 = x; return v; }
NativeValue wrap(int32_t x) { NativeValue v; v.type = Native::I32; v.i32 = x; return v; }
NativeValue wrap(double x) { NativeValue v; v.type = Native::F64; v.f64 = x; return v; }
NativeValue wrap(float x) { NativeValue v; v.type = Native::F32; v.f32 = x; return v; }
NativeValue wrap(bool x) { NativeValue v; v.type = Native::Bool; v.b = x; return v; }
NativeValue wrap(void *x) { NativeValue v; v.type = Native::Pointer; v.p = x; return v; }

template <typename R, typename... A, size_t... I>
NativeValue callExactly(REALproc f, const std::vector<NativeValue> &args, std::index_sequence<I...>) {
  auto fn = reinterpret_cast<R (*)(A...)>(f);
  if constexpr (std::is_void_v<R>) {
    fn(arg<A>(args[I])...);
    return NativeValue{};
  } else {
    return wrap(fn(arg<A>(args[I])...));
  }
}

template <typename R, typename... A>
NativeValue dispatch(REALproc f, const std::vector<NativeValue> &args) {
  constexpr size_t n = sizeof...(A);
  if (args.size() == n) return callExactly<R, A...>(f, args, std::index_sequence_for<A...>{});
  if constexpr (n < kMaxNativeArgs) {
    switch (args[n].type) {
      case Native::I64: return dispatch<R, A..., int64_t>(f, args);
      case Native::I32: return dispatch<R, A..., int32_t>(f, args);
      case Native::F64: return dispatch<R, A..., double>(f, args);
      case Native::F32: return dispatch<R, A..., float>(f, args);
      case Native::Bool: return dispatch<R, A..., bool>(f, args);
      case Native::Pointer: return dispatch<R, A..., void *>(f, args);
      case Native::Void: break;
    }
    throw std::invalid_argument("an argument without a type");
  }
  throw std::invalid_argument("more than " + std::to_string(kMaxNativeArgs) + " native arguments");
}

}  // namespace

NativeValue callNative(REALproc f, Native result, const std::vector<NativeValue> &args) {
  if (args.size() > kMaxNativeArgs)
    throw std::invalid_argument("more than " + std::to_string(kMaxNativeArgs) + " native arguments");
  switch (result) {
    case Native::Void: return dispatch<void>(f, args);
    case Native::I64: return dispatch<int64_t>(f, args);
    case Native::I32: return dispatch<int32_t>(f, args);
    case Native::F64: return dispatch<double>(f, args);
    case Native::F32: return dispatch<float>(f, args);
    case Native::Bool: return dispatch<bool>(f, args);
    case Native::Pointer: return dispatch<void *>(f, args);
  }
  return NativeValue{};
}

}  // namespace plugin_host
