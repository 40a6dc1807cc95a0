// The strings area's configuration block. Part of HostConfig; read only by
// the strings area (Strings.cpp).
#pragma once

#include <cstdint>
#include <set>

namespace standin {

struct StringConfig {
  // Encoding codes for which PluginGetStringData answers false.
  std::set<uint32_t> failStringData;
};

}  // namespace standin
