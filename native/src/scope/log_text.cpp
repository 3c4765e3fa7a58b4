/*
 * Escapes and shortens text for the log byte by byte, and strips addresses before sending them
 * through the same escaping.
 */
#include "scope/log_text.hpp"

namespace vellumry {

std::string forLog(std::string_view text, size_t max) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  size_t i = 0;
  for (; i < text.size() && out.size() < max; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i == text.size()) return out;
  // not inside a character's bytes
  while (i > 0 && !out.empty() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) {
    // With a two-byte character at bytes 199 and 200 of plain text and max 200, the loop above
    // stops at i = 200, on the second byte; this takes back the first.
    out.pop_back();
    --i;
  }
  return out + "…";
}

std::string addressForLog(std::string_view uri) {
  std::string_view kept = uri.substr(0, uri.find_first_of("?#"));
  std::string out(kept);
  size_t start = kept.find("://");
  if (start != std::string_view::npos) {
    start += 3;
    size_t end = kept.find('/', start);
    size_t at = kept.substr(0, end).rfind('@');
    if (at != std::string_view::npos && at >= start) out.erase(start, at + 1 - start);
  }
  return forLog(out);
}

}  // namespace vellumry
