// Variants: the ...ToVariant entries and the framework class Variant with
// its typed value properties. Conversions are the host language's: integers
// narrow by keeping their low bits, doubles truncate toward zero (saturating
// at the ends of the range, NaN reads 0), strings parse as numbers the way
// Val does (leading blanks, a sign, digits, "&h" / "&o" / "&b" prefixes; what
// is not a number reads 0), Currency is the value times 10,000, Booleans
// read 1 and 0 and are true for any non-zero number or the text "True".
#include "Variants.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <utility>

#include "Encodings.h"
#include "HostEntries.h"

namespace standin {

// Both fields are emptied before either release, so code reached from a release finds no stale
// pointer here, and a second call has nothing left to give back. The address in p is not owned and
// stays untouched.
void VariantPayload::releaseHeld() {
  REALstring heldString = std::exchange(s, nullptr);
  REALobject heldObject = std::exchange(o, nullptr);
  releaseString(heldString, "The Variant destructor");
  releaseObject(heldObject, "The Variant destructor");
}

// The class check comes first, so no payload is ever attached to an object of another class. A
// payload of another kind makes the cast yield null.
VariantPayload *variantOf(ObjectRec &rec) {
  if (!isA(rec, "Variant")) return nullptr;
  if (!rec.payload) rec.payload = std::make_unique<VariantPayload>();
  return dynamic_cast<VariantPayload *>(rec.payload.get());
}

// Takes over the references value holds, whatever the outcome: callers retain before the call and
// have nothing to undo when it returns null.
REALobject newVariant(VariantPayload value) {
  REALobject o = allocateObject(findClass("Variant"), 0);
  if (!o) {
    // No object will own the payload, and VariantPayload has no destructor that gives references
    // back, so they are released here.
    value.releaseHeld();
    return nullptr;
  }
  // The move carries the raw pointers s and o along without touching any count; the reference now
  // belongs to the new object's payload.
  objectRec(o)->payload = std::make_unique<VariantPayload>(std::move(value));
  return o;
}

namespace {

using Type = VariantPayload::Type;

// Casting a double outside the int64_t range is undefined, so the ends are caught first. The upper
// literal rounds to 2^63 as a double, the first value that no longer fits, hence >= and not >.
int64_t saturate(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);  // toward zero
}

// Val: the number at the start of the text, 0 when there is none.
double parseNumber(const std::string &text, bool *integral, int64_t *asInteger) {
  // Only blanks and tabs are skipped. The outputs are set before any early return, so callers may
  // read them even when the text holds no number.
  size_t at = text.find_first_not_of(" \t");
  *integral = true;
  *asInteger = 0;
  if (at == std::string::npos) return 0;
  std::string_view rest(text);
  rest.remove_prefix(at);
  int base = 0;
  if (rest.size() > 1 && rest[0] == '&') {
    // Setting bit 0x20 lowers an ASCII letter, so "&HFF" and "&hff" both read 255. Any other
    // letter leaves base at 0 and falls through to the decimal reading.
    const char b = static_cast<char>(rest[1] | 0x20);
    base = b == 'h' ? 16 : b == 'o' ? 8 : b == 'b' ? 2 : 0;
  }
  if (base) {
    uint64_t v = 0;
    // v stays 0 when no digit follows the prefix or the digits exceed 64 bits. The bits are then
    // taken as signed: "&hFFFFFFFFFFFFFFFF" reads -1, as an integer and as a double.
    std::from_chars(rest.data() + 2, rest.data() + rest.size(), v, base);
    *asInteger = static_cast<int64_t>(v);
    return static_cast<double>(*asInteger);
  }
  double d = 0;
  // Parsing stops at the first character that cannot continue the number, so "12abc" reads 12.
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), d);
  if (ec != std::errc()) return 0;
  std::string_view number(rest.data(), static_cast<size_t>(end - rest.data()));
  *integral = number.find_first_of(".eE") == std::string_view::npos;
  if (*integral) {
    // Whole numbers are parsed again as integers because a double has only 53 bits of precision:
    // 9007199254740993 would otherwise come back as 9007199254740992. One too large for int64_t
    // falls back to the saturated double.
    int64_t v = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), v).ec == std::errc()) *asInteger = v;
    else *asInteger = saturate(d);
  } else {
    *asInteger = saturate(d);
  }
  return d;
}

// Declared ahead because the numeric readers below get String and Text values through it.
std::string textOfVariant(const VariantPayload &v);

