#include "Invoke.h"

#include <cinttypes>
#include <cstring>
#include <limits>
#include <map>

#include "NativeCall.h"
#include "OutputCapture.h"
#include "Plural.h"

namespace plugin_host {
namespace {

namespace hl = host_language;
using nlohmann::json;
using LK = Literal::Kind;
using K = hl::Kind;

template <typename F>
F entry(const char *name) {
  return reinterpret_cast<F>(standin::Host::resolve(name));
}

void releaseString(REALstring s) {
  if (s) entry<void (*)(REALstring)>("REALUnlockString")(s);
}

// A value's type as a call passes it: the vocabulary's entry; a name the
// scope knows as an enumeration is its integer type, as a structure stays
// Named (with the structure); any other name is a class (an object handle).
struct ValueType {
  hl::TypeInfo info;
  const StructureModel *structure = nullptr;
  const EnumModel *enumeration = nullptr;
};

ValueType typeOf(const hl::TypeRef &t, const Scope &scope) {
  ValueType v{hl::describe(t)};
  if (v.info.kind != K::Named) return v;
  if (const StructureModel *s = scope.structure(t.name)) {
    v.structure = s;
    if (s->layout) {
      v.info.width = s->layout->size;
      v.info.alignment = s->layout->alignment;
    }
    v.info.ownership = hl::Ownership::Value;
    return v;
  }
  if (const EnumModel *e = scope.enumeration(t.name))
    if (const hl::TypeInfo *i = hl::integerType(e->type.text.value_or(""))) {
      v.info = *i;
      v.enumeration = e;
      return v;
    }
  v.info.kind = K::Object;
  return v;
}

hl::TypeInfo infoOf(const hl::TypeRef &t, const Scope &scope) { return typeOf(t, scope).info; }

Native nativeOf(const hl::TypeInfo &t) {
  if (t.kind == K::Void) return Native::Void;
  if (t.kind == K::Real) return t.width == 4 ? Native::F32 : Native::F64;
  return Native::Word;
}

// The integer literal fits the type's range.
bool integerFits(const Literal &l, const hl::TypeInfo &t) {
  size_t bits = t.width * 8;
  if (t.kind == K::Signed) {
    if (!l.fitsInt64) return false;
    if (bits == 64) return true;
    int64_t limit = int64_t(1) << (bits - 1);
    return l.integer >= -limit && l.integer < limit;
  }
  if (l.negative) return false;
  return bits == 64 || l.uinteger < (uint64_t(1) << bits);
}

bool fits(const Literal &l, const hl::TypeInfo &t) {
  switch (t.kind) {
    case K::Signed:
    case K::Unsigned: return l.kind == LK::Integer && integerFits(l, t);
    case K::Real: return l.kind == LK::Integer || l.kind == LK::Double;
    case K::Currency: return l.kind == LK::Integer || l.kind == LK::Double;
    case K::Color: return l.kind == LK::Color || (l.kind == LK::Integer && !l.negative && l.uinteger <= UINT32_MAX);
    case K::Boolean: return l.kind == LK::Boolean;
    case K::String: return l.kind == LK::String || l.kind == LK::Nil;
    case K::Object:
    case K::Pointer: return l.kind == LK::Nil;
    case K::Named: return l.kind == LK::Fields || l.kind == LK::Nil;  // a structure
    case K::Array: return l.kind == LK::List || l.kind == LK::Nil;
    default: return false;
  }
}

double numberOf(const Literal &l) {
  if (l.kind != LK::Integer) return l.number;
  return l.fitsInt64 ? double(l.integer) : double(l.uinteger);
}

// An 8-byte slot holding the value as memory of its width holds it (the
// low bytes on these little-endian targets).
uint64_t slotOf(const Literal &l, const hl::TypeInfo &t) {
  uint64_t slot = 0;
  switch (t.kind) {
    // Widened by the type's signedness, as a register argument must be.
    case K::Signed: slot = uint64_t(l.integer); break;
    case K::Unsigned: slot = l.uinteger; break;
    case K::Color: slot = l.kind == LK::Color ? l.color : uint32_t(l.uinteger); break;
    case K::Currency: {
      // The value times 10000, rounded to the nearest unit.
      int64_t units = l.kind == LK::Integer ? l.integer * 10000 : int64_t(l.number * 10000 + (l.number < 0 ? -0.5 : 0.5));
      slot = uint64_t(units);
      break;
    }
    case K::Real:
      if (t.width == 4) {
        float f = float(numberOf(l));
        std::memcpy(&slot, &f, sizeof f);
      } else {
        double d = numberOf(l);
        std::memcpy(&slot, &d, sizeof d);
      }
      break;
    case K::Boolean: slot = l.boolean ? 1 : 0; break;
    case K::String:
      if (l.kind == LK::String)
        slot = uint64_t(reinterpret_cast<uintptr_t>(standin::Host::instance().makeString(l.text, kREALTextEncodingUTF8)));
      break;
    default: break;
  }
  return slot;
}

NativeValue argumentOf(uint64_t slot, const hl::TypeInfo &t) {
  NativeValue v = wordValue(slot);
  v.type = nativeOf(t);
  std::memcpy(&v.f64, &slot, sizeof v.f64);
  std::memcpy(&v.f32, &slot, sizeof v.f32);
  return v;
}

// The first bytes of a slot or register, read as the type (the rest of a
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

// &cRRGGBB, with AA after it when the alpha byte is set.
std::string colorText(uint32_t c) {
  char text[16];
  uint32_t rgb = c & 0xFFFFFF, alpha = c >> 24;
  if (alpha) std::snprintf(text, sizeof text, "&c%06" PRIX32 "%02" PRIX32, rgb, alpha);
  else std::snprintf(text, sizeof text, "&c%06" PRIX32, rgb);
  return text;
}

// Currency: the units as a decimal with four places, trailing zeros cut.
std::string currencyText(int64_t units) {
  bool negative = units < 0;
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(units) : uint64_t(units);
  std::string text = std::to_string(magnitude / 10000);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%04u", unsigned(magnitude % 10000));
  std::string f = fraction;
  while (!f.empty() && f.back() == '0') f.pop_back();
  return (negative ? "-" : "") + text + (f.empty() ? "" : "." + f);
}

// The value as JSON; owned handles (results) are released.
json valueOf(uint64_t slot, const hl::TypeInfo &t, bool owned) {
  switch (t.kind) {
    case K::Signed:
      switch (t.width) {
        case 1: return as<int8_t>(slot);
        case 2: return as<int16_t>(slot);
        case 4: return as<int32_t>(slot);
        default: return as<int64_t>(slot);
      }
    case K::Unsigned:
      switch (t.width) {
        case 1: return as<uint8_t>(slot);
        case 2: return as<uint16_t>(slot);
        case 4: return as<uint32_t>(slot);
        default: return as<uint64_t>(slot);
      }
    case K::Real: return t.width == 4 ? double(as<float>(slot)) : as<double>(slot);
    case K::Boolean: return as<uint8_t>(slot) != 0;
    case K::Color: return json{{"type", "Color"}, {"value", colorText(as<uint32_t>(slot))}};
    case K::Currency: return json{{"type", "Currency"}, {"value", currencyText(as<int64_t>(slot))}};
    case K::String: {
      auto s = reinterpret_cast<REALstring>(uintptr_t(slot));
      if (!s) return nullptr;
      std::string text = utf8Of(s);
      if (owned) releaseString(s);
      return text;
    }
    case K::Object: {
      auto o = reinterpret_cast<REALobject>(uintptr_t(slot));
      if (!o) return nullptr;
      json out{{"class", standin::Host::instance().className(o)}, {"object", identityOf(o)}};
      if (owned) releaseObject(o);
      return out;
    }
    default: return slot ? json("pointer") : json(nullptr);
  }
}

uint64_t resultSlot(const NativeValue &r, const hl::TypeInfo &t) {
  uint64_t s = r.word;
  if (t.kind == K::Real && t.width == 8) std::memcpy(&s, &r.f64, sizeof r.f64);
  if (t.kind == K::Real && t.width == 4) {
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
  if (v.is_object() && v.contains("type")) {
    const std::string s = v["value"];
    return s == "&c000000" || s == "0";
  }
  return false;
}

// --- Arrays: host arrays of one dimension, made and read through the
// host's own entries (the typed array protocol) ---

// The element type code and the name in the per-type entries' names.
struct ArrayElement {
  int32_t code;
  const char *entryName;
};

std::optional<ArrayElement> arrayElementOf(const hl::TypeInfo &t) {
  static const std::pair<std::string_view, ArrayElement> kElements[] = {
      {"Integer", {11, "Integer"}}, {"Int64", {11, "Int64"}},   {"Int32", {0, "Int32"}},     {"Int16", {8, "Int16"}},
      {"Int8", {6, "Int8"}},        {"UInteger", {10, "UInteger"}}, {"UInt64", {10, "UInt64"}}, {"UInt32", {9, "UInt32"}},
      {"UInt16", {7, "UInt16"}},    {"UInt8", {5, "UInt8"}},     {"Double", {2, "Double"}},   {"Single", {1, "Single"}},
      {"Boolean", {16, "Boolean"}}, {"String", {3, "String"}},   {"Color", {14, "Color"}},    {"Currency", {15, "Currency"}},
  };
  if (t.kind == K::Object) return ArrayElement{4, "Object"};
  for (const auto &[name, element] : kElements)
    if (t.canonical == name) return element;
  return std::nullopt;
}

// An array parameter's or result's element type, when plugin-host can make
// and read such arrays: one dimension of a scalar, String or object type.
std::optional<ValueType> elementTypeOf(const hl::TypeRef &t, const Scope &scope) {
  if (t.rank != 1) return std::nullopt;
  hl::TypeRef element = t;
  element.rank = 0;
  ValueType v = typeOf(element, scope);
  if (v.structure || !arrayElementOf(v.info)) return std::nullopt;
  return v;
}

// The function a per-type array entry answers for this array; null if none.
REALproc arrayProc(REALarray a, const ArrayElement &e, const char *operation) {
  std::string name = std::string("Plugin") + e.entryName + "Array" + operation + "Proc";
  auto resolver = entry<void *(*)(REALarray)>(name.c_str());
  return resolver ? reinterpret_cast<REALproc>(resolver(a)) : nullptr;
}

REALarray makeArray(const ValueType &element, const std::vector<Literal> &items) {
  std::optional<ArrayElement> e = arrayElementOf(element.info);
  auto create = entry<REALarray (*)(int32_t, RBInteger)>("RuntimeArrayCreateSingleDimBoundedArray");
  if (!e || !create) return nullptr;
  REALarray a = create(e->code, RBInteger(items.size()) - 1);
  if (!a) return nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    REALproc set = arrayProc(a, *e, "Set");
    if (!set) break;
    uint64_t slot = slotOf(items[i], element.info);
    // The set function takes the value before the index.
    callNative(set, Native::Void,
               {pointerValue(a), argumentOf(slot, element.info), wordValue(uint64_t(RBInteger(i)))});
    if (element.info.kind == K::String) releaseString(reinterpret_cast<REALstring>(uintptr_t(slot)));
  }
  return a;
}

// Far more elements than a report shows; the rest is cut.
constexpr RBInteger kMaxShownElements = 10000;

json arrayValue(REALarray a, const ValueType &element) {
  if (!a) return nullptr;
  std::optional<ArrayElement> e = arrayElementOf(element.info);
  auto ubound = entry<RBInteger (*)(void *)>("RuntimeUBound");
  json out = json::array();
  if (!e || !ubound) return out;
  RBInteger last = std::min(ubound(a), kMaxShownElements - 1);
  for (RBInteger i = 0; i <= last; ++i) {
    REALproc get = arrayProc(a, *e, "Get");
    if (!get) break;
    NativeValue v = callNative(get, nativeOf(element.info), {pointerValue(a), wordValue(uint64_t(i))});
    // A String or object read hands the reader a reference.
    out.push_back(valueOf(resultSlot(v, element.info), element.info, true));
  }
  return out;
}

// --- Structures: zeroed storage of the structure's size, fields by name ---

// Nested structures deeper than this are left zero.
constexpr int kMaxNesting = 16;

void writeField(char *at, const ValueType &t, const json &value, const Scope &scope, int depth);
json readField(const char *at, const ValueType &t, const Scope &scope, int depth);

void writeFields(char *base, const StructureModel &s, const json &object, const Scope &scope, int depth) {
  if (!s.layout || !object.is_object() || depth > kMaxNesting) return;
  for (const hl::FieldLayout &f : s.layout->fields) {
    auto it = object.find(f.field.name);
    if (it == object.end()) continue;
    ValueType t = typeOf(f.field.type, scope);
    if (f.field.isArray) {
      if (!it->is_array()) continue;
      size_t step = f.size / f.field.count;
      for (size_t i = 0; i < f.field.count && i < it->size(); ++i)
        writeField(base + f.offset + i * step, t, (*it)[i], scope, depth);
    } else {
      writeField(base + f.offset, t, *it, scope, depth);
    }
  }
}

void writeField(char *at, const ValueType &t, const json &value, const Scope &scope, int depth) {
  switch (t.info.kind) {
    case K::Signed:
    case K::Unsigned:
    case K::Color:
    case K::Currency:
    case K::Boolean: {
      uint64_t bits = 0;
      if (value.is_boolean()) bits = value.get<bool>();
      else if (value.is_number_unsigned()) bits = value.get<uint64_t>();
      else if (value.is_number_integer()) bits = uint64_t(value.get<int64_t>());
      if (t.info.kind == K::Currency) bits *= 10000;
      std::memcpy(at, &bits, t.info.width);
      break;
    }
    case K::Real:
      if (value.is_number()) {
        double d = value.get<double>();
        float f = float(d);
        if (t.info.width == 4) std::memcpy(at, &f, 4);
        else std::memcpy(at, &d, 8);
      }
      break;
    case K::FixedString:
      if (value.is_string()) {
        std::string text = value.get<std::string>();
        std::memcpy(at, text.data(), std::min(text.size(), t.info.width));
      }
      break;
    case K::Named:
      if (t.structure) writeFields(at, *t.structure, value, scope, depth + 1);
      break;
    default: break;  // handles in a structure stay nil
  }
}

json readFields(const char *base, const StructureModel &s, const Scope &scope, int depth) {
  json out = json::object();
  if (!s.layout || depth > kMaxNesting) return out;
  for (const hl::FieldLayout &f : s.layout->fields) {
    ValueType t = typeOf(f.field.type, scope);
    if (f.field.isArray) {
      json items = json::array();
      size_t step = f.size / f.field.count;
      for (size_t i = 0; i < f.field.count; ++i) items.push_back(readField(base + f.offset + i * step, t, scope, depth));
      out[f.field.name] = items;
    } else {
      out[f.field.name] = readField(base + f.offset, t, scope, depth);
    }
  }
  return out;
}

json readField(const char *at, const ValueType &t, const Scope &scope, int depth) {
  switch (t.info.kind) {
    case K::FixedString: {
      std::string text(at, t.info.width);
      return text.substr(0, text.find('\0'));
    }
    case K::Named: return t.structure ? readFields(at, *t.structure, scope, depth + 1) : json(nullptr);
    case K::String:
    case K::Text:
    case K::Object:
    case K::Variant:
    case K::Array:
    case K::Pointer: {
      uint64_t slot = 0;
      std::memcpy(&slot, at, 8);
      return slot ? json("handle") : json(nullptr);
    }
    default: {
      uint64_t slot = 0;
      std::memcpy(&slot, at, t.info.width);
      return valueOf(slot, t.info, false);
    }
  }
}

// Storage for one structure argument, 8-byte aligned (no field needs more).
struct StructureStorage {
  std::vector<uint64_t> words;
  char *data() { return reinterpret_cast<char *>(words.data()); }
};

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
  auto is = [&](const char *a, const char *b) {
    return value.is_object() && value.size() == 2 && value.contains(a) && value.contains(b);
  };
  if (is("type", "value") && value["value"].is_string()) return value["value"].get<std::string>();
  if (is("class", "object") && value["object"].is_number_integer())
    return "<" + value["class"].get<std::string>() + " object #" + std::to_string(value["object"].get<int64_t>()) + ">";
  if (value.is_object()) return value.dump(-1, ' ', false, json::error_handler_t::replace);  // a structure's fields
  if (value.is_number_float()) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value.get<double>());
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.15g", value.get<double>());
    return std::strtod(shorter, nullptr) == value.get<double>() ? shorter : text;
  }
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// A ParamArray's values arrive as an array of its declared type.
hl::TypeRef arrayOf(const hl::TypeRef &t) {
  hl::TypeRef a = t;
  a.rank = 1;
  return a;
}

}  // namespace

