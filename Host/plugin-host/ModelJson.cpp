/*
 * Converts the API model to JSON. registeredJson makes an array with one object per owner through
 * ownerJson, which picks the keys by kind and fills them with the list functions, one for each
 * sort of member. Modules recurse: nested() calls ownerJson again for the owners inside them.
 * Absence carries meaning throughout, as some keys are left out, some are null and some hold an
 * empty array, so a change from one to another is visible to whoever reads the output. Keys come
 * out sorted by name, as nlohmann::json stores them, whatever the order of assignment.
 */
#include "ModelJson.h"

#include <cstdio>

namespace plugin_host {
namespace {

namespace hl = host_language;
using nlohmann::json;
using Kind = OwnerModel::Kind;

// Applies f to the items in order. Starting from json::array() matters: a default json is null, so
// an empty list would otherwise come out as null instead of [].
template <typename T, typename F>
json listOf(const std::vector<T> &items, F &&f) {
  json out = json::array();
  for (const T &i : items) out.push_back(f(i));
  return out;
}

// Unlike the Markdown form, an attribute without a value keeps its "value" key, holding an empty
// string.
json attributes(const std::vector<Attribute> &a) {
  return listOf(a, [](const Attribute &x) { return json{{"name", x.name}, {"value", x.value}}; });
}

// The reader's error, when it could not read the declaration.
template <typename T>
void declarationError(json &out, const hl::Parsed<T> &parsed) {
  // The key exists only on failure, so its presence is the sign that the declaration text beside
  // it could not be read.
  if (!parsed) out["declarationError"] = parsed.error.describe();
}

// The raw declaration is written whether or not it parsed, and the attributes key is present even
// when the list is empty.
json methods(const std::vector<MethodModel> &list) {
  return listOf(list, [](const MethodModel &m) {
    json out{{"declaration", m.declaration.orNone()},
             {"flags", hexFlags(m.flags)},
             {"hasSetter", m.hasSetter},
             {"attributes", attributes(m.attributes)}};
    declarationError(out, m.signature);
    return out;
  });
}

json properties(const std::vector<PropertyModel> &list) {
  return listOf(list, [](const PropertyModel &p) {
    // A property registered without a group gets null, which differs from one whose group is an
    // empty text.
    json out{{"name", p.name.orNone()},   {"type", p.type.orNone()},
             {"access", p.access},        {"offset", p.offset},
             {"flags", hexFlags(p.flags)}, {"group", p.group.present() ? json(*p.group.text) : json(nullptr)},
             {"attributes", attributes(p.attributes)}};
    declarationError(out, p.declaration);
    // Set when the model found something wrong with where the property's data lies; the offset
    // itself is still reported above.
    if (p.outsideData) out["offsetError"] = *p.outsideData;
    return out;
  });
}

json events(const std::vector<EventModel> &list) {
  return listOf(list, [](const EventModel &e) {
    json out{{"declaration", e.declaration.orNone()}};
    // Left out when empty, unlike the attributes of methods and properties. Constants do the same.
    if (!e.attributes.empty()) out["attributes"] = attributes(e.attributes);
    declarationError(out, e.signature);
    return out;
  });
}

json constants(const std::vector<ConstantModel> &list) {
  return listOf(list, [](const ConstantModel &c) {
    json out{{"declaration", c.declaration.orNone()}};
    // Flags are optional here: both absent and zero flags leave the key out, so "0x0" never
    // appears for a constant.
    if (c.flags && *c.flags) out["flags"] = hexFlags(*c.flags);
    if (!c.attributes.empty()) out["attributes"] = attributes(c.attributes);
    declarationError(out, c.constant);
    return out;
  });
}

json delegates(const std::vector<DelegateModel> &list) {
  return listOf(list, [](const DelegateModel &d) {
    json out{{"declaration", d.declaration.orNone()}, {"flags", hexFlags(d.flags)}, {"attributes", attributes(d.attributes)}};
    declarationError(out, d.signature);
    return out;
  });
}

json eventInstances(const std::vector<EventInstanceModel> &list) {
  return listOf(list, [](const EventInstanceModel &e) {
    return json{{"name", e.name.orNone()}, {"implemented", e.hasImplementation}};
  });
}

json structures(const std::vector<StructureModel> &list) {
  return listOf(list, [](const StructureModel &s) {
    json fields = json::array();
    // Three lists are read with one index: the declaration texts, the parsed fields and, if there
    // is one, the layout's fields. They must have the same length and order.
    for (size_t i = 0; i < s.fieldTexts.size(); ++i) {
      json f{{"declaration", s.fieldTexts[i].orNone()}};
      // Name, type, count, offset and size are taken from the layout, so a structure that could
      // not be laid out has fields with a declaration and perhaps an error, and nothing more.
      if (s.layout) {
        const hl::FieldLayout &l = s.layout->fields[i];
        f["name"] = l.field.name;
        f["type"] = l.field.type.spelling();
        f["count"] = l.field.count;
        f["offset"] = l.offset;
        f["size"] = l.size;
      }
      declarationError(f, s.fields[i]);
      fields.push_back(f);
    }
    json out{{"name", s.name.orNone()}, {"flags", hexFlags(s.flags)}, {"fields", fields},
             {"attributes", attributes(s.attributes)}};
    // Either size and alignment or an error is present, never both, which lets a reader test for
    // "error" alone.
    if (s.layout) {
      out["size"] = s.layout->size;
      out["alignment"] = s.layout->alignment;
    } else {
      out["error"] = s.problem;
    }
    return out;
  });
}

json enums(const std::vector<EnumModel> &list) {
  return listOf(list, [](const EnumModel &e) {
    json members = json::array();
    for (size_t i = 0; i < e.memberTexts.size(); ++i) {
      json m{{"declaration", e.memberTexts[i].orNone()}};
      // All members have values or none has. Without them a member keeps its declaration, and the
      // reason stands once in the enumeration's own "error".
      if (e.values) {
        const hl::EnumMemberValue &v = (*e.values)[i];
        m["name"] = v.name;
        // Each branch becomes json before the choice is made. Mixing a signed and an unsigned
        // number in one conditional would first bring them to a common type, which could turn -1
        // into a huge positive number.
        m["value"] = v.isUnsigned ? json(v.bits()) : json(v.value);
      }
      declarationError(m, e.members[i]);
      members.push_back(m);
    }
    // "type" repeats the registered text while "integerType" gives the canonical name it resolves
    // to. The second is null when the lookup finds no integer type, so an unknown type still shows
    // up in the first.
    const hl::TypeInfo *t = hl::integerType(e.type.text.value_or(""));
    json out{{"name", e.name.orNone()}, {"type", e.type.present() ? json(*e.type.text) : json(nullptr)},
             {"integerType", t ? json(std::string(t->canonical)) : json(nullptr)},
             {"flags", hexFlags(e.flags)}, {"members", members}, {"attributes", attributes(e.attributes)}};
    if (!e.values) out["error"] = e.problem;
    return out;
  });
}

// These strings are part of the output format. A global method is called "method", and "other" is
// a placeholder that ownerJson replaces with the record's own kind.
const char *jsonKind(Kind k) {
  switch (k) {
    case Kind::Class: return "class";
    case Kind::Extension: return "classExtension";
    case Kind::Module: return "module";
    case Kind::Global: return "method";
    case Kind::Interface: return "interface";
    case Kind::Control: return "control";
    case Kind::MobileControl: return "mobileControl";
    case Kind::DBEngine: return "dbEngine";
    case Kind::DBCursor: return "dbCursor";
    case Kind::Structure: return "structure";
    case Kind::Enum: return "enum";
    case Kind::Other: return "other";
  }
  // Reached only by a value outside the enumeration; it also gives the function a return on every
  // path.
  return "entry";
}

// The shared parts of classes and controls.
void classMembers(json &out, const OwnerModel &o) {
  out["properties"] = properties(o.properties);
  out["methods"] = methods(o.methods);
  // The has... flags decide whether a key exists at all, the list only what it contains. With the
  // flag set and no entries the result is [], without the flag the key is missing.
  if (o.hasShared) out["sharedMethods"] = methods(o.sharedMethods);
  out["events"] = events(o.events);
  out["constants"] = constants(o.constants);
  if (o.attributes) out["attributes"] = attributes(*o.attributes);
  out["implements"] = o.interfaces;
  out["eventInstances"] = eventInstances(o.eventInstances);
  if (o.hasDelegates) out["delegates"] = delegates(o.delegates);
  if (o.hasEnums) out["enums"] = enums(o.enums);
}

void nested(json &out, const OwnerModel &o) {
  if (!o.hasNested) return;
  // The arrays are created before any owner is sorted in, so a module with nested owners of one
  // kind still shows the other kinds as [].
  for (const char *key : {"classes", "interfaces", "modules", "controls"}) out[key] = json::array();
  if (o.hasMobile) out["mobileControls"] = json::array();
  for (const OwnerModel &n : o.nested) {
    // Whatever is not one of the four named kinds ends up under "mobileControls", so a new nested
    // kind needs its own branch here.
    const char *key = n.kind == Kind::Class         ? "classes"
                      : n.kind == Kind::Interface   ? "interfaces"
                      : n.kind == Kind::Module      ? "modules"
                      : n.kind == Kind::Control     ? "controls"
                                                    : "mobileControls";
    // Recursion into the public function: a module inside a module brings its own nested arrays
    // along. The path is added here because top-level entries do not carry one.
    json item = ownerJson(n);
    item["path"] = n.path;
    out[key].push_back(item);
  }
}

}  // namespace

// Uppercase hexadecimal without padding: 26 gives "0x1A" and 0 gives "0x0". The longest result,
// "0x" with eight digits and the terminator, takes 11 of the 16 bytes.
std::string hexFlags(uint32_t flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", flags);
  return buffer;
}

// Optional facts such as the data size or the flags are left out when the model has none, but a
// missing super class is written as null. The kind comes first because a later case may overwrite
// it.
json ownerJson(const OwnerModel &o) {
  json out{{"kind", jsonKind(o.kind)}};
  switch (o.kind) {
    case Kind::Class:
    case Kind::Extension:
      out["name"] = o.name;
      out["super"] = o.superName ? json(*o.superName) : json(nullptr);
      if (o.dataSize) out["dataSize"] = *o.dataSize;
      if (o.flags) out["flags"] = hexFlags(*o.flags);
      // Written for classes and extensions in any case, whereas controls have it only with
      // hasShared set.
      out["sharedProperties"] = properties(o.sharedProperties);
      classMembers(out, o);
      break;
    case Kind::Control:
    case Kind::MobileControl:
      out["name"] = o.name;
      if (o.dataSize) out["dataSize"] = *o.dataSize;
      if (o.flags) out["flags"] = hexFlags(*o.flags);
      if (o.defaultWidth) out["defaultWidth"] = *o.defaultWidth;
      if (o.defaultHeight) out["defaultHeight"] = *o.defaultHeight;
      if (o.hasShared) out["sharedProperties"] = properties(o.sharedProperties);
      classMembers(out, o);
      break;
    case Kind::Module:
      out["name"] = o.name;
      if (o.flags) out["flags"] = hexFlags(*o.flags);
      out["methods"] = methods(o.methods);
      out["properties"] = properties(o.properties);
      out["constants"] = constants(o.constants);
      if (o.attributes) out["attributes"] = attributes(*o.attributes);
      out["structures"] = structures(o.structures);
      out["enums"] = enums(o.enums);
      if (o.hasDelegates) out["delegates"] = delegates(o.delegates);
      nested(out, o);
      break;
    case Kind::Global: {
      // A global method is an owner holding its method in a list, which must not be empty here.
      // Its fields are put directly on the entry instead of in a "methods" array.
      const MethodModel &m = o.methods.front();
      out["declaration"] = m.declaration.orNone();
      out["flags"] = hexFlags(m.flags);
      out["attributes"] = attributes(m.attributes);
      declarationError(out, m.signature);
      break;
    }
    case Kind::Interface:
      out["name"] = o.name;
      out["methods"] = methods(o.methods);
      if (o.attributes) out["attributes"] = attributes(*o.attributes);
      break;
    case Kind::DBEngine:
      if (o.engineFlags) out["flags"] = hexFlags(*o.engineFlags);
      out["handlers"] = o.handlers;
      break;
    case Kind::DBCursor: out["handlers"] = o.handlers; break;
    // The one structure is converted as a list and its keys merged into the entry, next to "kind",
    // so the list must hold an element. Enumerations work the same way.
    case Kind::Structure: out.update(structures(o.structures)[0]); break;
    case Kind::Enum: out.update(enums(o.enums)[0]); break;
    case Kind::Other:
      // Replaces the general "other" set at the top with the kind text of the record.
      out["kind"] = o.otherKind;
      out["name"] = o.name;
      break;
  }
  // Placed after the switch so that all kinds get it, as a signed 32-bit number.
  out["version"] = int32_t(o.version);
  return out;
}

json registeredJson(const ApiModel &model) {
  json out = json::array();
  for (const OwnerModel &o : model.owners) out.push_back(ownerJson(o));
  return out;
}

}  // namespace plugin_host
