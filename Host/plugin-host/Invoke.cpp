#include "Invoke.h"

#include <cstring>
#include <limits>
#include <map>

#include "NativeCall.h"
#include "OutputCapture.h"
#include "Plural.h"
#include "REALaccessors.h"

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
    case TypeKind::Double: return Native::F64;
    case TypeKind::Single: return Native::F32;
    default: return Native::Word;
  }
}

// Bytes a value of the kind takes in memory (instance data, byref slots).
size_t widthOf(TypeKind k) {
  switch (k) {
    case TypeKind::Int32:
    case TypeKind::UInt32:
    case TypeKind::Single: return 4;
    case TypeKind::Int16:
    case TypeKind::UInt16: return 2;
    case TypeKind::Int8:
    case TypeKind::UInt8:
    case TypeKind::Boolean: return 1;
    default: return 8;
  }
}

bool isSigned(TypeKind k) {
  return k == TypeKind::Integer || k == TypeKind::Int32 || k == TypeKind::Int16 || k == TypeKind::Int8;
}

// The integer literal fits the kind's range.
bool integerFits(const Literal &l, TypeKind k) {
  size_t bits = widthOf(k) * 8;
  if (isSigned(k)) {
    if (!l.fitsInt64) return false;
    if (bits == 64) return true;
    int64_t limit = int64_t(1) << (bits - 1);
    return l.integer >= -limit && l.integer < limit;
  }
  if (l.negative) return false;
  return bits == 64 || l.uinteger < (uint64_t(1) << bits);
}

bool fits(const Literal &l, TypeKind k) {
  if (isIntegerKind(k)) return l.kind == LK::Integer && integerFits(l, k);
  switch (k) {
    case TypeKind::Double:
    case TypeKind::Single: return l.kind == LK::Integer || l.kind == LK::Double;
    case TypeKind::Boolean: return l.kind == LK::Boolean;
    case TypeKind::String: return l.kind == LK::String || l.kind == LK::Nil;
    case TypeKind::Object:
    case TypeKind::Ptr: return l.kind == LK::Nil;
    default: return false;
  }
}

double numberOf(const Literal &l) {
  if (l.kind != LK::Integer) return l.number;
  return l.fitsInt64 ? double(l.integer) : double(l.uinteger);
}

// An 8-byte slot holding the value as memory of its width holds it (the
// low bytes on these little-endian targets).
uint64_t slotOf(const Literal &l, TypeKind k) {
  uint64_t slot = 0;
  if (isIntegerKind(k)) {
    // Widened by the type's signedness, as a register argument must be.
    slot = isSigned(k) ? uint64_t(l.integer) : l.uinteger;
  } else if (k == TypeKind::Double) {
    double d = numberOf(l);
    std::memcpy(&slot, &d, sizeof d);
  } else if (k == TypeKind::Single) {
    float f = float(numberOf(l));
    std::memcpy(&slot, &f, sizeof f);
  } else if (k == TypeKind::Boolean) {
    slot = l.boolean ? 1 : 0;
  } else if (k == TypeKind::String && l.kind == LK::String) {
    slot = uint64_t(reinterpret_cast<uintptr_t>(standin::Host::instance().makeString(l.text, kREALTextEncodingUTF8)));
  }
  return slot;
}

NativeValue argumentOf(uint64_t slot, TypeKind k) {
  NativeValue v = wordValue(slot);
  v.type = nativeOf(k);
  std::memcpy(&v.f64, &slot, sizeof v.f64);
  std::memcpy(&v.f32, &slot, sizeof v.f32);
  return v;
}

// The first bytes of a slot or register, read as the kind (the rest of a
// register is undefined for narrow results).
template <typename T>
T as(uint64_t slot) {
  T value;
  std::memcpy(&value, &slot, sizeof value);
  return value;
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

// Objects are named by the order in which this run first saw them: the
// same object prints alike, and the output does not vary between runs.
int64_t identityOf(const void *o) {
  static std::map<const void *, int64_t> seen;
  auto [it, added] = seen.emplace(o, int64_t(seen.size()) + 1);
  return it->second;
}

// The value as JSON; owned handles (results) are released.
json valueOf(uint64_t slot, TypeKind k, bool owned) {
  switch (k) {
    case TypeKind::Integer: return as<int64_t>(slot);
    case TypeKind::Int32: return as<int32_t>(slot);
    case TypeKind::Int16: return as<int16_t>(slot);
    case TypeKind::Int8: return as<int8_t>(slot);
    case TypeKind::UInt64: return as<uint64_t>(slot);
    case TypeKind::UInt32: return as<uint32_t>(slot);
    case TypeKind::UInt16: return as<uint16_t>(slot);
    case TypeKind::UInt8: return as<uint8_t>(slot);
    case TypeKind::Double: return as<double>(slot);
    case TypeKind::Single: return double(as<float>(slot));
    case TypeKind::Boolean: return as<uint8_t>(slot) != 0;
    case TypeKind::String: {
      auto s = reinterpret_cast<REALstring>(uintptr_t(slot));
      if (!s) return nullptr;
      std::string text = utf8Of(s);
      if (owned) releaseString(s);
      return text;
    }
    case TypeKind::Object: {
      auto o = reinterpret_cast<REALobject>(uintptr_t(slot));
      if (!o) return nullptr;
      json out{{"class", standin::Host::instance().className(o)}, {"object", identityOf(o)}};
      if (owned) releaseObject(o);
      return out;
    }
    default: return slot ? json("pointer") : json(nullptr);
  }
}

uint64_t resultSlot(const NativeValue &r, TypeKind k) {
  uint64_t s = r.word;
  if (k == TypeKind::Double) std::memcpy(&s, &r.f64, sizeof r.f64);
  if (k == TypeKind::Single) {
    s = 0;
    std::memcpy(&s, &r.f32, sizeof r.f32);
  }
  return s;
}

bool isNeutral(const json &v) {
  if (v.is_null() || v.is_boolean()) return v.is_null() || !v.get<bool>();
  if (v.is_number_unsigned()) return v.get<uint64_t>() == 0;
  if (v.is_number_integer()) return v.get<int64_t>() == 0 || v.get<int64_t>() == -1;
  if (v.is_number()) return v.get<double>() == 0.0;
  if (v.is_string()) return v.get<std::string>().empty();
  return false;
}

}  // namespace