bool callableType(const hl::TypeRef &t, const Scope &scope, bool asParameter) {
  ValueType v = typeOf(t, scope);
  switch (v.info.kind) {
    case K::Void:
    case K::Signed:
    case K::Unsigned:
    case K::Real:
    case K::Currency:
    case K::Color:
    case K::Boolean:
    case K::String:
    case K::Object: return true;
    case K::Pointer: return v.info.canonical == "Ptr";
    case K::Named: return asParameter && v.structure && v.structure->layout;
    case K::Array: return elementTypeOf(t, scope).has_value();
    default: return false;
  }
}

std::optional<std::string> unsupportedType(const hl::Signature &d, const Scope &scope) {
  for (const hl::Parameter &p : d.params)
    if (p.paramArray ? !elementTypeOf(arrayOf(p.type), scope) : !callableType(p.type, scope, true))
      return p.type.spelling();
  if (!callableType(d.result, scope)) return d.result.spelling();
  return std::nullopt;
}

std::optional<Literal> literalOf(const hl::Literal &d) {
  Literal l;
  l.source = d.spelling;
  switch (d.kind) {
    case hl::Literal::Kind::Integer:
      l.kind = LK::Integer;
      l.negative = d.negative;
      l.fitsInt64 = d.asInt64().has_value();
      l.integer = d.asInt64().value_or(0);
      l.uinteger = d.negative ? uint64_t(l.integer) : d.magnitude;
      return l;
    case hl::Literal::Kind::Real: l.kind = LK::Double; l.number = d.real; return l;
    case hl::Literal::Kind::String: l.kind = LK::String; l.text = d.text; return l;
    case hl::Literal::Kind::Boolean: l.kind = LK::Boolean; l.boolean = d.boolean; return l;
    case hl::Literal::Kind::Color:
      l.kind = LK::Color;
      l.color = d.color;
      l.colorHasAlpha = d.colorHasAlpha;
      return l;
    case hl::Literal::Kind::Nil: l.kind = LK::Nil; return l;
    case hl::Literal::Kind::Name: l.kind = LK::Name; l.text = d.text; return l;
  }
  return std::nullopt;
}

