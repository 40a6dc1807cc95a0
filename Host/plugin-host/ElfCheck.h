// Checks a file before dlopen: present, an ELF shared library, for this machine.
#pragma once

#include <optional>
#include <string>

namespace plugin_host {

// Nothing when the file is a shared library for this machine; otherwise
// the one-line reason.
std::optional<std::string> checkLibrary(const std::string &path);

}  // namespace plugin_host
