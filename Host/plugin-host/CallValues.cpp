#include "CallValues.h"

#include <cinttypes>
#include <map>
#include <optional>

#include "Invoke.h"

namespace plugin_host {

namespace hl = host_language;
using nlohmann::json;
using LK = Literal::Kind;
using K = hl::Kind;


void releaseString(REALstring s) {
  if (s) entry<void (*)(REALstring)>("REALUnlockString")(s);
}

void releaseText(REALtext t) {
  if (t) entry<void (*)(REALtext)>("PluginUnlockText")(t);
}

void lockHandle(uint64_t slot, const hl::TypeInfo &t) {
  void *h = reinterpret_cast<void *>(uintptr_t(slot));
  if (!h) return;
  if (t.kind == K::String) entry<void (*)(REALstring)>("REALLockString")(static_cast<REALstring>(h));
  if (t.kind == K::Text) entry<void (*)(REALtext)>("PluginLockText")(static_cast<REALtext>(h));
  if (t.kind == K::Variant || t.kind == K::Object) entry<void (*)(REALobject)>("REALLockObject")(static_cast<REALobject>(h));
}

void releaseHandle(uint64_t slot, const hl::TypeInfo &t) {
  void *h = reinterpret_cast<void *>(uintptr_t(slot));
  if (!h) return;
  if (t.kind == K::String) releaseString(static_cast<REALstring>(h));
  if (t.kind == K::Text) releaseText(static_cast<REALtext>(h));
  if (t.kind == K::Variant) entry<void (*)(REALobject)>("REALUnlockObject")(static_cast<REALobject>(h));
}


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
static bool integerFits(const Literal &l, const hl::TypeInfo &t) {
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
    case K::String:
    case K::Text: return l.kind == LK::String || l.kind == LK::Nil;
    case K::Variant:
      return l.kind == LK::Integer || l.kind == LK::Double || l.kind == LK::Boolean || l.kind == LK::String ||
             l.kind == LK::Color || l.kind == LK::Nil;
    case K::Object:
    case K::Pointer: return l.kind == LK::Nil;
    case K::Named: return l.kind == LK::Fields || l.kind == LK::Nil;  // a structure
    case K::Array: return l.kind == LK::List || l.kind == LK::Nil;
    default: return false;
  }
}

static double numberOf(const Literal &l) {
  if (l.kind != LK::Integer) return l.number;
  return l.fitsInt64 ? double(l.integer) : double(l.uinteger);
}

// An 8-byte slot holding the value as memory of its width holds it (the
// low bytes on these little-endian targets).
// A new Variant holding the literal, through the host's ...ToVariant
// entries (one reference for the caller); nil for nil.
static REALobject variantOf(const Literal &l) {
  switch (l.kind) {
    case LK::Integer:
      if (l.fitsInt64) return entry<REALobject (*)(RBInt64)>("Int64ToVariant")(l.integer);
      return entry<REALobject (*)(RBUInt64)>("UInt64ToVariant")(l.uinteger);
    case LK::Double: return entry<REALobject (*)(double)>("DoubleToVariant")(l.number);
    case LK::Boolean: return entry<REALobject (*)(RBBoolean)>("BooleanToVariant")(l.boolean ? 1 : 0);
    case LK::Color: return entry<REALobject (*)(RBColor)>("ColorToVariant")(l.color);
    case LK::String: {
      REALstring s = standin::Host::instance().makeString(l.text, kREALTextEncodingUTF8);
      REALobject v = entry<REALobject (*)(REALstring)>("StringToVariant")(s);
      releaseString(s);  // the variant holds its own reference
      return v;
    }
    default: return nullptr;
  }
}