namespace {

// A neutral value of a type, for an omitted Optional parameter without a
// default: as the language passes it.
Literal neutralOf(const hl::TypeInfo &t) {
  Literal l;
  l.source = "(omitted)";
  switch (t.kind) {
    case K::Signed:
    case K::Unsigned:
    case K::Color:
    case K::Currency: l.kind = LK::Integer; break;
    case K::Real: l.kind = LK::Double; break;
    case K::Boolean: l.kind = LK::Boolean; break;
    case K::String: l.kind = LK::String; break;
    default: l.kind = LK::Nil; break;
  }
  return l;
}

Literal integerLiteral(int64_t value, bool isUnsigned, const std::string &source) {
  Literal l;
  l.kind = LK::Integer;
  l.source = source;
  l.integer = value;
  l.uinteger = uint64_t(value);
  l.negative = !isUnsigned && value < 0;
  l.fitsInt64 = !isUnsigned || value >= 0;
  return l;
}

// Mode.Fast as the member's value when the parameter's type is that
// enumeration; any dotted name as a registered constant's value.
std::optional<Literal> nameValue(const Literal &l, const ValueType &t, const Scope &scope) {
  std::string last = l.text.substr(l.text.rfind('.') + 1);
  if (t.enumeration && t.enumeration->values)
    for (const hl::EnumMemberValue &m : *t.enumeration->values)
      if (hl::sameName(m.name, last)) return integerLiteral(m.value, m.isUnsigned, l.source);
  if (const ConstantModel *c = scope.constant(l.text))
    if (auto v = literalOf(c->constant->value); v && v->kind != LK::Name) {
      v->source = l.source;
      return v;
    }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> bindArguments(const hl::Signature &d, const std::vector<Literal> &given, const Scope &scope,
                                         std::vector<Literal> &bound) {
  bound.clear();
  size_t required = 0;
  for (const hl::Parameter &p : d.params)
    if (!p.omittable()) ++required;
  auto count = [&] {
    std::string wanted = required == d.params.size()
                             ? counted(d.params.size(), "argument", "arguments")
                             : std::to_string(required) + " to " + counted(d.params.size(), "argument", "arguments");
    return "takes " + wanted + ", " + std::to_string(given.size()) + " given";
  };
  bool paramArray = !d.params.empty() && d.params.back().paramArray;
  if (given.size() > d.params.size() && !paramArray) return count();
  for (size_t i = 0; i < d.params.size(); ++i) {
    const hl::Parameter &p = d.params[i];
    ValueType t = typeOf(p.type, scope);
    Literal l;
    if (p.paramArray) {
      // The rest of the arguments, each checked against the element type.
      l.kind = LK::List;
      l.source = "(the rest)";
      for (size_t k = i; k < given.size(); ++k) {
        if (given[k].kind == LK::Name) {
          auto v = nameValue(given[k], t, scope);
          if (!v) return "argument " + std::to_string(k + 1) + " (" + given[k].source + ") names nothing registered";
          l.items.push_back(*v);
        } else {
          l.items.push_back(given[k]);
        }
        if (!fits(l.items.back(), t.info))
          return "argument " + std::to_string(k + 1) + " (" + given[k].source + ") does not fit ParamArray " + p.name +
                 " as " + p.type.spelling();
      }
      bound.push_back(l);
      break;
    }
    if (i < given.size()) {
      l = given[i];
    } else if (p.defaultValue) {
      auto converted = literalOf(*p.defaultValue);
      if (!converted) return "parameter " + p.name + " has a default (" + p.defaultValue->spelling + ") that is no literal";
      l = *converted;
    } else if (p.optional) {
      l = neutralOf(t.info);
    } else {
      return count();
    }
    if (l.kind == LK::Name) {
      auto v = nameValue(l, t, scope);
      if (!v) return "argument " + std::to_string(i + 1) + " (" + l.source + ") names no member of " +
                      p.type.spelling() + " and no registered constant";
      l = *v;
    }
    if (!fits(l, t.info))
      return "argument " + std::to_string(i + 1) + " (" + (l.source.empty() ? "default" : l.source) +
             ") does not fit parameter " + p.name + " as " + p.type.spelling();
    if (l.kind == LK::List) {
      // Each element against the array's element type.
      std::optional<ValueType> element = elementTypeOf(p.type, scope);
      for (Literal &item : l.items) {
        if (item.kind == LK::Name)
          if (auto v = element ? nameValue(item, *element, scope) : std::nullopt) item = *v;
        if (!element || !fits(item, element->info))
          return "element " + item.source + " of argument " + std::to_string(i + 1) + " does not fit " +
                 p.type.spelling();
      }
    }
    bound.push_back(l);
  }
  return std::nullopt;
}

Outcome invoke(REALproc handler, const hl::Signature &d, const Scope &scope, bool withSelf, REALobject self,
               const std::vector<Literal> &bound) {
  Outcome out;
  std::vector<ValueType> types;
  for (const hl::Parameter &p : d.params) types.push_back(typeOf(p.type, scope));
  std::vector<uint64_t> slots(bound.size());
  std::vector<StructureStorage> structures(bound.size());
  std::vector<std::optional<ValueType>> elements(bound.size());
  for (size_t i = 0; i < bound.size(); ++i) {
    if (d.params[i].paramArray || types[i].info.kind == K::Array) {
      elements[i] = elementTypeOf(d.params[i].paramArray ? arrayOf(d.params[i].type) : d.params[i].type, scope);
      if (elements[i] && bound[i].kind == LK::List)
        slots[i] = uint64_t(reinterpret_cast<uintptr_t>(makeArray(*elements[i], bound[i].items)));
    } else if (types[i].structure) {
      const StructureModel &s = *types[i].structure;
      structures[i].words.assign((s.layout->size + 7) / 8 + 1, 0);  // never empty
      if (bound[i].kind == LK::Fields) writeFields(structures[i].data(), s, json::parse(bound[i].text), scope, 0);
    } else {
      slots[i] = slotOf(bound[i], types[i].info);
    }
  }
  std::vector<NativeValue> args;
  if (withSelf) args.push_back(pointerValue(self));
  for (size_t i = 0; i < slots.size(); ++i) {
    // A structure is passed as the address of its storage, by value or ByRef.
    if (types[i].structure) args.push_back(pointerValue(structures[i].data()));
    else if (d.params[i].byRef) args.push_back(pointerValue(&slots[i]));
    else if (elements[i]) args.push_back(wordValue(slots[i]));  // the array's handle
    else args.push_back(argumentOf(slots[i], types[i].info));
  }
  hl::TypeInfo resultType = infoOf(d.result, scope);
  NativeValue result;
  observed(out, [&] { result = callNative(handler, nativeOf(resultType), args); });
  if (resultType.kind == K::Array) {
    auto a = reinterpret_cast<REALarray>(uintptr_t(result.word));
    out.hasResult = true;
    out.result = arrayValue(a, *elementTypeOf(d.result, scope));
    releaseObject(reinterpret_cast<REALobject>(a));  // the result's reference is ours
    out.neutral = out.result.is_null() || out.result.empty();
  } else if (resultType.kind != K::Void) {
    out.hasResult = true;
    out.result = valueOf(resultSlot(result, resultType), resultType, true);
    out.neutral = isNeutral(out.result);
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    const hl::Parameter &p = d.params[i];
    if (elements[i]) {
      // The array as the handler left it; ByRef may have replaced it.
      auto a = reinterpret_cast<REALarray>(uintptr_t(slots[i]));
      if (p.byRef || !p.paramArray) out.outParameters.emplace_back(p.name, arrayValue(a, *elements[i]));
      releaseObject(reinterpret_cast<REALobject>(a));
      continue;
    }
    if (types[i].structure) {
      out.outParameters.emplace_back(p.name, readFields(structures[i].data(), *types[i].structure, scope, 0));
      continue;
    }
    if (p.byRef) {
      json v = valueOf(slots[i], types[i].info, false);
      out.outParameters.emplace_back(p.name, v);
      out.neutral = out.neutral && isNeutral(v);
    }
    if (types[i].info.kind == K::String) releaseString(reinterpret_cast<REALstring>(uintptr_t(slots[i])));
  }
  return out;
}

Outcome readProperty(const REALproperty &p, const PropertyPlace &place, const Scope &scope) {
  Outcome out;
  auto type = hl::parseType(p.type ? p.type : "");
  if (!p.getter || !type || !callableType(*type, scope) || !p.name) return out;
  hl::TypeInfo t = infoOf(*type, scope);
  uint64_t slot = 0;
  if (!place.shared) {
    if (!place.self) return out;
    standin::PropertyBytes bytes;
    bool read = false;
    observed(out, [&] { read = standin::Host::instance().getProperty(place.self, p.name, &bytes); });
    if (!read) return out;
    std::memcpy(&slot, bytes.bytes, std::min(sizeof slot, t.width));
  } else {
    NativeValue value;
    observed(out, [&] { value = callNative(p.getter, nativeOf(t), {}); });
    slot = resultSlot(value, t);
  }
  out.hasResult = true;
  out.result = valueOf(slot, t, true);  // a handle read carries a reference for the reader
  out.neutral = isNeutral(out.result);
  return out;
}

std::optional<std::string> writeProperty(const REALproperty &p, const PropertyPlace &place, const Scope &scope,
                                         const Literal &given, Outcome &out) {
  if (!p.setter) return std::string("is read-only");
  auto type = hl::parseType(p.type ? p.type : "");
  if (!type || !callableType(*type, scope) || !p.name) return "has the type " + std::string(p.type ? p.type : "?");
  ValueType vt = typeOf(*type, scope);
  const hl::TypeInfo &t = vt.info;
  Literal value = given;
  if (value.kind == LK::Name) {
    auto v = nameValue(value, vt, scope);
    if (!v) return value.source + " names no member of " + std::string(p.type) + " and no registered constant";
    value = *v;
  }
  if (!fits(value, t)) return "cannot take " + value.source + " (" + std::string(p.type) + ")";
  uint64_t slot = slotOf(value, t);
  std::optional<std::string> refused;
  if (!place.shared) {
    if (!place.self) refused = "has no instance to be set on";
    standin::PropertyBytes bytes;
    std::memcpy(bytes.bytes, &slot, std::min(sizeof slot, t.width));
    bool set = false;
    if (!refused) observed(out, [&] { set = standin::Host::instance().setProperty(place.self, p.name, bytes); });
    if (!refused && !set) refused = "was refused by the host";
  } else {
    observed(out, [&] { callNative(p.setter, Native::Void, {argumentOf(slot, t)}); });
  }
  // The host locks what it keeps; this value's own reference ends here.
  if (t.kind == K::String) releaseString(reinterpret_cast<REALstring>(uintptr_t(slot)));
  return refused;
}

}  // namespace plugin_host
