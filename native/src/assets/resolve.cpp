/*
 * Turns a request path into decompressed bytes with a content type and an answer kind. The path
 * loses its query and one trailing slash, is percent-decoded and repaired to valid UTF-8, and is
 * then tried against the table under several names. serveAsset runs the chain in a fixed order:
 * the bytes must be unpacked before the type can be sniffed, and the type must be known before the
 * kind is chosen.
 */
#include "assets/resolve.hpp"

#include <brotli/decode.h>

#include <array>
#include <optional>

#include "assets/mime.hpp"

namespace vellumry {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at s[i], or 0 with `skip` set to the maximal invalid prefix.
size_t utf8Sequence(std::string_view s, size_t i, size_t& skip) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  skip = 1;
  if (c < 0x80) return 1;
  size_t need;
  // The second byte has a narrower range after some lead bytes. E0 and F0 would otherwise admit
  // overlong forms, ED would admit surrogates, and F4 would admit values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k <= need; ++k) {
    // A sequence cut off by the end of the text is invalid too, with `skip` covering the bytes
    // seen so far.
    if (i + k >= s.size()) return 0;
    unsigned char t = b(i + k);
    unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
    if (t < min || t > max) return 0;
    skip = k + 1;
  }
  return need + 1;
}

}  // namespace

std::string toValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t skip = 1;
    size_t len = utf8Sequence(s, i, skip);
    if (len) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out.append(kReplacement);
      i += skip;
    }
  }
  return out;
}

std::string percentDecode(std::string_view path) {
  std::string raw;
  raw.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    // A '%' without two hex digits after it is kept literally: "100%" and "%zz" pass through
    // unchanged.
    if (path[i] == '%' && i + 2 < path.size()) {
      int h = hexValue(path[i + 1]), l = hexValue(path[i + 2]);
      if (h >= 0 && l >= 0) {
        raw.push_back(static_cast<char>(h * 16 + l));
        i += 2;
        continue;
      }
    }
    raw.push_back(path[i]);
  }
  // Repair comes after all escapes are decoded, because one character may span several: "%C3%A9"
  // is valid only once both bytes are joined.
  return toValidUtf8(raw);
}

std::string_view pathOf(std::string_view urlPath) {
  size_t cut = urlPath.find_first_of("?#");
  return cut == std::string_view::npos ? urlPath : urlPath.substr(0, cut);
}

AssetEntry resolveAsset(const AssetTable& table, std::string_view requestPath) {
  // The query is cut before decoding, so an encoded "%3F" stays part of the file name.
  std::string_view path = pathOf(requestPath);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = percentDecode(path);
  std::string name = decoded.empty()          ? std::string("index.html")
                     : decoded.front() == '/' ? decoded.substr(1)
                                              : decoded;
  // "/blog/" becomes "blog" and tries /blog, /blog.html, /blog/index.html and then /index.html.
  // Because of that last one, an unknown path gets the start page, and AssetNotFound arises only
  // when the table lacks /index.html.
  const std::array<std::string, 4> candidates = {name, name + ".html", name + "/index.html",
                                                 "index.html"};
  for (const auto& c : candidates)
    if (auto hit = table.find("/" + c)) return *hit;
  throw AssetNotFound("asset not found: " + decoded);
}

std::vector<uint8_t> decompressEntry(const AssetEntry& entry) {
  std::vector<uint8_t> out(entry.rawSize);
  size_t outSize = out.size();
  BrotliDecoderResult r = BrotliDecoderDecompress(entry.size, entry.data, &outSize, out.data());
  // A stream that unpacks to fewer bytes than recorded is refused as well, so callers never get a
  // zero-filled tail.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || outSize != entry.rawSize)
    throw std::runtime_error("damaged asset stream: " + std::string(entry.name));
  return out;
}

namespace {

// "*.html" with something before the extension
bool isPageName(std::string_view name) {
  constexpr std::string_view kPage = ".html";
  if (name.size() <= kPage.size() || name.substr(name.size() - kPage.size()) != kPage) return false;
  return name[name.size() - kPage.size() - 1] != '/';
}

}  // namespace

AnswerKind answerKindOf(std::string_view name, std::string_view contentType) {
  std::string media = mediaTypeOf(contentType);
  if (media == "text/javascript") return AnswerKind::Script;
  // Both conditions matter: an entry named "*.html" whose bytes show a PNG signature is typed
  // image/png and becomes Other.
  return isPageName(name) && media == "text/html" ? AnswerKind::Page : AnswerKind::Other;
}

bool namesAPage(const AssetTable& table, std::string_view requestPath) {
  try {
    return isPageName(resolveAsset(table, requestPath).name);
  } catch (const AssetNotFound&) {
    return false;
  }
}

ServedAsset serveAsset(const AssetTable& table, std::string_view requestPath) {
  AssetEntry entry = resolveAsset(table, requestPath);
  ServedAsset out;
  out.name = std::string(entry.name);
  out.bytes = decompressEntry(entry);
  out.contentType = contentTypeFor(out.name, out.bytes.data(), out.bytes.size());
  out.kind = answerKindOf(out.name, out.contentType);
  return out;
}

}  // namespace vellumry
