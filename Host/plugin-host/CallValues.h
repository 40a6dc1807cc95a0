// Values as a call passes and receives them: a literal in a register or
// slot of its type's width, and a slot read back as JSON. Types come from
// the host language's vocabulary; a name the scope knows is a structure or
// an enumeration's integer type, any other name a class.
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "ApiModel.h"
#include "Expression.h"
#include "NativeCall.h"
#include "StandinHost.h"
#include "language/Types.h"

namespace plugin_host {

// A host entry by its name, through the stand-in host's resolver.
template <typename F>
F entry(const char *name) {
  return reinterpret_cast<F>(standin::Host::resolve(name));
}

void releaseString(REALstring s);
void releaseText(REALtext t);
// Adds a reference to the String, Text, Variant or object a slot holds.
void lockHandle(uint64_t slot, const host_language::TypeInfo &t);
// Gives back the caller's reference a String, Text or Variant slot holds.
void releaseHandle(uint64_t slot, const host_language::TypeInfo &t);

struct ValueType {
  host_language::TypeInfo info;
  const StructureModel *structure = nullptr;
  const EnumModel *enumeration = nullptr;
};

ValueType typeOf(const host_language::TypeRef &t, const Scope &scope);
host_language::TypeInfo infoOf(const host_language::TypeRef &t, const Scope &scope);
Native nativeOf(const host_language::TypeInfo &t);
// The literal can be passed as a value of the type.
bool fits(const Literal &l, const host_language::TypeInfo &t);
// The literal in an 8-byte slot as memory of its width holds it (a String
// made for it carries one reference for the caller).
uint64_t slotOf(const Literal &l, const host_language::TypeInfo &t);
NativeValue argumentOf(uint64_t slot, const host_language::TypeInfo &t);
uint64_t resultSlot(const NativeValue &r, const host_language::TypeInfo &t);
// The slot read as the type, as JSON; owned handles are released.
nlohmann::json valueOf(uint64_t slot, const host_language::TypeInfo &t, bool owned);
// Every result and out-parameter is its type's neutral value.
bool isNeutral(const nlohmann::json &v);

// The first bytes of a slot or register, read as T (the rest of a register
// is undefined for narrow results).
template <typename T>
T as(uint64_t slot) {
  T value;
  std::memcpy(&value, &slot, sizeof value);
  return value;
}

}  // namespace plugin_host
