#include "Document.h"

#include "Options.h"

namespace plugin_host {

// Returns a new object by value, to which callers can add fields.
nlohmann::json documentHead(const char *mode) {
  return nlohmann::json{{"schema", kSchemaVersion}, {"tool", kToolVersion}, {"mode", mode}};
}

}  // namespace plugin_host
