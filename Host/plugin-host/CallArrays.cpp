#include "CallArrays.h"

#include <string_view>

#include "CallStructures.h"

namespace plugin_host {

namespace hl = host_language;
using nlohmann::json;
using K = hl::Kind;

namespace {

// Far more elements than a report shows; the rest is cut.
constexpr RBInteger kMaxShownElements = 10000;

}  // namespace

namespace {

// The element type code and the name in the per-type entries' names.
struct ArrayElement {
  int32_t code;
  const char *entryName;
};

// An object type is recognised by its kind, since its class name is not in the table; every other
// type must match by canonical name. Integer and Int64 share code 11 but keep separate entry
// names.
std::optional<ArrayElement> arrayElementOf(const hl::TypeInfo &t) {
  static const std::pair<std::string_view, ArrayElement> kElements[] = {
      {"Integer", {11, "Integer"}}, {"Int64", {11, "Int64"}},   {"Int32", {0, "Int32"}},     {"Int16", {8, "Int16"}},
      {"Int8", {6, "Int8"}},        {"UInteger", {10, "UInteger"}}, {"UInt64", {10, "UInt64"}}, {"UInt32", {9, "UInt32"}},
      {"UInt16", {7, "UInt16"}},    {"UInt8", {5, "UInt8"}},     {"Double", {2, "Double"}},   {"Single", {1, "Single"}},
      {"Boolean", {16, "Boolean"}}, {"String", {3, "String"}},   {"Color", {14, "Color"}},    {"Currency", {15, "Currency"}},
      {"Text", {17, "Text"}},
  };
  if (t.kind == K::Object) return ArrayElement{4, "Object"};
  for (const auto &[name, element] : kElements)
    if (t.canonical == name) return element;
  return std::nullopt;
}

}  // namespace

std::optional<ValueType> elementTypeOf(const hl::TypeRef &t, const Scope &scope) {
  // Only rank 1 passes. The copy then gets rank 0, so that typeOf sees the element type and not
  // the array.
  if (t.rank != 1) return std::nullopt;
  hl::TypeRef element = t;
  element.rank = 0;
  ValueType v = typeOf(element, scope);
  // A structure without a layout is refused here, because makeStructureArray and
  // structureArrayValue read s.layout->size without testing it.
  if (v.structure) return v.structure->layout ? std::optional<ValueType>(v) : std::nullopt;
  if (!arrayElementOf(v.info)) return std::nullopt;
  return v;
}

namespace {

// The function a per-type array entry answers for this array; null if none.
REALproc arrayProc(REALarray a, const ArrayElement &e, const char *operation) {
  // For Int32 and "Get" the name is PluginInt32ArrayGetProc. That entry does not read the element
  // itself: called with the array, it returns the function that does.
  std::string name = std::string("Plugin") + e.entryName + "Array" + operation + "Proc";
  auto resolver = entry<void *(*)(REALarray)>(name.c_str());
  return resolver ? reinterpret_cast<REALproc>(resolver(a)) : nullptr;
}

}  // namespace

namespace {

// A host array of structures: each element written whole from its fields.
REALarray makeStructureArray(const StructureModel &s, const std::vector<Literal> &items, const Scope &scope) {
  standin::Host &host = standin::Host::instance();
  size_t size = s.layout->size;
  REALarray a = host.makeStructureArray(size, int64_t(items.size()));
  for (size_t i = 0; a && i < items.size(); ++i) {
    if (items[i].kind != Literal::Kind::Fields) continue;  // nil: left zero
    StructureStorage element;
    // One word more than size / 8 covers a size that is no multiple of 8: 12 bytes give 2 words.
    element.words.assign(size / 8 + 1, 0);
    writeFields(element.data(), s, json::parse(items[i].text), scope, 0);
    host.structureElement(a, int64_t(i), element.data(), size, true);
  }
  return a;
}

json structureArrayValue(REALarray a, const StructureModel &s, const Scope &scope) {
  auto ubound = entry<RBInteger (*)(void *)>("RuntimeUBound");
  json out = json::array();
  if (!ubound) return out;
  size_t size = s.layout->size;
  // The upper bound is the last index, so an empty array's -1 skips the loop, and 25000 is cut to
  // 9999, which makes 10000 elements.
  RBInteger last = std::min(ubound(a), kMaxShownElements - 1);
  for (RBInteger i = 0; i <= last; ++i) {
    StructureStorage element;
    element.words.assign(size / 8 + 1, 0);
    if (!standin::Host::instance().structureElement(a, i, element.data(), size, false)) break;
    out.push_back(readFields(element.data(), s, scope, 0));
  }
  return out;
}

}  // namespace

REALarray makeArray(const ValueType &element, const std::vector<Literal> &items, const Scope &scope) {
  if (element.structure) return makeStructureArray(*element.structure, items, scope);
  std::optional<ArrayElement> e = arrayElementOf(element.info);
  auto create = entry<REALarray (*)(int32_t, RBInteger)>("RuntimeArrayCreateSingleDimBoundedArray");
  if (!e || !create) return nullptr;
  // The entry takes an upper bound and not a count: three items give 2, no items give -1.
  REALarray a = create(e->code, RBInteger(items.size()) - 1);
  if (!a) return nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    REALproc set = arrayProc(a, *e, "Set");
    if (!set) break;
    uint64_t slot = slotOf(items[i], element.info);
    // The set function takes the value before the index.
    callNative(set, Native::Void,
               {pointerValue(a), argumentOf(slot, element.info), wordValue(uint64_t(RBInteger(i)))});
    // Ends plugin-host's own hold on a handle slotOf made for this element, once the set call has
    // used it.
    releaseHandle(slot, element.info);
  }
  return a;
}


json arrayValue(REALarray a, const ValueType &element, const Scope &scope) {
  // A nil array becomes JSON null, while an array without elements becomes an empty list.
  if (!a) return nullptr;
  if (element.structure) return structureArrayValue(a, *element.structure, scope);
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


}  // namespace plugin_host
