// Properties by name: one generic typed get and set over the host
// language's type vocabulary, for every typed entry of the family.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <type_traits>

#include "Encodings.h"
#include "HostEntries.h"
#include "HostState.h"
#include "PropertyAccess.h"
#include "REALaccessors.h"

namespace standin {
namespace {

using LangKind = host_language::Kind;
using host_language::TypeInfo;

constexpr int kMaxClassDepth = 64;

// Names are compared with sameName, and the first match in the list wins. Records without a name
// are skipped.
const REALproperty *byName(const REALproperty *list, size_t count, const char *name) {
  if (!list) return nullptr;
  for (size_t i = 0; i < count; ++i)
    if (list[i].name && sameName(list[i].name, name)) return &list[i];
  return nullptr;
}

// The declared type: the part of the record's type text before a default
// or a blank ("Integer = 5"), read by the vocabulary.
std::string typeNameOf(const char *type) {
  std::string t = type ? type : "";
  return t.substr(0, t.find_first_of(" =\t"));
}

TypeInfo typeOf(const std::string &name) {
  host_language::TypeRef ref;
  ref.name = name;
  // "String()" becomes the name "String" with rank 1. The size test leaves a bare "()" alone, as
  // no element name would remain.
  if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0) {
    ref.name = name.substr(0, name.size() - 2);
    ref.rank = 1;
  }
  return host_language::describe(ref);
}

// Calls f.operator()<P>() with P the C type of a value of type t; false for
// a type that has none of at most 8 bytes.
template <typename F>
bool withCType(const TypeInfo &t, F &&f) {
  // Widths outside 1, 2, 4 and 8 give false without calling f, so a caller must not expect its
  // lambda to have run. The lambda is compiled for every type listed here, which is why
  // convertValue has to accept pairs that cannot meet at run time.
  switch (t.kind) {
    case LangKind::Signed:
      switch (t.width) {
        case 1: f.template operator()<int8_t>(); return true;
        case 2: f.template operator()<int16_t>(); return true;
        case 4: f.template operator()<int32_t>(); return true;
        case 8: f.template operator()<int64_t>(); return true;
      }
      return false;
    case LangKind::Unsigned:
      switch (t.width) {
        case 1: f.template operator()<uint8_t>(); return true;
        case 2: f.template operator()<uint16_t>(); return true;
        case 4: f.template operator()<uint32_t>(); return true;
        case 8: f.template operator()<uint64_t>(); return true;
      }
      return false;
    case LangKind::Real:
      if (t.width == 4) f.template operator()<float>();
      else f.template operator()<double>();
      return true;
    case LangKind::Currency: f.template operator()<REALcurrency>(); return true;
    case LangKind::Boolean: f.template operator()<RBBoolean>(); return true;
    case LangKind::Color: f.template operator()<RBColor>(); return true;
    case LangKind::Pointer: f.template operator()<void *>(); return true;
    case LangKind::String: f.template operator()<REALstring>(); return true;
    case LangKind::Text: f.template operator()<REALtext>(); return true;
    case LangKind::Variant:
    case LangKind::Object:
    case LangKind::Array:
    case LangKind::Named: f.template operator()<REALobject>(); return true;
    case LangKind::Void:
    case LangKind::FixedString: return false;
  }
  return false;
}

// A value of the property's C type From as the entry's C type To: numbers
// convert as the language converts them (integers keep their low bits, a
// Double beyond Single's range becomes an infinity), handles pass as they
// are. False for a pair that never meets (the type check comes first).
template <typename To, typename From>
bool convertValue(From from, To *to) {
  if constexpr (std::is_floating_point_v<To> && std::is_floating_point_v<From>) {
    // The range test comes before the cast because C++ leaves a cast of a finite value outside the
    // target's range undefined. A Double of 1e39 becomes Single's infinity, and -1e39 the negative
    // one. NaN and values already infinite skip the test and are simply cast. Among integers, 300
    // stored as Int8 keeps its low byte and reads 44.
    if (sizeof(To) < sizeof(From) && std::isfinite(from) && std::fabs(from) > std::numeric_limits<To>::max())
      *to = from < 0 ? -std::numeric_limits<To>::infinity() : std::numeric_limits<To>::infinity();
    else
      *to = static_cast<To>(from);
    return true;
  } else if constexpr (std::is_integral_v<To> && std::is_integral_v<From>) {
    *to = static_cast<To>(from);
    return true;
  } else if constexpr (std::is_same_v<To, From>) {
    *to = from;
    return true;
  } else {
    return false;
  }
}

bool isHandle(LangKind k) {
  return k == LangKind::String || k == LangKind::Text || k == LangKind::Object || k == LangKind::Variant || k == LangKind::Array ||
         k == LangKind::Named;
}

// A borrowed handle given to a set: live, or nil.
bool liveHandle(LangKind k, const void *h, const char *entry) {
  if (!h) return true;
  // Strings have records of their own; the other handle kinds, Text included, are looked up as
  // objects. Either lookup gets the entry's name for its report.
  if (k == LangKind::String) return liveString(static_cast<REALstring>(const_cast<void *>(h)), entry) != nullptr;
  return liveObject(h, entry) != nullptr;
}

// Adds a reference through the record type that matches the kind. The kind passed here and to
// releaseHandle must be the property's own, or the handle would be looked up among the wrong
// records.
void retainHandle(LangKind k, const void *h, const char *entry) {
  if (k == LangKind::String) retainString(static_cast<REALstring>(const_cast<void *>(h)), entry);
  else retainObject(h, entry);
}

void releaseHandle(LangKind k, const void *h, const char *entry) {
  if (k == LangKind::String) releaseString(static_cast<REALstring>(const_cast<void *>(h)), entry);
  else releaseObject(h, entry);
}

// The result is false in every case, so that a caller can report and fail in one return statement.
bool escaped(const char *entry, const FoundProperty &f, const char *accessor) {
  violation(std::string(entry) + ": the " + accessor + " of " + f.owner->name + "." + f.property->name +
            " let a C++ exception escape into the host.");
  return false;
}

// A custom getter's handle must be live (its reference passes to the caller).
bool liveResult(LangKind k, const void *h, const FoundProperty &f, const char *entry) {
  if (!h) return true;
  // The quiet lookups are used here, so that the one report names the getter at fault and not just
  // the entry that was called.
  bool live = k == LangKind::String ? isLiveString(static_cast<REALstring>(const_cast<void *>(h)))
                                : objectRec(h) && objectRec(h)->alive;
  if (live) return true;
  violation(std::string(entry) + ": the getter of " + f.owner->name + "." + f.property->name + " returned " +
            pointerText(h) + ", not a live " + (k == LangKind::String ? "string." : "object."));
  return false;
}

}  // namespace

