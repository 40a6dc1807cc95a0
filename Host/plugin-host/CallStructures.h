// Structures as call arguments: zeroed storage of the structure's laid-out
// size, fields set from a JSON object by name and read back after the call.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "CallValues.h"

namespace plugin_host {

void writeFields(char *base, const StructureModel &s, const nlohmann::json &object, const Scope &scope, int depth);
nlohmann::json readFields(const char *base, const StructureModel &s, const Scope &scope, int depth);

// Storage for one structure argument, 8-byte aligned (no field needs more).
struct StructureStorage {
  std::vector<uint64_t> words;
  char *data() { return reinterpret_cast<char *>(words.data()); }
};

}  // namespace plugin_host
