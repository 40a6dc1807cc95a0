/*
 * Counts the code points in a byte string while checking that it is well formed in one of five
 * Unicode forms. unicodeFormOf turns an encoding name into a form, and countCodePoints hands the
 * bytes to the reader for that form, telling the 16- and 32-bit readers the byte order. The first
 * malformed sequence ends the reading with nothing, so a count speaks for the whole input. Empty
 * input counts 0.
 */
#include "UnicodeForms.h"

#include <cstdint>

namespace standin {
namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool isSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// One UTF-8 sequence at bytes[at]: its length, its first bits and the least
// value its length may carry; length 0 for a byte no sequence starts with
// (continuations, C0 and C1, F5 to FF: five- and six-byte forms included).
struct Lead {
  size_t length;
  uint32_t bits;
  uint32_t least;
};

Lead leadOf(unsigned char b) {
  if (b < 0x80) return {1, b, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, b & 0x1Fu, 0x80};
  if (b >= 0xE0 && b <= 0xEF) return {3, b & 0x0Fu, 0x800};
  if (b >= 0xF0 && b <= 0xF4) return {4, b & 0x07u, 0x10000};
  return {0, 0, 0};
}

std::optional<size_t> countUtf8(std::string_view bytes) {
  size_t count = 0;
  for (size_t at = 0; at < bytes.size(); ++count) {
    Lead lead = leadOf(static_cast<unsigned char>(bytes[at]));
    // The loop keeps at below the size, so the subtraction cannot wrap, and bytes[at + k] below
    // stays inside the view.
    if (lead.length == 0 || lead.length > bytes.size() - at) return std::nullopt;
    uint32_t c = lead.bits;
    for (size_t k = 1; k < lead.length; ++k) {
      auto next = static_cast<unsigned char>(bytes[at + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
      c = (c << 6) | (next & 0x3Fu);
    }
    // Overlong forms show only in the finished value: E0 80 80 gives 0, below the 0x800 a
    // three-byte sequence must reach. F4 90 80 80 gives 0x110000, above the limit.
    if (c < lead.least || c > kMaxCodePoint || isSurrogate(c)) return std::nullopt;
    at += lead.length;
  }
  return count;
}

uint32_t unitAt(std::string_view bytes, size_t at, size_t width, bool bigEndian) {
  uint32_t value = 0;
  for (size_t k = 0; k < width; ++k) {
    // The most significant byte goes in first, so little-endian units are read from their last
    // byte back: 41 00 gives 0x41.
    auto b = static_cast<unsigned char>(bytes[at + (bigEndian ? k : width - 1 - k)]);
    value = (value << 8) | b;
  }
  return value;
}

std::optional<size_t> countUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2) return std::nullopt;
  size_t count = 0;
  for (size_t at = 0; at < bytes.size(); at += 2, ++count) {
    uint32_t unit = unitAt(bytes, at, 2, bigEndian);
    if (!isSurrogate(unit)) continue;
    if (unit >= 0xDC00 || at + 4 > bytes.size()) return std::nullopt;  // a low half first, or no pair
    uint32_t low = unitAt(bytes, at + 2, 2, bigEndian);
    if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
    // Steps over the low half; the loop adds the other 2, so a four-byte pair counts once.
    at += 2;
  }
  return count;
}

std::optional<size_t> countUtf32(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 4) return std::nullopt;
  for (size_t at = 0; at < bytes.size(); at += 4) {
    uint32_t c = unitAt(bytes, at, 4, bigEndian);
    if (c > kMaxCodePoint || isSurrogate(c)) return std::nullopt;
  }
  return bytes.size() / 4;
}

}  // namespace

// The match is exact: "utf-8" or a plain "UTF-16" without a byte order gives nothing.
std::optional<UnicodeForm> unicodeFormOf(std::string_view iconvName) {
  if (iconvName == "UTF-8") return UnicodeForm::Utf8;
  if (iconvName == "UTF-16LE") return UnicodeForm::Utf16LE;
  if (iconvName == "UTF-16BE") return UnicodeForm::Utf16BE;
  if (iconvName == "UTF-32LE") return UnicodeForm::Utf32LE;
  if (iconvName == "UTF-32BE") return UnicodeForm::Utf32BE;
  return std::nullopt;
}

std::optional<size_t> countCodePoints(std::string_view bytes, UnicodeForm form) {
  switch (form) {
    case UnicodeForm::Utf8: return countUtf8(bytes);
    case UnicodeForm::Utf16LE: return countUtf16(bytes, false);
    case UnicodeForm::Utf16BE: return countUtf16(bytes, true);
    case UnicodeForm::Utf32LE: return countUtf32(bytes, false);
    case UnicodeForm::Utf32BE: return countUtf32(bytes, true);
  }
  return std::nullopt;
}

}  // namespace standin