FoundProperty findPropertyOf(const ObjectRec &rec, const char *name) {
  FoundProperty f;
  const ClassInfo *c = rec.cls;
  // At each class its own properties come first, then those of its extensions, and only then the
  // super class. The break below leaves just the extension loop; the test of f in this condition
  // ends the walk itself.
  for (int depth = 0; c && depth < kMaxClassDepth && !f; c = superOf(c), ++depth) {
    if (const REALproperty *p = byName(c->properties, c->propertyCount, name)) {
      f.property = p;
      f.owner = c;
      break;
    }
    for (const ExtensionRec &e : state().extensions)
      if (sameName(e.className, c->name))
        if (const REALproperty *p = byName(e.members.properties, e.members.propertyCount, name)) {
          f.property = p;
          f.owner = c;
          f.extension = true;
          break;
        }
  }
  if (f.property) {
    f.typeName = typeNameOf(f.property->type);
  } else if ((f.native = nativeProperty(rec, name))) {
    f.typeName = f.native->type;
  }
  if (f) f.type = typeOf(f.typeName);
  return f;
}

char *standardSlot(ObjectRec &rec, const FoundProperty &f, const char *entry) {
  const int64_t param = f.property->param;
  const size_t width = f.type.width;
  // A class extension adds no instance data: its standard accessors have none.
  const size_t dataSize = f.extension ? 0 : f.owner->dataSize;
  // With 24 bytes of data, a value of width 8 at offset 16 ends at 24 and fits; at offset 20 it
  // would end at 28 and is refused. The sign is tested first, because the cast would turn a
  // negative offset into a huge number. The last test covers an object that was allocated with
  // less data than its class declares.
  if (param < 0 || static_cast<uint64_t>(param) + width > dataSize || kHeaderSize + dataSize > rec.size) {
    violation(std::string(entry) + ": property " + f.owner->name + "." + f.property->name + " at offset " +
              std::to_string(param) + " with width " + std::to_string(width) + " lies outside the " +
              std::to_string(dataSize) + " bytes of instance data.");
    return nullptr;
  }
  return rec.memory + kHeaderSize + param;
}

