// Properties by name: standard accessors on the instance data, custom
// accessors through their handlers, framework properties natively.
#include <cstring>

#include "HostEntries.h"
#include "HostState.h"
#include "REALaccessors.h"

namespace standin {
namespace {

enum class ValueKind { Signed, Unsigned, Floating, Boolean, String, Other };

struct PropType {
  ValueKind kind = ValueKind::Other;
  size_t width = 8;
};

PropType typeOf(const char *type) {
  std::string t = type ? type : "";
  t = t.substr(0, t.find_first_of(" =("));
  struct Entry { const char *name; ValueKind kind; size_t width; };
  static const Entry table[] = {
      {"Integer", ValueKind::Signed, 8},   {"Int64", ValueKind::Signed, 8},      {"Int32", ValueKind::Signed, 4},
      {"Int16", ValueKind::Signed, 2},     {"Int8", ValueKind::Signed, 1},       {"UInt64", ValueKind::Unsigned, 8},
      {"UInt32", ValueKind::Unsigned, 4},  {"UInt16", ValueKind::Unsigned, 2},   {"UInt8", ValueKind::Unsigned, 1},
      {"Color", ValueKind::Unsigned, 4},   {"Double", ValueKind::Floating, 8},   {"Single", ValueKind::Floating, 4},
      {"Boolean", ValueKind::Boolean, 1},  {"String", ValueKind::String, 8},
  };
  for (const Entry &e : table)
    if (sameName(t, e.name)) return {e.kind, e.width};
  return {ValueKind::Other, 8};
}

bool isInteger(const PropType &t) { return t.kind == ValueKind::Signed || t.kind == ValueKind::Unsigned; }

// A property found on an object: its record and the class that declares it.
struct Found {
  REALproperty *property = nullptr;
  const ClassInfo *owner = nullptr;
  bool extension = false;
};

REALproperty *byName(REALproperty *list, size_t count, const char *name) {
  if (!list) return nullptr;
  for (size_t i = 0; i < count; ++i)
    if (list[i].name && sameName(list[i].name, name)) return &list[i];
  return nullptr;
}

// The first class on the chain (leaf first) that declares the property.
Found findProperty(const ClassInfo *c, const char *name) {
  for (int depth = 0; c && depth < 64; c = superOf(c), ++depth) {
    if (REALproperty *p = byName(c->properties, c->propertyCount, name)) return {p, c, false};
    for (const ExtensionRec &e : state().extensions)
      if (sameName(e.className, c->name))
        if (REALproperty *p = byName(e.definition->properties, e.definition->propertyCount, name)) return {p, c, true};
  }
  return {};
}

// The instance bytes of a standard accessor, or null (with a violation)
// when param + width leaves the declaring class's instance data.
char *slotOf(ObjectRec &rec, const Found &f, size_t width, const char *entry) {
  intptr_t param = f.property->param;
  size_t dataSize = f.extension ? 0 : f.owner->dataSize;
  if (param < 0 || static_cast<size_t>(param) + width > dataSize || kHeaderSize + dataSize > rec.size) {
    violation(std::string(entry) + ": property " + f.owner->name + "." + f.property->name + " at offset " +
              std::to_string(param) + " with width " + std::to_string(width) + " lies outside the " +
              std::to_string(dataSize) + " bytes of instance data.");
    return nullptr;
  }
  return rec.memory + kHeaderSize + param;
}

int64_t readInteger(const char *slot, const PropType &t) {
  auto read = [&](auto v) { std::memcpy(&v, slot, sizeof v); return static_cast<int64_t>(v); };
  if (t.kind == ValueKind::Signed) {
    switch (t.width) {
      case 1: return read(int8_t());
      case 2: return read(int16_t());
      case 4: return read(int32_t());
      default: return read(int64_t());
    }
  }
  switch (t.width) {
    case 1: return read(uint8_t());
    case 2: return read(uint16_t());
    case 4: return read(uint32_t());
    default: return read(uint64_t());
  }
}

void writeInteger(char *slot, const PropType &t, int64_t value) { std::memcpy(slot, &value, t.width); }

bool mismatch(const char *entry, const Found &f, const char *wanted) {
  violation(std::string(entry) + ": property " + f.owner->name + "." + f.property->name + " is " +
            (f.property->type ? f.property->type : "untyped") + ", not " + wanted + ".");
  return false;
}

// A custom accessor let a C++ exception out; the call failed.
bool escaped(const char *entry, const Found &f, const char *accessor) {
  violation(std::string(entry) + ": the " + accessor + " of " + f.owner->name + "." + f.property->name +
            " let a C++ exception escape into the host.");
  return false;
}

ObjectRec *target(REALobject o, const char *name, const char *entry) {
  if (!o || !name) {
    violation(std::string(entry) + " was given " + (o ? "no property name." : "a nil object."));
    return nullptr;
  }
  return liveObject(o, entry);
}

// The target of a getter, which also needs a place for the value.
template <typename V>
ObjectRec *readTarget(REALobject o, const char *name, V *out, const char *entry) {
  ObjectRec *rec = target(o, name, entry);
  if (!rec) return nullptr;
  if (!out) {
    violation(std::string(entry) + " was given no place for the value.");
    return nullptr;
  }
  return rec;
}

// A property no class on the chain declares may be a framework property;
// false when there is none of that name either.
template <typename V>
bool viaFramework(bool (*native)(ObjectRec &, const ClassInfo *, const char *, V, bool *), ObjectRec &rec,
                  const char *name, V value) {
  bool found = false;
  bool ok = native(rec, rec.cls, name, value, &found);
  return found && ok;
}

// Custom integer accessors are called with the exact type of the property.
template <typename V>
int64_t getAs(REALproc getter, REALobject o, intptr_t param) {
  return static_cast<int64_t>(reinterpret_cast<V (*)(REALobject, intptr_t)>(getter)(o, param));
}

template <typename V>
void setAs(REALproc setter, REALobject o, intptr_t param, int64_t value) {
  reinterpret_cast<void (*)(REALobject, intptr_t, V)>(setter)(o, param, static_cast<V>(value));
}

int64_t callIntegerGetter(REALproc getter, const PropType &t, REALobject o, intptr_t param) {
  bool s = t.kind == ValueKind::Signed;
  switch (t.width) {
    case 1: return s ? getAs<int8_t>(getter, o, param) : getAs<uint8_t>(getter, o, param);
    case 2: return s ? getAs<int16_t>(getter, o, param) : getAs<uint16_t>(getter, o, param);
    case 4: return s ? getAs<int32_t>(getter, o, param) : getAs<uint32_t>(getter, o, param);
    default: return s ? getAs<int64_t>(getter, o, param) : getAs<uint64_t>(getter, o, param);
  }
}

void callIntegerSetter(REALproc setter, const PropType &t, REALobject o, intptr_t param, int64_t value) {
  bool s = t.kind == ValueKind::Signed;
  switch (t.width) {
    case 1: return s ? setAs<int8_t>(setter, o, param, value) : setAs<uint8_t>(setter, o, param, value);
    case 2: return s ? setAs<int16_t>(setter, o, param, value) : setAs<uint16_t>(setter, o, param, value);
    case 4: return s ? setAs<int32_t>(setter, o, param, value) : setAs<uint32_t>(setter, o, param, value);
    default: return s ? setAs<int64_t>(setter, o, param, value) : setAs<uint64_t>(setter, o, param, value);
  }
}

}  // namespace

void releaseStandardStrings(ObjectRec &rec, const std::vector<ClassInfo *> &chain) {
  for (const ClassInfo *c : chain) {
    if (!c->properties) continue;
    for (size_t i = 0; i < c->propertyCount; ++i) {
      const REALproperty &p = c->properties[i];
      if (!IsStandardAccessor(p.setter) || typeOf(p.type).kind != ValueKind::String) continue;
      if (p.param < 0 || static_cast<size_t>(p.param) + sizeof(REALstring) > c->dataSize ||
          kHeaderSize + c->dataSize > rec.size)
        continue;
      char *slot = rec.memory + kHeaderSize + p.param;
      REALstring held;
      std::memcpy(&held, slot, sizeof held);
      if (!held) continue;
      std::memset(slot, 0, sizeof held);
      std::string entry = "The release of " + c->name + "." + (p.name ? p.name : "") + " after the destructors";
      releaseString(held, entry.c_str());
    }
  }
}

long REALGetPropValueString(REALobject o, const char *name, REALstring *out) {
  const char *entry = "REALGetPropValueString";
  return guarded(entry, false, [&] {
    ObjectRec *rec = readTarget(o, name, out, entry);
    if (!rec) return false;
    Found f = findProperty(rec->cls, name);
    if (!f.property) return viaFramework(nativeGetString, *rec, name, out);
    PropType t = typeOf(f.property->type);
    if (t.kind != ValueKind::String) return mismatch(entry, f, "String");
    if (!f.property->getter) return false;
    if (IsStandardAccessor(f.property->getter)) {
      char *slot = slotOf(*rec, f, sizeof(REALstring), entry);
      if (!slot) return false;
      REALstring value;
      std::memcpy(&value, slot, sizeof value);
      retainString(value, entry);
      *out = value;
      return true;
    }
    REALstring value = nullptr;
    auto getter = reinterpret_cast<REALstring (*)(REALobject, intptr_t)>(f.property->getter);
    if (!callPluginOn(*rec, [&] { value = getter(o, f.property->param); })) return escaped(entry, f, "getter");
    if (value && !isLiveString(value)) {
      violation(std::string(entry) + ": the getter of " + f.owner->name + "." + f.property->name + " returned " +
                pointerText(value) + ", not a live string.");
      return false;
    }
    *out = value;
    return true;
  });
}

RBBoolean REALGetPropValueInteger(REALobject o, const char *name, RBInteger *out) {
  const char *entry = "REALGetPropValueInteger";
  return guarded(entry, false, [&] {
    ObjectRec *rec = readTarget(o, name, out, entry);
    if (!rec) return false;
    Found f = findProperty(rec->cls, name);
    if (!f.property) return viaFramework(nativeGetInteger, *rec, name, out);
    PropType t = typeOf(f.property->type);
    if (!isInteger(t)) return mismatch(entry, f, "an integer type");
    if (!f.property->getter) return false;
    if (IsStandardAccessor(f.property->getter)) {
      char *slot = slotOf(*rec, f, t.width, entry);
      if (!slot) return false;
      *out = readInteger(slot, t);
      return true;
    }
    int64_t value = 0;
    if (!callPluginOn(*rec, [&] { value = callIntegerGetter(f.property->getter, t, o, f.property->param); }))
      return escaped(entry, f, "getter");
    *out = value;
    return true;
  });
}

RBBoolean REALSetPropValueString(REALobject o, const char *name, REALstring value) {
  const char *entry = "REALSetPropValueString";
  return guarded(entry, false, [&] {
    ObjectRec *rec = target(o, name, entry);
    if (!rec) return false;
    if (value && !liveString(value, entry)) return false;
    Found f = findProperty(rec->cls, name);
    if (!f.property) return viaFramework(nativeSetString, *rec, name, value);
    if (typeOf(f.property->type).kind != ValueKind::String) return mismatch(entry, f, "String");
    if (!f.property->setter) return false;
    if (IsStandardAccessor(f.property->setter)) {
      char *slot = slotOf(*rec, f, sizeof(REALstring), entry);
      if (!slot) return false;
      REALstring old;
      std::memcpy(&old, slot, sizeof old);
      retainString(value, entry);
      std::memcpy(slot, &value, sizeof value);
      releaseString(old, entry);
      return true;
    }
    auto setter = reinterpret_cast<void (*)(REALobject, intptr_t, REALstring)>(f.property->setter);
    if (!callPluginOn(*rec, [&] { setter(o, f.property->param, value); })) return escaped(entry, f, "setter");
    return true;
  });
}

RBBoolean REALSetPropValueInteger(REALobject o, const char *name, RBInteger value) {
  const char *entry = "REALSetPropValueInteger";
  return guarded(entry, false, [&] {
    ObjectRec *rec = target(o, name, entry);
    if (!rec) return false;
    Found f = findProperty(rec->cls, name);
    if (!f.property) return viaFramework(nativeSetInteger, *rec, name, value);
    PropType t = typeOf(f.property->type);
    if (!isInteger(t)) return mismatch(entry, f, "an integer type");
    if (!f.property->setter) return false;
    if (IsStandardAccessor(f.property->setter)) {
      char *slot = slotOf(*rec, f, t.width, entry);
      if (!slot) return false;
      writeInteger(slot, t, value);
      return true;
    }
    if (!callPluginOn(*rec, [&] { callIntegerSetter(f.property->setter, t, o, f.property->param, value); }))
      return escaped(entry, f, "setter");
    return true;
  });
}

}  // namespace standin
