#include "Invoke.h"

#include <cstring>
#include <limits>

#include "NativeCall.h"
#include "StderrCapture.h"

namespace plugin_host {
namespace {

using nlohmann::json;
using LK = Literal::Kind;

template <typename F>
F entry(const char *name) {
  return reinterpret_cast<F>(standin::Host::resolve(name));
}

void releaseString(REALstring s) {
  if (s) entry<void (*)(REALstring)>("REALUnlockString")(s);
}

Native nativeOf(TypeKind k) {
  switch (k) {
    case TypeKind::Void: return Native::Void;
    case TypeKind::Integer: return Native::I64;
    case TypeKind::Int32: return Native::I32;
    case TypeKind::Double: return Native::F64;
    case TypeKind::Single: return Native::F32;
    case TypeKind::Boolean: return Native::Bool;
    default: return Native::Pointer;
  }
}

bool fits(const Literal &l, TypeKind k) {
  switch (k) {
    case TypeKind::Integer: return l.kind == LK::Integer;
    case TypeKind::Int32:
      return l.kind == LK::Integer && l.integer >= std::numeric_limits<int32_t>::min() &&
             l.integer <= std::numeric_limits<int32_t>::max();
    case TypeKind::Double:
    case TypeKind::Single: return l.kind == LK::Integer || l.kind == LK::Double;
    case TypeKind::Boolean: return l.kind == LK::Boolean;
    case TypeKind::String: return l.kind == LK::String || l.kind == LK::Nil;
    case TypeKind::Object:
    case TypeKind::Ptr: return l.kind == LK::Nil;
    default: return false;
  }
}

// The host string of a String argument; the caller releases it.
NativeValue nativeArg(const Literal &l, TypeKind k) {
  NativeValue v;
  v.type = nativeOf(k);
  double number = l.kind == LK::Integer ? double(l.integer) : l.number;
  switch (k) {
    case TypeKind::Integer: v.i64 = l.integer; break;
    case TypeKind::Int32: v.i32 = int32_t(l.integer); break;
    case TypeKind::Double: v.f64 = number; break;
    case TypeKind::Single: v.f32 = float(number); break;
    case TypeKind::Boolean: v.b = l.boolean; break;
    case TypeKind::String:
      v.p = l.kind == LK::String ? standin::Host::instance().makeString(l.text, kREALTextEncodingUTF8) : nullptr;
      break;
    default: break;
  }
  return v;
}

void *addressOf(NativeValue &v) {
  switch (v.type) {
    case Native::I64: return &v.i64;
    case Native::I32: return &v.i32;
    case Native::F64: return &v.f64;
    case Native::F32: return &v.f32;
    case Native::Bool: return &v.b;
    default: return &v.p;
  }
}

std::string utf8Of(REALstring s) {
  standin::Host &host = standin::Host::instance();
  std::string bytes = host.bytes(s);
  uint32_t enc = host.encoding(s);
  if (enc == kREALTextEncodingUTF8 || enc == kREALTextEncodingASCII || enc == 0xFFFF) return bytes;
  // Other encodings: the host converts; nil when it cannot.
  REALstring converted = entry<REALstring (*)(REALstring, uint32_t)>("REALConvertString")(s, kREALTextEncodingUTF8);
  std::string text = host.bytes(converted);
  releaseString(converted);
  return text;
}

// The value as JSON; owned handles (results) are released.
json valueOf(const NativeValue &v, TypeKind k, bool owned) {
  switch (k) {
    case TypeKind::Integer: return v.i64;
    case TypeKind::Int32: return v.i32;
    case TypeKind::Double: return v.f64;
    case TypeKind::Single: return double(v.f32);
    case TypeKind::Boolean: return v.b;
    case TypeKind::String: {
      if (!v.p) return nullptr;
      auto s = static_cast<REALstring>(v.p);
      std::string text = utf8Of(s);
      if (owned) releaseString(s);
      return text;
    }
    case TypeKind::Object: {
      if (!v.p) return nullptr;
      auto o = static_cast<REALobject>(v.p);
      json out{{"class", standin::Host::instance().className(o)}};
      if (owned) releaseObject(o);
      return out;
    }
    default: return v.p ? json("pointer") : json(nullptr);
  }
}

bool isNeutral(const json &v) {
  if (v.is_null() || v.is_boolean()) return v.is_null() || !v.get<bool>();
  if (v.is_number_integer()) return v.get<int64_t>() == 0 || v.get<int64_t>() == -1;
  if (v.is_number()) return v.get<double>() == 0.0;
  if (v.is_string()) return v.get<std::string>().empty();
  return false;
}

// Runs the call with stderr captured and takes what the host recorded
// meanwhile (the caller has taken what came before).
template <typename F>
void observed(Outcome &out, F &&call) {
  standin::Host &host = standin::Host::instance();
  out.log = captureStderr(call);
  out.exception = host.takePendingException();
  out.violations = host.takeViolations();
}

}  // namespace

void releaseObject(REALobject o) {
  if (o) entry<void (*)(REALobject)>("REALUnlockObject")(o);
}

std::string valueText(const json &value) {
  if (value.is_null()) return "nil";
  if (value.is_object()) return "<" + value["class"].get<std::string>() + " object>";
  if (value.is_number_float()) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value.get<double>());
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.15g", value.get<double>());
    return std::strtod(shorter, nullptr) == value.get<double>() ? shorter : text;
  }
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> unsupportedType(const Declaration &d) {
  for (const Param &p : d.params)
    if (p.kind == TypeKind::Unsupported) return p.type;
  if (d.returnKind == TypeKind::Unsupported) return d.returnType;
  return std::nullopt;
}