// Reads through one of three paths: the native accessor, the instance data for a standard
// accessor, or a call of the plug-in's getter. On the last two, a handle read with success carries
// a reference that the caller must release. On false the content of out must be ignored, since the
// getter path may already have filled it.
bool readCell(REALobject o, ObjectRec &rec, const FoundProperty &f, CellValue *out, const char *entry) {
  const LangKind k = f.type.kind;
  if (f.native) return f.native->get(rec, out);
  REALproc getter = f.property->getter;
  if (!getter) return false;
  if (IsStandardAccessor(getter)) {
    char *slot = standardSlot(rec, f, entry);
    if (!slot) return false;
    CellValue v;
    // The slot is copied, not cast, so its offset need not be aligned for the type.
    std::memcpy(v.bytes, slot, f.type.width);
    if (isHandle(k)) {
      const void *h = v.as<const void *>();
      // The field keeps its own reference, so the reader needs another one. This matches a custom
      // getter, whose reference passes to the caller.
      if (h) retainHandle(k, h, entry);
    }
    *out = v;
    return true;
  }
  bool clean = true, live = true;
  // P must be the exact C type, because the getter is called through a function pointer with that
  // return type. If the type has no C type, the getter is not called and typed stays false.
  const bool typed = withCType(f.type, [&]<typename P>() {
    P value{};
    auto get = reinterpret_cast<P (*)(REALobject, RBInteger)>(getter);
    clean = callPluginOn(rec, [&] { value = get(o, f.property->param); });
    if constexpr (std::is_pointer_v<P>)
      if (clean && isHandle(k)) live = liveResult(k, value, f, entry);
    *out = CellValue::of(value);
  });
  // The exception is reported before anything else: live is still true then, as the handle check
  // is skipped after an escape.
  if (!clean) return escaped(entry, f, "getter");
  return typed && live;
}

