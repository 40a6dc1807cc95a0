// Conversion between the host's encoding codes through glibc's iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

constexpr uint32_t kNoEncoding = 0xFFFF;

// True for a code the host converts (every code of the SDK, "no encoding" included).
bool knownEncoding(uint32_t code);
// Bytes of one code unit: 1, 2 or 4 (1 for unknown codes).
size_t unitWidth(uint32_t code);
// bytes in encoding from, converted to encoding to; nothing when a
// character has no mapping, the input is malformed or a code is unknown.
std::optional<std::string> convertEncoding(std::string_view bytes, uint32_t from, uint32_t to);
// The same between iconv names (for Text data).
std::optional<std::string> convertNamed(std::string_view bytes, const char *from, const char *to);

}  // namespace standin
