/*
 * Calls a plug-in's native methods and property accessors with literals as arguments and gives the
 * results as JSON. First bindArguments turns the given literals into one per parameter; invoke
 * then puts them into slots, makes the call, reads the result and the changed parameters, and
 * releases the references. Calls go through observed, which gathers output, an exception and host
 * violations in the Outcome. A signature should pass unsupportedType before invoke, which relies
 * on its types having a known layout or element type.
 */
#include "Invoke.h"

#include "CallArrays.h"
#include "CallStructures.h"
#include "CallValues.h"
#include "NativeCall.h"
#include "OutputCapture.h"
#include "Plural.h"
#include "REALaccessors.h"
#include "StructureResult.h"

#include <algorithm>

namespace plugin_host {

namespace hl = host_language;
using nlohmann::json;
using LK = Literal::Kind;
using K = hl::Kind;
// Appends to the Outcome, so several calls can share one. An exception noted earlier stays when
// this call leaves none pending.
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
  // The size must match exactly, so that a structure with more fields than these two is not
  // mistaken for a wrapped value.
  auto is = [&](const char *a, const char *b) {
    return value.is_object() && value.size() == 2 && value.contains(a) && value.contains(b);
  };
  if (is("type", "value") && value["value"].is_string()) return value["value"].get<std::string>();
  if (value.is_object() && value.size() == 3 && value.value("type", "") == "Variant") {
    std::string held = value["variantType"].is_string() ? value["variantType"].get<std::string>() : "?";
    // Calls itself for the held value, which may be wrapped in turn: an Integer 5 gives "Variant
    // Integer 5", and Nil stands without a value.
    return "Variant " + held + (held == "Nil" ? "" : " " + valueText(value["value"]));
  }
  if (is("class", "object") && value["object"].is_number_integer())
    return "<" + value["class"].get<std::string>() + " object #" + std::to_string(value["object"].get<int64_t>()) + ">";
  if (value.is_object()) return value.dump(-1, ' ', false, json::error_handler_t::replace);  // a structure's fields
  if (value.is_number_float()) {
    char text[40];
    // Seventeen digits bring back any double exactly, but show 0.1 as 0.10000000000000001. The
    // fifteen-digit form is used when it reads back as the same number, which gives "0.1".
    std::snprintf(text, sizeof text, "%.17g", value.get<double>());
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.15g", value.get<double>());
    return std::strtod(shorter, nullptr) == value.get<double>() ? shorter : text;
  }
  // The replace handler substitutes bytes that are not valid UTF-8; with the default one, dump
  // would throw on them.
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

bool callableType(const hl::TypeRef &t, const Scope &scope) {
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
    case K::Text:
    case K::Variant:
    case K::Object: return true;
    case K::Pointer: return v.info.canonical == "Ptr";
    // The layout is needed because invoke sizes the structure's storage from it.
    case K::Named: return v.structure && v.structure->layout;
    case K::Array: return elementTypeOf(t, scope).has_value();
    default: return false;
  }
}

// Structures are ruled out because property values travel through a single 64-bit slot here.
bool propertyType(const hl::TypeRef &t, const Scope &scope) {
  return callableType(t, scope) && !typeOf(t, scope).structure;
}

// Answers the spelling of the first type that cannot be passed, parameters before the result, or
// nothing when the signature can be called. A ParamArray is declared with its element type, so it
// is raised to an array before the test.
std::optional<std::string> unsupportedType(const hl::Signature &d, const Scope &scope) {
  for (const hl::Parameter &p : d.params)
    if (p.paramArray ? !elementTypeOf(arrayOf(p.type), scope) : !callableType(p.type, scope))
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
      // Both forms are kept because a large unsigned number has no signed one:
      // 18446744073709551615 leaves integer at 0 and fitsInt64 false, while uinteger holds it. For
      // -5, uinteger has the same bits as the signed value.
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
    case K::String:
    case K::Text: l.kind = LK::String; break;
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
  // The value arrives as 64 bits whose meaning depends on isUnsigned. With all bits set, a signed
  // member is -1 and negative; an unsigned one is 18446744073709551615, not negative and outside
  // the signed range.
  l.negative = !isUnsigned && value < 0;
  l.fitsInt64 = !isUnsigned || value >= 0;
  return l;
}