bool writeCell(REALobject o, ObjectRec &rec, const FoundProperty &f, const CellValue &value, const char *entry) {
  const LangKind k = f.type.kind;
  // The handle is checked before any path is taken, so a dead one is refused with the property
  // unchanged. Nil passes and clears the field.
  if (isHandle(k) && !liveHandle(k, value.as<const void *>(), entry)) return false;
  // A native property without a set function is read-only, and the write gives false without a
  // violation.
  if (f.native) return f.native->set && f.native->set(rec, value);
  REALproc setter = f.property->setter;
  if (!setter) return false;
  if (IsStandardAccessor(setter)) {
    char *slot = standardSlot(rec, f, entry);
    if (!slot) return false;
    if (isHandle(k)) {
      const void *h = value.as<const void *>();
      const void *old;
      std::memcpy(&old, slot, sizeof old);
      // The new handle is retained before the old one is released. Setting a field to the string
      // it already holds, with a count of 1, goes 1, 2, 1; in the other order it would reach 0 and
      // be destroyed. The slot is written in between, so a destructor started by the release finds
      // the new value in the field.
      if (h) retainHandle(k, h, entry);
      std::memcpy(slot, &h, sizeof h);
      if (old) releaseHandle(k, old, entry);
    } else {
      std::memcpy(slot, value.bytes, f.type.width);
    }
    return true;
  }
  bool clean = true;
  const bool typed = withCType(f.type, [&]<typename P>() {
    auto set = reinterpret_cast<void (*)(REALobject, RBInteger, P)>(setter);
    const P v = value.as<P>();
    // The setter receives the handle as a borrowed one: no reference is added for it here, so a
    // setter that stores it has to take its own.
    clean = callPluginOn(rec, [&] { set(o, f.property->param, v); });
  });
  if (!clean) return escaped(entry, f, "setter");
  return typed;
}

namespace {

// Which declared types an entry of a value family serves: integers of any
// width and sign convert as the language converts them (keeping the low
// bits), the rest only their own kind.
bool fits(LangKind entryKind, const TypeInfo &t) {
  // An entry for Int32 also serves a UInt8 or Int64 property, and convertValue then adapts the
  // width. Object entries also take the Named, Variant and Array kinds, which withCType passes as
  // the same handle type. A String entry does not serve a Text property, or the reverse.
  switch (entryKind) {
    case LangKind::Signed:
    case LangKind::Unsigned: return host_language::isInteger(t.kind);
    case LangKind::Object: return t.kind == LangKind::Object || t.kind == LangKind::Named || t.kind == LangKind::Variant ||
                              t.kind == LangKind::Array;
    default: return t.kind == entryKind;
  }
}

ObjectRec *target(REALobject o, const char *name, const char *entry) {
  if (!o || !name) {
    violation(std::string(entry) + " was given " + (o ? "no property name." : "a nil object."));
    return nullptr;
  }
  return liveObject(o, entry);
}

// The property's value converted to V; false (out untouched) when there is
// no such property or its type does not fit.
template <LangKind EntryKind, typename V>
bool getTyped(REALobject o, const char *name, V *out, const char *entry) {
  ObjectRec *rec = target(o, name, entry);
  if (!rec) return false;
  // Tested before the property is read, since a handle read without a place to put it would keep
  // its added reference.
  if (!out) {
    violation(std::string(entry) + " was given no place for the value.");
    return false;
  }
  const FoundProperty f = findPropertyOf(*rec, name);
  // The type is compared before readCell, so a mismatch neither runs the plug-in's getter nor
  // takes a reference.
  if (!f || !fits(EntryKind, f.type)) return false;
  CellValue cell;
  if (!readCell(o, *rec, f, &cell, entry)) return false;
  bool converted = false;
  withCType(f.type, [&]<typename P>() {
    const P p = cell.as<P>();
    // A Boolean is first reduced to true or false, so any byte other than zero in the field counts
    // as true.
    if constexpr (EntryKind == LangKind::Boolean) converted = convertValue(static_cast<RBBoolean>(p != 0), out);
    else converted = convertValue(p, out);
  });
  return converted;
}

// The Boolean setter is also the SDK's one-byte integer setter.
bool byteInteger(const TypeInfo &t) { return host_language::isInteger(t.kind) && t.width == 1; }

template <LangKind EntryKind, typename V>
bool setTyped(REALobject o, const char *name, V value, const char *entry) {
  ObjectRec *rec = target(o, name, entry);
  if (!rec) return false;
  const FoundProperty f = findPropertyOf(*rec, name);
  // A one-byte integer property takes the value as it came, without the reduction to true or false
  // that a Boolean property gets below. This exception is for setting only; getTyped has no
  // counterpart.
  const bool asByte = EntryKind == LangKind::Boolean && f && byteInteger(f.type);
  if (!f || !(fits(EntryKind, f.type) || asByte)) return false;
  CellValue cell;
  bool converted = false;
  withCType(f.type, [&]<typename P>() {
    P p{};
    if constexpr (EntryKind == LangKind::Boolean)
      converted = asByte ? convertValue(value, &p) : convertValue(static_cast<RBBoolean>(value != 0), &p);
    else
      converted = convertValue(value, &p);
    // The value is stored in the property's own type P, not in the entry's V, because writeCell
    // copies f.type.width bytes or reads the cell back as P.
    cell = CellValue::of(p);
  });
  return converted && writeCell(o, *rec, f, cell, entry);
}

// wchar_t is UTF-32 in the machine's order with glibc.
static_assert(sizeof(wchar_t) == 4);
// The byte order is fixed at compile time, so the bytes of a wchar_t array can be handed to the
// converter without swapping.
constexpr const char *kWideName = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? "UTF-32BE" : "UTF-32LE";

// Strings a C-string, Pascal-string or wide-string getter hands out: kept
// until reset, as the SDK leaves their lifetime to the host.
const void *keep(std::vector<char> bytes) { return keepBuffer(std::move(bytes)); }

// The String property's text in UTF-8 (false: none or no String).
bool stringOf(REALobject o, const char *name, std::string *utf8, const char *entry) {
  REALstring s = nullptr;
  if (!getTyped<LangKind::String>(o, name, &s, entry)) return false;
  *utf8 = stringUtf8(s);
  // getTyped handed over a reference. It is given back only after the text was copied into utf8,
  // since this may be the last one.
  releaseString(s, entry);
  return true;
}

bool setStringOf(REALobject o, const char *name, const std::string &utf8, const char *entry) {
  REALstring s = newString(utf8, kREALTextEncodingUTF8);
  const bool ok = setTyped<LangKind::String>(o, name, s, entry);
  // Drops the reference from newString whether or not the set succeeded. A standard accessor field
  // has retained its own by then, so the string lives on there.
  releaseString(s, entry);
  return ok;
}

std::string wideToUtf8(const wchar_t *w) {
  // wcslen counts characters without the terminator, so a text of 3 gives 12 bytes to convert.
  std::string_view bytes(reinterpret_cast<const char *>(w), std::wcslen(w) * sizeof(wchar_t));
  return convertNamed(bytes, kWideName, "UTF-8").value_or("");
}

}  // namespace

