// The head every JSON document of plugin-host starts with: the schema
// version of its format (schema/plugin-host.schema.json), the tool's
// version and the mode that wrote it.
#pragma once

#include <nlohmann/json.hpp>

namespace plugin_host {

// Raised on every change of the documents' format.
constexpr int kSchemaVersion = 3;

nlohmann::json documentHead(const char *mode);

}  // namespace plugin_host
