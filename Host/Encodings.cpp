#include "Encodings.h"

#include <cerrno>
#include <iconv.h>

#include "REALplugin.h"
#include "REALtextEncodings.h"
#include "UnicodeForms.h"

namespace standin {
namespace {

constexpr bool kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// glibc's name of a code; null for "no encoding" and unknown codes.
// Machine-order UTF-16/32 use the explicit-order names: they carry no mark.
const char *iconvName(uint32_t code) {
  switch (code) {
    case kREALTextEncodingASCII: return "ASCII";
    case kREALTextEncodingLatin1: return "ISO-8859-1";
    case kREALTextEncodingWindows: return "WINDOWS-1252";
    case kREALTextEncodingMacRoman: return "MACINTOSH";
    case kREALTextEncodingUTF8: return "UTF-8";
    case kREALTextEncodingUTF16: return kBigEndian ? "UTF-16BE" : "UTF-16LE";
    case kREALTextEncodingUTF32: return kBigEndian ? "UTF-32BE" : "UTF-32LE";
    case kREALTextEncodingUTF16BE: return "UTF-16BE";
    case kREALTextEncodingUTF16LE: return "UTF-16LE";
    case kREALTextEncodingUTF32BE: return "UTF-32BE";
    case kREALTextEncodingUTF32LE: return "UTF-32LE";
    default: return nullptr;
  }
}

bool allAscii(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return false;
  return true;
}

// Closes an iconv descriptor at the end of the scope.
class IconvGuard {
 public:
  explicit IconvGuard(iconv_t cd) : cd_(cd) {}
  ~IconvGuard() {
    if (valid()) iconv_close(cd_);
  }
  IconvGuard(const IconvGuard &) = delete;
  IconvGuard &operator=(const IconvGuard &) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

bool knownEncoding(uint32_t code) { return code == kNoEncoding || iconvName(code) != nullptr; }

size_t unitWidth(uint32_t code) {
  switch (code) {
    case kREALTextEncodingUTF16:
    case kREALTextEncodingUTF16BE:
    case kREALTextEncodingUTF16LE: return 2;
    case kREALTextEncodingUTF32:
    case kREALTextEncodingUTF32BE:
    case kREALTextEncodingUTF32LE: return 4;
    default: return 1;
  }
}

namespace {

// The characters in bytes of the named encoding: code points of a Unicode
// form (nothing when malformed), one a byte otherwise.
std::optional<size_t> charactersIn(std::string_view bytes, const char *iconvName) {
  if (auto form = unicodeFormOf(iconvName)) return countCodePoints(bytes, *form);
  return bytes.size();
}

std::optional<std::string> iconvConvert(std::string_view bytes, const char *from, const char *to) {
  IconvGuard cd(iconv_open(to, from));
  if (!cd.valid()) return std::nullopt;
  std::string out;
  std::string input(bytes);
  char *in = input.data();
  size_t inLeft = input.size();
  char buffer[1024];
  // Returns false on a conversion error; input null flushes the shift state.
  auto step = [&](char **inPtr, size_t *left) {
    while (true) {
      char *outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t r = iconv(cd.get(), inPtr, left, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (r != static_cast<size_t>(-1)) return true;
      if (errno != E2BIG) return false;  // EILSEQ: no mapping or malformed; EINVAL: cut short
    }
  };
  if (inLeft > 0 && !step(&in, &inLeft)) return std::nullopt;
  if (!step(nullptr, nullptr)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> convertNamed(std::string_view bytes, const char *from, const char *to) {
  // glibc lets malformed UTF-8 through (above U+10FFFF, five- and six-byte
  // forms) and drops characters without a mapping (the tag characters on the
  // way to a single-byte encoding): both sides are checked here, and every
  // character read must arrive as one character.
  std::optional<size_t> read = charactersIn(bytes, from);
  if (!read) return std::nullopt;
  auto out = iconvConvert(bytes, from, to);
  if (!out) return std::nullopt;
  std::optional<size_t> written = charactersIn(*out, to);
  if (written != read) return std::nullopt;
  return out;
}

std::optional<std::string> convertEncoding(std::string_view bytes, uint32_t from, uint32_t to) {
  if (!knownEncoding(from) || !knownEncoding(to)) return std::nullopt;
  if (to == kNoEncoding) return std::string(bytes);
  if (from == kNoEncoding) {
    if (!allAscii(bytes)) return std::nullopt;
    from = kREALTextEncodingASCII;
  }
  return convertNamed(bytes, iconvName(from), iconvName(to));
}

}  // namespace standin