// --- The typed entries ---

#define ZKV_GET_PROPERTY(Entry, R, Family, V) \
  R Entry(REALobject o, const char *name, V *out) { return R(getTyped<LangKind::Family>(o, name, out, currentEntry())); }
#define ZKV_SET_PROPERTY(Entry, R, Family, V) \
  R Entry(REALobject o, const char *name, V value) { return R(setTyped<LangKind::Family>(o, name, value, currentEntry())); }
namespace plain {
// Each list expands to one function per entry. The cast to R gives the success flag the return
// type that the entry declares, and currentEntry supplies the name used in reports.
ZKV_TYPED_PROPERTY_GETTERS(ZKV_GET_PROPERTY)
ZKV_TYPED_PROPERTY_SETTERS(ZKV_SET_PROPERTY)
}  // namespace plain
#undef ZKV_GET_PROPERTY
#undef ZKV_SET_PROPERTY

namespace plain {
long REALGetPropValueCString(REALobject o, const char *name, const char **out) {
  std::string utf8;
  // A null out gives 0 before the property is read. The kept copy is one byte longer than the
  // text, for the terminator, and does not depend on the property's string, which may change or
  // die afterwards.
  if (!out || !stringOf(o, name, &utf8, currentEntry())) return 0L;
  *out = static_cast<const char *>(keep(std::vector<char>(utf8.c_str(), utf8.c_str() + utf8.size() + 1)));
  return 1L;
}

long REALGetPropValuePString(REALobject o, const char *name, const unsigned char **out) {
  std::string utf8;
  if (!out || !stringOf(o, name, &utf8, currentEntry())) return 0L;
  *out = static_cast<const unsigned char *>(keep(pascalString(utf8)));
  return 1L;
}

long REALGetPropValueWString(REALobject o, const char *name, const wchar_t **out) {
  std::string utf8;
  if (!out || !stringOf(o, name, &utf8, currentEntry())) return 0L;
  auto wide = convertNamed(utf8, "UTF-8", kWideName);
  if (!wide) return 0L;
  std::vector<char> bytes(wide->begin(), wide->end());
  // The terminator is a whole wchar_t: a text of 3 characters has 12 bytes and grows to 16.
  bytes.resize(bytes.size() + sizeof(wchar_t), 0);
  *out = static_cast<const wchar_t *>(keep(std::move(bytes)));
  return 1L;
}

RBBoolean REALSetPropValueCString(REALobject o, const char *name, const char *value) {
  return RBBoolean(setStringOf(o, name, value ? value : "", currentEntry()));
}

RBBoolean REALSetPropValuePString(REALobject o, const char *name, const unsigned char *value) {
  // The first byte is the length and the text follows it: the bytes 3, a, b, c give "abc". Zero
  // bytes within the text are kept, because the length decides and not a terminator. One length
  // byte limits the text to 255 bytes.
  std::string text = value ? std::string(reinterpret_cast<const char *>(value + 1), value[0]) : "";
  return RBBoolean(setStringOf(o, name, text, currentEntry()));
}

RBBoolean REALSetPropValueWString(REALobject o, const char *name, const wchar_t *value) {
  return RBBoolean(setStringOf(o, name, value ? wideToUtf8(value) : "", currentEntry()));
}
}  // namespace plain

