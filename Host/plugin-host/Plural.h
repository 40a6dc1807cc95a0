// Counted nouns in report lines: "1 line", "2 lines".
#pragma once

#include <cstddef>
#include <string>

namespace plugin_host {

inline std::string counted(size_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace plugin_host