std::optional<std::string> bindArguments(const Declaration &d, const std::vector<Literal> &given,
                                         std::vector<Literal> &bound) {
  bound.clear();
  if (given.size() > d.params.size())
    return "takes " + std::to_string(d.params.size()) + " arguments, " + std::to_string(given.size()) + " given";
  for (size_t i = 0; i < d.params.size(); ++i) {
    const Param &p = d.params[i];
    Literal l;
    if (i < given.size()) {
      l = given[i];
    } else if (p.defaultValue) {
      auto parsed = parseLiteral(*p.defaultValue);
      if (!parsed) return "parameter " + p.name + " has a default (" + *p.defaultValue + ") that is no literal";
      l = *parsed;
    } else {
      return "takes " + std::to_string(d.params.size()) + " arguments, " + std::to_string(given.size()) + " given";
    }
    if (!fits(l, p.kind))
      return "argument " + std::to_string(i + 1) + " (" + (l.source.empty() ? "default" : l.source) +
             ") does not fit parameter " + p.name + " as " + p.type;
    bound.push_back(l);
  }
  return std::nullopt;
}

Outcome invoke(REALproc handler, const Declaration &d, bool withSelf, REALobject self,
               const std::vector<Literal> &bound) {
  Outcome out;
  std::vector<NativeValue> values(bound.size());
  for (size_t i = 0; i < bound.size(); ++i) values[i] = nativeArg(bound[i], d.params[i].kind);
  std::vector<NativeValue> args;
  if (withSelf) args.push_back(NativeValue{Native::Pointer, 0, 0, 0, 0, false, self});
  for (size_t i = 0; i < values.size(); ++i) {
    NativeValue a = values[i];
    if (d.params[i].byref) a = NativeValue{Native::Pointer, 0, 0, 0, 0, false, addressOf(values[i])};
    args.push_back(a);
  }
  NativeValue result;
  observed(out, [&] { result = callNative(handler, nativeOf(d.returnKind), args); });
  if (d.returnKind != TypeKind::Void) {
    out.hasResult = true;
    out.result = valueOf(result, d.returnKind, true);
    out.neutral = isNeutral(out.result);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const Param &p = d.params[i];
    if (p.byref) {
      json v = valueOf(values[i], p.kind, false);
      out.outParameters.emplace_back(p.name, v);
      out.neutral = out.neutral && isNeutral(v);
    }
    if (p.kind == TypeKind::String) releaseString(static_cast<REALstring>(values[i].p));
  }
  return out;
}

Outcome readProperty(const REALproperty &p, REALobject self) {
  Outcome out;
  TypeKind kind = typeKindOf(p.type ? p.type : "");
  NativeValue value;
  value.type = nativeOf(kind);
  bool standard = IsStandardAccessor(p.getter);
  if (!p.getter || kind == TypeKind::Unsupported) return out;
  if (standard) {
    char *data = self ? static_cast<char *>(standin::Host::instance().instanceData(self)) : nullptr;
    if (!data) return out;
    std::memcpy(addressOf(value), data + p.param, kind == TypeKind::Boolean   ? 1
                                                  : kind == TypeKind::Int32 || kind == TypeKind::Single ? 4
                                                                                                      : 8);
    out.hasResult = true;
    out.result = valueOf(value, kind, false);  // the instance keeps its handle
  } else {
    std::vector<NativeValue> args;
    if (self) {
      args.push_back(NativeValue{Native::Pointer, 0, 0, 0, 0, false, self});
      args.push_back(NativeValue{Native::I64, p.param, 0, 0, 0, false, nullptr});
    }
    observed(out, [&] { value = callNative(p.getter, value.type, args); });
    out.hasResult = true;
    out.result = valueOf(value, kind, true);
  }
  out.neutral = isNeutral(out.result);
  return out;
}

}  // namespace plugin_host