// --- The host's face ---

std::optional<std::string> Host::propertyType(REALobject o, const std::string &name) {
  return guarded("propertyType", std::optional<std::string>(), [&]() -> std::optional<std::string> {
    ObjectRec *rec = target(o, name.c_str(), "propertyType");
    if (!rec) return std::nullopt;
    const FoundProperty f = findPropertyOf(*rec, name.c_str());
    if (!f) return std::nullopt;
    // This is the declared name without a default: "Integer = 5" gives "Integer". An array keeps
    // its parentheses, since typeOf strips them only from its own copy.
    return f.typeName;
  });
}

bool Host::getProperty(REALobject o, const std::string &name, PropertyBytes *out) {
  return guarded("getProperty", false, [&] {
    ObjectRec *rec = target(o, name.c_str(), "getProperty");
    if (!rec || !out) return false;
    const FoundProperty f = findPropertyOf(*rec, name.c_str());
    CellValue cell;
    if (!f || !readCell(o, *rec, f, &cell, "getProperty")) return false;
    // The bytes are handed out raw, without the type check and conversion of the typed entries, so
    // the caller must read them by the property's declared type. A handle from a standard accessor
    // or a plug-in getter comes with a reference the caller has to release.
    std::memcpy(out->bytes, cell.bytes, sizeof out->bytes);
    return true;
  });
}

bool Host::setProperty(REALobject o, const std::string &name, const PropertyBytes &value) {
  return guarded("setProperty", false, [&] {
    ObjectRec *rec = target(o, name.c_str(), "setProperty");
    if (!rec) return false;
    const FoundProperty f = findPropertyOf(*rec, name.c_str());
    CellValue cell;
    std::memcpy(cell.bytes, value.bytes, sizeof cell.bytes);
    // The value is taken as already having the property's type; nothing is converted. A handle is
    // still checked by writeCell and stays the caller's: its own reference is not used up.
    return f && writeCell(o, *rec, f, cell, "setProperty");
  });
}

}  // namespace standin
