#include "Escape.h"

#include "language/Lexer.h"

namespace plugin_host {
namespace {

void hexEscape(std::string &out, unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) hexEscape(out, c);
    else if (c < 0x80) out += char(c);
    else if (size_t n = host_language::utf8Length(text, i)) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    } else {
      hexEscape(out, c);
    }
    ++i;
  }
  return out;
}

std::string markdownCode(std::string_view text) {
  std::string body;
  for (char c : printable(text)) {
    if (c == '|') body += '\\';
    body += c;
  }
  size_t longest = 0, run = 0;
  for (char c : body) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  std::string fence(longest + 1, '`');
  // A span that starts or ends with a backtick needs a blank inside its fence.
  bool pad = !body.empty() && (body.front() == '`' || body.back() == '`');
  return fence + (pad ? " " : "") + body + (pad ? " " : "") + fence;
}

std::string markdownText(std::string_view text) {
  std::string out;
  for (char c : printable(text)) {
    if (c == '|' || c == '`' || c == '*' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace plugin_host