// The value as a 64-bit integer, as IntegerValue reads it.
int64_t asInteger(const VariantPayload &v) {
  switch (v.type) {
    case Type::Int32:
    case Type::Int64:
    // Unsigned values live in u and leave i at 0, so the flag must be checked before either is
    // read. A UInt64 of 18446744073709551615 passes through here as -1; the cast in the UInt64
    // getter restores it.
    case Type::Color: return v.isUnsigned ? static_cast<int64_t>(v.u) : v.i;
    case Type::Boolean: return v.i ? 1 : 0;
    case Type::Single:
    case Type::Double: return saturate(v.d);
    // Integer division drops the fraction toward zero: 125000 (12.5) reads 12, and -19999 reads
    // -1.
    case Type::Currency: return v.i / 10000;
    case Type::String:
    case Type::Text: {
      bool integral;
      int64_t i;
      parseNumber(textOfVariant(v), &integral, &i);
      return i;
    }
    case Type::Ptr: return static_cast<int64_t>(reinterpret_cast<uintptr_t>(v.p));
    default: return 0;
  }
}

double asDouble(const VariantPayload &v) {
  switch (v.type) {
    case Type::Single:
    case Type::Double: return v.d;
    case Type::Currency: return static_cast<double>(v.i) / 10000.0;
    case Type::String:
    case Type::Text: {
      bool integral;
      int64_t i;
      return parseNumber(textOfVariant(v), &integral, &i);
    }
    case Type::Int32:
    case Type::Int64:
    case Type::Color:
      return v.isUnsigned ? static_cast<double>(v.u) : static_cast<double>(v.i);
    case Type::Boolean: return v.i ? 1.0 : 0.0;
    default: return 0;
  }
}

// Gives the value times 10,000. Fractional sources are scaled as doubles and rounded to the
// nearest unit, so 1.23456 becomes 12346. Integers are multiplied as unsigned, where overflow
// wraps instead of being undefined; 3 becomes 30000.
int64_t asCurrency(const VariantPayload &v) {
  if (v.type == Type::Currency) return v.i;
  if (v.type == Type::Single || v.type == Type::Double || v.type == Type::String || v.type == Type::Text)
    return saturate(std::round(asDouble(v) * 10000.0));
  return static_cast<int64_t>(static_cast<uint64_t>(asInteger(v)) * 10000u);
}

bool asBoolean(const VariantPayload &v) {
  switch (v.type) {
    case Type::String:
    case Type::Text: {
      const std::string t = textOfVariant(v);
      // The word is tried first because it would parse as 0; other text is true when its number is
      // not 0, so "0.5" is true and "no" is false.
      return sameName(t, "True") || asDouble(v) != 0;
    }
    case Type::Single:
    // Compared as a double, since going through asInteger would truncate 0.5 to 0.
    case Type::Double: return v.d != 0;
    case Type::Object: return v.o != nullptr;
    case Type::Ptr: return v.p != nullptr;
    default: return asInteger(v) != 0;
  }
}

std::string shortest(double d) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string textOfVariant(const VariantPayload &v) {
  switch (v.type) {
    case Type::String: return stringUtf8(v.s);
    // A Text variant made from a null text keeps that type with o null, and reads as empty.
    case Type::Text: return v.o ? textIn(*objectRec(v.o)) : "";
    case Type::Int32:
    case Type::Int64: return v.isUnsigned ? std::to_string(v.u) : std::to_string(v.i);
    case Type::Boolean: return v.i ? "True" : "False";
    case Type::Single:
    case Type::Double: return shortest(v.d);
    case Type::Currency: {
      std::string t = shortest(static_cast<double>(v.i) / 10000.0);
      return t;
    }
    case Type::Color: {
      char buffer[16];
      // Eight hex digits of the low 32 bits, zero-padded: 0xFF00 gives "&h0000FF00", which
      // parseNumber reads back as 65280.
      std::snprintf(buffer, sizeof buffer, "&h%08X", static_cast<unsigned>(v.i));
      return buffer;
    }
    default: return "";
  }
}

// This and the next two makers fill only the field the readers consult for that type; the others
// keep their zero defaults.
VariantPayload integerValue(int64_t i, Type type) {
  VariantPayload v;
  v.type = type;
  v.i = i;
  return v;
}

VariantPayload unsignedValue(uint64_t u, Type type) {
  VariantPayload v;
  v.type = type;
  v.isUnsigned = true;
  v.u = u;
  return v;
}