// Mode.Fast as the member's value when the parameter's type is that
// enumeration; any dotted name as a registered constant's value.
std::optional<Literal> nameValue(const Literal &l, const ValueType &t, const Scope &scope) {
  // For "Mode.Fast" this is "Fast". Without a dot, rfind answers npos, and adding 1 wraps to 0, so
  // the whole name is taken.
  std::string last = l.text.substr(l.text.rfind('.') + 1);
  if (t.enumeration && t.enumeration->values)
    for (const hl::EnumMemberValue &m : *t.enumeration->values)
      if (hl::sameName(m.name, last)) return integerLiteral(m.value, m.isUnsigned, l.source);
  // Reached when the enumeration has no such member; here the full dotted name counts. A constant
  // whose value is itself a name is not followed further. The source is set back to what was
  // given, so messages quote that.
  if (const ConstantModel *c = scope.constant(l.text))
    if (auto v = literalOf(c->constant->value); v && v->kind != LK::Name) {
      v->source = l.source;
      return v;
    }
  return std::nullopt;
}

}  // namespace

// Answers a message on failure and nothing on success; only then does bound hold a literal for
// every parameter. The checks run from left to right, so the first argument that does not fit is
// the one reported.
std::optional<std::string> bindArguments(const hl::Signature &d, const std::vector<Literal> &given, const Scope &scope,
                                         std::vector<Literal> &bound) {
  bound.clear();
  size_t required = 0;
  for (const hl::Parameter &p : d.params)
    if (!p.omittable()) ++required;
  // With one required and one optional parameter and three arguments it says "takes 1 to 2
  // arguments, 3 given".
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
      // Starts at the parameter's own position: with one parameter before it and four arguments
      // given, the list gets the last three. With none left the list is empty, which is a valid
      // call.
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
    // The order of preference is the given argument, the declared default, then a neutral value; a
    // parameter with none of these means too few arguments.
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
    // Comes after the choice above because a default may be a name too and needs the same lookup.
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
        // A name that cannot be resolved stays as it is and is left to the test that follows.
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
  // Sized once and not resized afterwards, since the arguments below hold addresses of these slots
  // and of the structures' storage.
  std::vector<uint64_t> slots(bound.size());
  std::vector<StructureStorage> structures(bound.size());
  std::vector<std::optional<ValueType>> elements(bound.size());
  for (size_t i = 0; i < bound.size(); ++i) {
    if (d.params[i].paramArray || types[i].info.kind == K::Array) {
      elements[i] = elementTypeOf(d.params[i].paramArray ? arrayOf(d.params[i].type) : d.params[i].type, scope);
      if (elements[i] && bound[i].kind == LK::List)
        slots[i] = uint64_t(reinterpret_cast<uintptr_t>(makeArray(*elements[i], bound[i].items, scope)));
    } else if (types[i].structure) {
      const StructureModel &s = *types[i].structure;
      // Rounds up to whole 8-byte words and adds one: a size of 12 gives 2 + 1 = 3 words, and a
      // size of 0 still gives one, so there is an address to pass.
      structures[i].words.assign((s.layout->size + 7) / 8 + 1, 0);  // never empty
      if (bound[i].kind == LK::Fields) writeFields(structures[i].data(), s, json::parse(bound[i].text), scope, 0);
    } else {
      slots[i] = slotOf(bound[i], types[i].info);
    }
  }
  std::vector<NativeValue> args;
  if (withSelf) args.push_back(pointerValue(self));
  // The order of the tests matters: a ByRef array must pass the address of its slot, so that the
  // handler can replace the handle, and only a by-value array passes the handle itself.
  for (size_t i = 0; i < slots.size(); ++i) {
    // A structure is passed as the address of its storage, by value or ByRef.
    if (types[i].structure) args.push_back(pointerValue(structures[i].data()));
    else if (d.params[i].byRef) args.push_back(pointerValue(&slots[i]));
    else if (elements[i]) args.push_back(wordValue(slots[i]));  // the array's handle
    else args.push_back(argumentOf(slots[i], types[i].info));
  }
  ValueType resultValue = typeOf(d.result, scope);
  const hl::TypeInfo &resultType = resultValue.info;
  NativeValue result;
  if (resultValue.structure) {
    // Returned as the platform returns the plug-in's own struct.
    StructureStorage returned;
    observed(out, [&] { returned = callForStructure(handler, *resultValue.structure, args, scope); });
    out.hasResult = true;
    out.result = readFields(returned.data(), *resultValue.structure, scope, 0);
    out.neutral = std::all_of(returned.words.begin(), returned.words.end(), [](uint64_t w) { return w == 0; });
  } else {
    observed(out, [&] { result = callNative(handler, nativeOf(resultType), args); });
  }
  if (resultValue.structure) {
    // Read above, from the storage it came back in.
  } else if (resultType.kind == K::Array) {
    auto a = reinterpret_cast<REALarray>(uintptr_t(result.word));
    out.hasResult = true;
    out.result = arrayValue(a, *elementTypeOf(d.result, scope), scope);
    // Released only after arrayValue has read the elements.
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
      // An array passed by value is reported as well, since the handler can change its elements in
      // place. A ParamArray that is not ByRef is left out, as its array was made here only for the
      // call.
      if (p.byRef || !p.paramArray) out.outParameters.emplace_back(p.name, arrayValue(a, *elements[i], scope));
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
      // One ByRef value that is not neutral is enough to make the whole outcome not neutral, even
      // if the result itself was.
      out.neutral = out.neutral && isNeutral(v);
    }
    // Releases what the slot holds now, which for ByRef may be a handle that the handler put
    // there; this is why it comes after the value is read.
    releaseHandle(slots[i], types[i].info);
  }
  return out;
}

