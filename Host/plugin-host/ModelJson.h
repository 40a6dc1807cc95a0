// The API model as the JSON of the documents' "registered" list (schema 3):
// a field the record's stamp lacks has no key.
#pragma once

#include <nlohmann/json.hpp>

#include "ApiModel.h"

namespace plugin_host {

nlohmann::json ownerJson(const OwnerModel &owner);
nlohmann::json registeredJson(const ApiModel &model);

// "0x1F".
std::string hexFlags(uint32_t flags);

}  // namespace plugin_host