void observed(Outcome &out, const std::function<void()> &call) {
  standin::Host &host = standin::Host::instance();
  CapturedOutput captured = captureOutput(call);
  out.log.insert(out.log.end(), captured.stderrLines.begin(), captured.stderrLines.end());
  out.output.insert(out.output.end(), captured.stdoutLines.begin(), captured.stdoutLines.end());
  if (auto e = host.takePendingException()) out.exception = e;
  auto v = host.takeViolations();
  out.violations.insert(out.violations.end(), v.begin(), v.end());
}

void releaseObject(REALobject o) {
  if (o) entry<void (*)(REALobject)>("REALUnlockObject")(o);
}

std::string valueText(const json &value) {
  if (value.is_null()) return "nil";
  if (value.is_object())
    return "<" + value["class"].get<std::string>() + " object #" + std::to_string(value["object"].get<int64_t>()) + ">";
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
  auto count = [&] {
    return "takes " + counted(d.params.size(), "argument", "arguments") + ", " + std::to_string(given.size()) + " given";
  };
  if (given.size() > d.params.size()) return count();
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
      return count();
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
  std::vector<uint64_t> slots(bound.size());
  for (size_t i = 0; i < bound.size(); ++i) slots[i] = slotOf(bound[i], d.params[i].kind);
  std::vector<NativeValue> args;
  if (withSelf) args.push_back(pointerValue(self));
  for (size_t i = 0; i < slots.size(); ++i)
    args.push_back(d.params[i].byref ? pointerValue(&slots[i]) : argumentOf(slots[i], d.params[i].kind));
  NativeValue result;
  observed(out, [&] { result = callNative(handler, nativeOf(d.returnKind), args); });
  if (d.returnKind != TypeKind::Void) {
    out.hasResult = true;
    out.result = valueOf(resultSlot(result, d.returnKind), d.returnKind, true);
    out.neutral = isNeutral(out.result);
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    const Param &p = d.params[i];
    if (p.byref) {
      json v = valueOf(slots[i], p.kind, false);
      out.outParameters.emplace_back(p.name, v);
      out.neutral = out.neutral && isNeutral(v);
    }
    if (p.kind == TypeKind::String) releaseString(reinterpret_cast<REALstring>(uintptr_t(slots[i])));
  }
  return out;
}

Outcome readProperty(const REALproperty &p, REALobject self, bool shared) {
  Outcome out;
  TypeKind kind = typeKindOf(p.type ? p.type : "");
  if (!p.getter || kind == TypeKind::Unsupported) return out;
  if (IsStandardAccessor(p.getter)) {
    char *data = self && !shared ? static_cast<char *>(standin::Host::instance().instanceData(self)) : nullptr;
    if (!data) return out;
    uint64_t slot = 0;
    std::memcpy(&slot, data + p.param, widthOf(kind));
    out.hasResult = true;
    out.result = valueOf(slot, kind, false);  // the instance keeps its handle
  } else {
    std::vector<NativeValue> args;
    if (!shared) {
      args.push_back(pointerValue(self));
      args.push_back(wordValue(uint64_t(int64_t(p.param))));
    }
    NativeValue value;
    observed(out, [&] { value = callNative(p.getter, nativeOf(kind), args); });
    out.hasResult = true;
    out.result = valueOf(resultSlot(value, kind), kind, true);
  }
  out.neutral = isNeutral(out.result);
  return out;
}

std::optional<std::string> writeProperty(const REALproperty &p, REALobject self, bool shared, const Literal &value,
                                         Outcome &out) {
  TypeKind kind = typeKindOf(p.type ? p.type : "");
  if (!p.setter) return std::string("is read-only");
  if (kind == TypeKind::Unsupported) return "has the type " + std::string(p.type ? p.type : "?");
  if (!fits(value, kind)) return "cannot take " + value.source + " (" + std::string(p.type) + ")";
  uint64_t slot = slotOf(value, kind);
  if (IsStandardAccessor(p.setter)) {
    char *data = self && !shared ? static_cast<char *>(standin::Host::instance().instanceData(self)) : nullptr;
    if (!data || kind == TypeKind::String || kind == TypeKind::Object) {
      if (kind == TypeKind::String) releaseString(reinterpret_cast<REALstring>(uintptr_t(slot)));
      return std::string("is stored by the host's standard accessor for this type");
    }
    std::memcpy(data + p.param, &slot, widthOf(kind));
    return std::nullopt;
  }
  std::vector<NativeValue> args;
  if (!shared) {
    args.push_back(pointerValue(self));
    args.push_back(wordValue(uint64_t(int64_t(p.param))));
  }
  args.push_back(argumentOf(slot, kind));
  observed(out, [&] { callNative(p.setter, Native::Void, args); });
  if (kind == TypeKind::String) releaseString(reinterpret_cast<REALstring>(uintptr_t(slot)));
  return std::nullopt;
}

}  // namespace plugin_host