VariantPayload realValue(double d, Type type) {
  VariantPayload v;
  v.type = type;
  v.d = d;
  return v;
}

// A string value holding text (UTF-8), one reference held.
VariantPayload stringValue(const std::string &utf8) {
  VariantPayload v;
  v.type = Type::String;
  // The reference newString returns becomes the variant's own, so no retain follows.
  v.s = newString(utf8, kREALTextEncodingUTF8);
  return v;
}

// --- The typed value properties ---

template <typename T>
bool put(CellValue *out, T value) {
  *out = CellValue::of(value);
  return true;
}

VariantPayload *payload(ObjectRec &rec) { return variantOf(rec); }

// Each getter reads through one of the converters above and then casts to the property's width.
// Keeping the low bits makes 300 read 44 as Int8, and -1 read 255 as UInt8.
#define ZKV_VARIANT_GETTER(Name, Expr)                 \
  bool get##Name(ObjectRec &rec, CellValue *out) {     \
    VariantPayload *v = payload(rec);                  \
    if (!v) return false;                              \
    return put(out, Expr);                             \
  }
ZKV_VARIANT_GETTER(Boolean, static_cast<RBBoolean>(asBoolean(*v)))
ZKV_VARIANT_GETTER(Color, static_cast<RBColor>(asInteger(*v)))
ZKV_VARIANT_GETTER(Currency, static_cast<REALcurrency>(asCurrency(*v)))
ZKV_VARIANT_GETTER(Double, asDouble(*v))
ZKV_VARIANT_GETTER(Single, static_cast<float>(asDouble(*v)))
ZKV_VARIANT_GETTER(Int8, static_cast<int8_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(Int16, static_cast<int16_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(Int32, static_cast<int32_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(Int64, asInteger(*v))
ZKV_VARIANT_GETTER(UInt8, static_cast<uint8_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(UInt16, static_cast<uint16_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(UInt32, static_cast<uint32_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(UInt64, static_cast<uint64_t>(asInteger(*v)))
ZKV_VARIANT_GETTER(Type, static_cast<RBInteger>(v->type))
#undef ZKV_VARIANT_GETTER

bool getString(ObjectRec &rec, CellValue *out) {
  VariantPayload *v = payload(rec);
  if (!v) return false;
  if (v->type == Type::String) {
    // The stored string is handed out itself, so the caller needs a reference of its own beside
    // the variant's. The conversion below creates a new string instead, whose reference goes
    // straight to the caller.
    retainString(v->s, "Variant.StringValue");
    return put(out, v->s);
  }
  return put(out, newString(textOfVariant(*v), kREALTextEncodingUTF8));
}

bool getObject(ObjectRec &rec, CellValue *out) {
  VariantPayload *v = payload(rec);
  if (!v) return false;
  // Text values also use o, so the type decides: ObjectValue reads nil for them.
  REALobject o = v->type == Type::Object ? v->o : nullptr;
  if (o) retainObject(o, "Variant.ObjectValue");
  return put(out, o);
}

// Setting a value property makes the variant hold that type.
void replace(ObjectRec &rec, VariantPayload value) {
  // The payload is not checked here, so a setter must first make sure that payload(rec) is not
  // null. The old references are released before the assignment, which would merely overwrite the
  // pointers.
  VariantPayload *v = payload(rec);
  v->release(rec);
  *v = std::move(value);
}

// The type a setter leaves can be wider than its property: Int8, Int16 and the unsigned types up
// to 32 bits are all stored as Int32, the unsigned ones with isUnsigned set.
#define ZKV_VARIANT_SETTER(Name, CType, Make)                     \
  bool set##Name(ObjectRec &rec, const CellValue &in) {           \
    if (!payload(rec)) return false;                              \
    const CType x = in.as<CType>();                               \
    replace(rec, Make);                                           \
    return true;                                                  \
  }
ZKV_VARIANT_SETTER(Boolean, RBBoolean, integerValue(x != 0, Type::Boolean))
ZKV_VARIANT_SETTER(Color, RBColor, integerValue(x, Type::Color))
ZKV_VARIANT_SETTER(Currency, REALcurrency, integerValue(x, Type::Currency))
ZKV_VARIANT_SETTER(Double, double, realValue(x, Type::Double))
ZKV_VARIANT_SETTER(Single, float, realValue(x, Type::Single))
ZKV_VARIANT_SETTER(Int8, int8_t, integerValue(x, Type::Int32))
ZKV_VARIANT_SETTER(Int16, int16_t, integerValue(x, Type::Int32))
ZKV_VARIANT_SETTER(Int32, int32_t, integerValue(x, Type::Int32))
ZKV_VARIANT_SETTER(Int64, int64_t, integerValue(x, Type::Int64))
ZKV_VARIANT_SETTER(UInt8, uint8_t, unsignedValue(x, Type::Int32))
ZKV_VARIANT_SETTER(UInt16, uint16_t, unsignedValue(x, Type::Int32))
ZKV_VARIANT_SETTER(UInt32, uint32_t, unsignedValue(x, Type::Int32))
ZKV_VARIANT_SETTER(UInt64, uint64_t, unsignedValue(x, Type::Int64))
#undef ZKV_VARIANT_SETTER

bool setString(ObjectRec &rec, const CellValue &in) {
  if (!payload(rec)) return false;
  VariantPayload v;
  v.type = Type::String;
  v.s = in.as<REALstring>();
  // Retained before replace releases the old value; assigning a variant the very string it holds
  // could otherwise free it in between. setObject keeps the same order.
  retainString(v.s, "Variant.StringValue");
  replace(rec, std::move(v));
  return true;
}

bool setObject(ObjectRec &rec, const CellValue &in) {
  if (!payload(rec)) return false;
  VariantPayload v;
  v.o = in.as<REALobject>();
  // Assigning a nil object leaves a Nil variant, not an Object one holding null.
  v.type = v.o ? Type::Object : Type::Nil;
  retainObject(v.o, "Variant.ObjectValue");
  replace(rec, std::move(v));
  return true;
}

bool getPtr(ObjectRec &rec, CellValue *out) {
  VariantPayload *v = payload(rec);
  if (!v) return false;
  return put(out, v->type == Type::Ptr ? v->p : nullptr);
}

bool setPtr(ObjectRec &rec, const CellValue &in) {
  if (!payload(rec)) return false;
  VariantPayload v;
  v.type = Type::Ptr;
  v.p = in.as<void *>();
  replace(rec, std::move(v));
  return true;
}

// IntegerValue shares the Int64 accessors, so setting it makes Type read 3. Type has no setter, as
// it follows from the value stored.
const NativeProperty kVariantProperties[] = {
    {"Variant", "BooleanValue", "Boolean", &getBoolean, &setBoolean},
    {"Variant", "ColorValue", "Color", &getColor, &setColor},
    {"Variant", "CurrencyValue", "Currency", &getCurrency, &setCurrency},
    {"Variant", "DoubleValue", "Double", &getDouble, &setDouble},
    {"Variant", "SingleValue", "Single", &getSingle, &setSingle},
    {"Variant", "Int8Value", "Int8", &getInt8, &setInt8},
    {"Variant", "Int16Value", "Int16", &getInt16, &setInt16},
    {"Variant", "Int32Value", "Int32", &getInt32, &setInt32},
    {"Variant", "Int64Value", "Int64", &getInt64, &setInt64},
    {"Variant", "UInt8Value", "UInt8", &getUInt8, &setUInt8},
    {"Variant", "UInt16Value", "UInt16", &getUInt16, &setUInt16},
    {"Variant", "UInt32Value", "UInt32", &getUInt32, &setUInt32},
    {"Variant", "UInt64Value", "UInt64", &getUInt64, &setUInt64},
    {"Variant", "IntegerValue", "Integer", &getInt64, &setInt64},
    {"Variant", "StringValue", "String", &getString, &setString},
    {"Variant", "ObjectValue", "Object", &getObject, &setObject},
    {"Variant", "PtrValue", "Ptr", &getPtr, &setPtr},
    {"Variant", "Type", "Integer", &getType, nullptr},
};

REALobject variantOrNil(VariantPayload v) { return newVariant(std::move(v)); }

}  // namespace

const NativeProperty *variantProperty(const char *name) {
  for (const NativeProperty &p : kVariantProperties)
    if (sameName(p.name, name)) return &p;
  return nullptr;
}

// --- The entries ---

namespace plain {
REALobject BooleanToVariant(RBBoolean value) {
  // Any non-zero byte is stored as 1.
  return variantOrNil(integerValue(value != 0, Type::Boolean));
}

REALobject ColorToVariant(RBColor value) {
  return variantOrNil(integerValue(value, Type::Color));
}

REALobject CurrencyToVariant(REALcurrency value) {
  return variantOrNil(integerValue(value, Type::Currency));
}

REALobject DoubleToVariant(double value) {
  return variantOrNil(realValue(value, Type::Double));
}

REALobject SingleToVariant(float value) {
  return variantOrNil(realValue(value, Type::Single));
}

REALobject Int32ToVariant(int32_t value) {
  return variantOrNil(integerValue(value, Type::Int32));
}

REALobject Int64ToVariant(RBInt64 value) {
  return variantOrNil(integerValue(value, Type::Int64));
}

REALobject IntegerToVariant(RBInteger value) {
  return variantOrNil(integerValue(value, Type::Int64));
}

REALobject UInt32ToVariant(uint32_t value) {
  // Stored as an unsigned Int32, so 4294967295 keeps its value as text and as a double instead of
  // turning into -1.
  return variantOrNil(unsignedValue(value, Type::Int32));
}

REALobject UInt64ToVariant(RBUInt64 value) {
  return variantOrNil(unsignedValue(value, Type::Int64));
}
}  // namespace plain

// A four-character code reads as its four characters.
namespace plain {
REALobject OSTypeToVariant(uint32_t value) {
  // The highest byte comes first: 0x54455854 gives "TEXT". The array has no terminator, so the
  // string below is built with an explicit length.
  const char code[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  return variantOrNil(stringValue(std::string(code, 4)));
}

REALobject StringToVariant(REALstring value) {
  // Checked before anything is retained, so a refused string leaves no count changed. Null passes
  // and makes a String variant without a string.
  if (value && !liveString(value, currentEntry())) return nullptr;
  VariantPayload v;
  v.type = Type::String;
  v.s = value;
  retainString(value, currentEntry());
  return variantOrNil(std::move(v));
}

REALobject CStringToVariant(const char *value) {
  return variantOrNil(stringValue(value ? value : ""));
}

REALobject PStringToVariant(const unsigned char *value) {
  // The first byte is the length, 0 to 255, and the characters follow it; no terminator is needed.
  return variantOrNil(stringValue(value ? std::string(reinterpret_cast<const char *>(value + 1), value[0]) : ""));
}

REALobject WStringToVariant(const wchar_t *value) {
  std::string utf8;
  if (value) {
    constexpr const char *wide = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? "UTF-32BE" : "UTF-32LE";
    // The length is in bytes without the terminator: with Linux's four-byte wchar_t, L"hi" passes
    // 8. A failed conversion gives an empty string, not a nil variant.
    utf8 = convertNamed(std::string_view(reinterpret_cast<const char *>(value), std::wcslen(value) * sizeof(wchar_t)),
                        wide, "UTF-8")
               .value_or("");
  }
  return variantOrNil(stringValue(utf8));
}

REALobject PluginNewVariantText(REALtext value) {
  if (value && !liveObjectOfClass(value, "Text", "Text", currentEntry())) return nullptr;
  VariantPayload v;
  v.type = Type::Text;
  // Text shares the field o with objects, so releaseHeld gives its reference back the same way;
  // the casts only fit it to that field's type.
  v.o = reinterpret_cast<REALobject>(const_cast<RuntimeText *>(value));
  retainObject(v.o, currentEntry());
  return variantOrNil(std::move(v));
}

REALobject PtrToVariant(void *value) {
  VariantPayload v;
  v.type = Type::Ptr;
  v.p = value;
  return variantOrNil(std::move(v));
}

REALobject PluginStructureToVariant(const void *data, size_t length) {
  // Null data is accepted with length 0 and makes an empty structure.
  if (!data && length) {
    violation(std::string(currentEntry()) + " was given no data for " + std::to_string(length) + " bytes.");
    return nullptr;
  }
  VariantPayload v;
  v.type = Type::Structure;
  // The bytes are copied, so the caller's buffer need not outlive the call.
  v.structure.assign(static_cast<const char *>(data), static_cast<const char *>(data) + length);
  return variantOrNil(std::move(v));
}
}  // namespace plain

// The structure's bytes, when the variant holds one of exactly that size.
namespace plain {
RBBoolean PluginStructureFromVariant(REALobject variant, void *buffer, size_t length) {
  ObjectRec *rec = liveObjectOfClass(variant, "Variant", "Variant", currentEntry());
  if (!rec || !buffer) return 0;
  VariantPayload *v = variantOf(*rec);
  // A size mismatch copies nothing, not even a part, and leaves the buffer as it was.
  if (!v || v->type != Type::Structure || v->structure.size() != length) return 0;
  // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
  if (length) std::memcpy(buffer, v->structure.data(), length);
  return 1;
}
}  // namespace plain

}  // namespace standin
