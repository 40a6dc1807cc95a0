// Strict reading of the Unicode encoding forms the host converts. glibc's
// iconv passes some malformed input and drops some characters without a
// mapping, so the host checks both sides of a conversion itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace standin {

enum class UnicodeForm { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The form of an iconv name the host uses; nothing for a single-byte encoding.
std::optional<UnicodeForm> unicodeFormOf(std::string_view iconvName);
// The number of code points in bytes; nothing when they are malformed (an
// overlong or cut-short sequence, a surrogate out of its pair, a value
// above U+10FFFF).
std::optional<size_t> countCodePoints(std::string_view bytes, UnicodeForm form);

}  // namespace standin