// What a Variant holds, read through its typed value properties as the
// language names its Type codes: {"type": "Variant", "variantType", "value"}.
static json variantValue(REALobject v) {
  struct Held {
    int64_t code;
    const char *name, *property, *type;
  };
  static const Held kHeld[] = {
      {0, "Nil", nullptr, nullptr},          {2, "Int32", "Int32Value", "Int32"},
      {3, "Int64", "Int64Value", "Int64"},   {4, "Single", "SingleValue", "Single"},
      {5, "Double", "DoubleValue", "Double"}, {6, "Currency", "CurrencyValue", "Currency"},
      {8, "String", "StringValue", "String"}, {9, "Object", "ObjectValue", "Object"},
      {11, "Boolean", "BooleanValue", "Boolean"}, {16, "Color", "ColorValue", "Color"},
      {26, "Ptr", nullptr, nullptr},         {36, "Structure", nullptr, nullptr},
      {37, "Text", "StringValue", "String"}};
  standin::Host &host = standin::Host::instance();
  standin::PropertyBytes bytes;
  if (!host.getProperty(v, "Type", &bytes)) return json{{"type", "Variant"}, {"variantType", nullptr}, {"value", nullptr}};
  int64_t code = 0;
  std::memcpy(&code, bytes.bytes, sizeof code);
  for (const Held &h : kHeld) {
    if (h.code != code) continue;
    json value = nullptr;
    standin::PropertyBytes held;
    if (h.property && host.getProperty(v, h.property, &held)) {
      uint64_t slot = 0;
      std::memcpy(&slot, held.bytes, sizeof slot);
      value = valueOf(slot, *hl::builtinType(h.type), true);  // a handle read carries a reference
    }
    return json{{"type", "Variant"}, {"variantType", h.name}, {"value", value}};
  }
  return json{{"type", "Variant"}, {"variantType", std::to_string(code)}, {"value", nullptr}};
}

// A new Text value holding the UTF-8 text, made by the host's own entry (one
// reference for the caller); nil when the host cannot make it.
static REALtext textOf(const std::string &utf8) {
  auto build = entry<REALtext (*)(const void *, size_t, const char *)>("PluginBuildText");
  return build ? build(utf8.data(), utf8.size(), "utf-8") : nullptr;
}

// A Text value's characters as UTF-8, through the host's entries; nothing
// when the host cannot give them.
static std::optional<std::string> utf8OfText(REALtext t) {
  auto data = entry<REALtextData *(*)(REALtext, const char *, RBBoolean)>("PluginGetTextData");
  auto dispose = entry<void (*)(REALtextData *)>("PluginDisposeTextData");
  if (!data || !dispose) return std::nullopt;
  REALtextData *d = data(t, "utf-8", 0);
  if (!d) return std::nullopt;
  std::string text;
  if (d->data && d->size) text.assign(static_cast<const char *>(d->data), d->size);
  dispose(d);
  return text;
}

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
    case K::Variant: slot = uint64_t(reinterpret_cast<uintptr_t>(variantOf(l))); break;
    case K::String:
      if (l.kind == LK::String)
        slot = uint64_t(reinterpret_cast<uintptr_t>(standin::Host::instance().makeString(l.text, kREALTextEncodingUTF8)));
      break;
    case K::Text:
      if (l.kind == LK::String) slot = uint64_t(reinterpret_cast<uintptr_t>(textOf(l.text)));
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


static std::string utf8Of(REALstring s) {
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
static int64_t identityOf(const void *o) {
  static std::map<const void *, int64_t> seen;
  auto [it, added] = seen.emplace(o, int64_t(seen.size()) + 1);
  return it->second;
}

// &cRRGGBB, with AA after it when the alpha byte is set.
static std::string colorText(uint32_t c) {
  char text[16];
  uint32_t rgb = c & 0xFFFFFF, alpha = c >> 24;
  if (alpha) std::snprintf(text, sizeof text, "&c%06" PRIX32 "%02" PRIX32, rgb, alpha);
  else std::snprintf(text, sizeof text, "&c%06" PRIX32, rgb);
  return text;
}

// Currency: the units as a decimal with four places, trailing zeros cut.
static std::string currencyText(int64_t units) {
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
    case K::Text: {
      auto text = reinterpret_cast<REALtext>(uintptr_t(slot));
      if (!text) return nullptr;
      std::optional<std::string> utf8 = utf8OfText(text);
      if (owned) releaseText(text);
      return utf8 ? json(*utf8) : json(nullptr);
    }
    case K::Object: {
      auto o = reinterpret_cast<REALobject>(uintptr_t(slot));
      if (!o) return nullptr;
      json out{{"class", standin::Host::instance().className(o)}, {"object", identityOf(o)}};
      if (owned) releaseObject(o);
      return out;
    }
    case K::Variant: {
      auto o = reinterpret_cast<REALobject>(uintptr_t(slot));
      if (!o) return nullptr;
      json out = variantValue(o);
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
  if (v.is_object() && v.value("type", "") == "Variant") return isNeutral(v["value"]);
  if (v.is_object() && v.contains("type") && v["value"].is_string()) {
    const std::string s = v["value"];
    return s == "&c000000" || s == "0";
  }
  return false;
}


}  // namespace plugin_host