// An Outcome without a result means the property could not be read: no getter, name or instance,
// an unsupported type, or a host that refused.
Outcome readProperty(const REALproperty &p, const PropertyPlace &place, const Scope &scope) {
  Outcome out;
  auto type = hl::parseType(p.type ? p.type : "");
  if (!p.getter || !type || !propertyType(*type, scope) || !p.name) return out;
  hl::TypeInfo t = infoOf(*type, scope);
  uint64_t slot = 0;
  if (!place.shared) {
    if (!place.self) return out;
    standin::PropertyBytes bytes;
    bool read = false;
    observed(out, [&] { read = standin::Host::instance().getProperty(place.self, p.name, &bytes); });
    if (!read) return out;
    // The copy is limited to the type's width and to the slot's eight bytes. The slot starts at
    // zero, so the bytes a narrow type does not fill stay zero.
    std::memcpy(&slot, bytes.bytes, std::min(sizeof slot, t.width));
  } else {
    // A shared property has no instance for the host's standard accessor.
    if (IsStandardAccessor(p.getter)) return out;
    NativeValue value;
    observed(out, [&] { value = callNative(p.getter, nativeOf(t), {}); });
    slot = resultSlot(value, t);
  }
  out.hasResult = true;
  out.result = valueOf(slot, t, true);  // a handle read carries a reference for the reader
  out.neutral = isNeutral(out.result);
  return out;
}

// Answers why the value was not set, worded to follow the property's name in a message, or nothing
// when the write went through.
std::optional<std::string> writeProperty(const REALproperty &p, const PropertyPlace &place, const Scope &scope,
                                         const Literal &given, Outcome &out) {
  if (!p.setter) return std::string("is read-only");
  auto type = hl::parseType(p.type ? p.type : "");
  if (!type || !propertyType(*type, scope) || !p.name) return "has the type " + std::string(p.type ? p.type : "?");
  ValueType vt = typeOf(*type, scope);
  const hl::TypeInfo &t = vt.info;
  Literal value = given;
  if (value.kind == LK::Name) {
    auto v = nameValue(value, vt, scope);
    if (!v) return value.source + " names no member of " + std::string(p.type) + " and no registered constant";
    value = *v;
  }
  // Tested before slotOf makes a slot, so the returns up to here have nothing to release.
  if (!fits(value, t)) return "cannot take " + value.source + " (" + std::string(p.type) + ")";
  uint64_t slot = slotOf(value, t);
  // From here on a refusal is noted instead of returned at once, so that each path reaches the
  // release at the end.
  std::optional<std::string> refused;
  if (!place.shared) {
    if (!place.self) refused = "has no instance to be set on";
    standin::PropertyBytes bytes;
    std::memcpy(bytes.bytes, &slot, std::min(sizeof slot, t.width));
    bool set = false;
    if (!refused) observed(out, [&] { set = standin::Host::instance().setProperty(place.self, p.name, bytes); });
    if (!refused && !set) refused = "was refused by the host";
  } else if (IsStandardAccessor(p.setter)) {
    refused = "is shared: the host's standard setter needs an instance";
  } else {
    // A shared setter gets the value alone, with no instance ahead of it.
    observed(out, [&] { callNative(p.setter, Native::Void, {argumentOf(slot, t)}); });
  }
  // The host locks what it keeps; this value's own reference ends here.
  releaseHandle(slot, t);
  return refused;
}

}  // namespace plugin_host
