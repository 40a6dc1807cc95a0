// Host arrays of one dimension as call arguments and results, made and read
// through the host's own entries (the typed array protocol).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "CallValues.h"

namespace plugin_host {

// An array type's element type, when plugin-host can make and read such
// arrays: one dimension of a scalar, String, object or structure type.
std::optional<ValueType> elementTypeOf(const host_language::TypeRef &t, const Scope &scope);
// A new host array holding the literals (one reference for the caller).
REALarray makeArray(const ValueType &element, const std::vector<Literal> &items, const Scope &scope);
// The elements as JSON; null for a nil array.
nlohmann::json arrayValue(REALarray a, const ValueType &element, const Scope &scope);

}  // namespace plugin_host
