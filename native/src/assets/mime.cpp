/*
 * Chooses a content type from a file's bytes, falling back to its name. contentTypeFor ties the
 * steps together: SVG by name, then the signature list, then the extension table. Signatures are
 * tried in order and the first match wins, so a file's real format outranks a misleading
 * extension. mediaTypeOf stands apart and normalises a finished type for comparison.
 */
#include "assets/mime.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vellumry {
namespace {

// The length is checked before the compare, so short or empty input gives false without reading
// past the end. With `at` 8 and a four-byte signature, at least 12 bytes are needed.
bool startsWith(const uint8_t* d, size_t n, std::string_view sig, size_t at = 0) {
  return n >= at + sig.size() && std::memcmp(d + at, sig.data(), sig.size()) == 0;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Needs at least 12 bytes, which the caller checks: the brand is read from bytes 8 to 11. Brands
// are always four characters, so shorter ones are padded with spaces, as in "qt  ". An unlisted
// brand counts as plain MP4.
std::string isoMediaType(const uint8_t* d, size_t n) {
  std::string brand(reinterpret_cast<const char*>(d + 8), 4);
  if (brand == "avif" || brand == "avis") return "image/avif";
  if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1") return "image/heif";
  if (brand == "qt  ") return "video/quicktime";
  if (brand == "M4A " || brand == "M4B ") return "audio/mp4";
  if (brand == "M4V ") return "video/x-m4v";
  if (brand.rfind("3g", 0) == 0) return "video/3gpp";
  return "video/mp4";
}

std::string matroskaType(const uint8_t* d, size_t n) {
  // The view gets an explicit length because the header is binary and may hold zero bytes. Only
  // the first 64 bytes are searched, so a "webm" further on still gives the Matroska type.
  std::string_view head(reinterpret_cast<const char*>(d), std::min<size_t>(n, 64));
  return head.find("webm") != std::string_view::npos ? "video/webm" : "video/x-matroska";
}

bool isBitmap(const uint8_t* d, size_t n) {
  // Ordinary text can begin with "BM", so the header size at offset 14 must also be a known one.
  // The length test covers the reads up to d[17].
  if (!startsWith(d, n, "BM") || n < 26) return false;
  // Little-endian: bytes 28 00 00 00 in hex give 40. The top byte is widened to unsigned first,
  // since shifting a promoted int by 24 could reach the sign bit.
  uint32_t header = d[14] | (d[15] << 8) | (d[16] << 16) | (static_cast<uint32_t>(d[17]) << 24);
  return header == 12 || header == 40 || header == 52 || header == 56 || header == 108 ||
         header == 124;
}

// Recognises MP3 data without an ID3 tag. The second byte keeps it apart from JPEG, which also
// starts with 0xFF but continues with 0xD8.
bool isMpegAudioFrame(const uint8_t* d, size_t n) {
  return n >= 3 && d[0] == 0xFF && (d[1] == 0xFB || d[1] == 0xF3 || d[1] == 0xF2);
}

}  // namespace

std::string sniffContentType(const uint8_t* d, size_t n) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the literal's full length. Signatures below that contain \x00 depend on
  // it, because a plain literal would be cut at its first zero byte and match far too much.
  if (startsWith(d, n, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (startsWith(d, n, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (startsWith(d, n, "GIF87a") || startsWith(d, n, "GIF89a")) return "image/gif";
  // WebP, WAV and AVI share the RIFF container and differ only in the tag at offset 8, after the
  // four-byte length.
  if (startsWith(d, n, "RIFF") && startsWith(d, n, "WEBP", 8)) return "image/webp";
  if (startsWith(d, n, "RIFF") && startsWith(d, n, "WAVE", 8)) return "audio/x-wav";
  if (startsWith(d, n, "RIFF") && startsWith(d, n, "AVI ", 8)) return "video/x-msvideo";
  if (isBitmap(d, n)) return "image/bmp";
  if (startsWith(d, n, "\x00\x00\x01\x00"sv) && n >= 6) return "image/vnd.microsoft.icon";
  if (startsWith(d, n, "II*\x00"sv) || startsWith(d, n, "MM\x00*"sv)) return "image/tiff";
  if (n >= 12 && startsWith(d, n, "ftyp", 4)) return isoMediaType(d, n);
  if (startsWith(d, n, "\x1A\x45\xDF\xA3"sv)) return matroskaType(d, n);
  if (startsWith(d, n, "OggS")) return "audio/ogg";
  if (startsWith(d, n, "fLaC")) return "audio/x-flac";
  if (startsWith(d, n, "ID3") || isMpegAudioFrame(d, n)) return "audio/mpeg";
  if (startsWith(d, n, "\x00\x61\x73\x6D"sv)) return "application/wasm";
  if (startsWith(d, n, "wOFF")) return "font/woff";
  if (startsWith(d, n, "wOF2")) return "font/woff2";
  if (startsWith(d, n, "\x00\x01\x00\x00\x00"sv)) return "font/ttf";
  if (startsWith(d, n, "OTTO")) return "font/otf";
  if (startsWith(d, n, "ttcf")) return "font/collection";
  if (startsWith(d, n, "%PDF-")) return "application/pdf";
  if (startsWith(d, n, "PK\x03\x04"sv)) return "application/zip";
  if (startsWith(d, n, "\x1F\x8B"sv)) return "application/gzip";
  return "";
}

std::string typeForExtension(std::string_view name) {
  size_t slash = name.rfind('/');
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (base == "_redirects") return "text/plain";  // the static host's rules
  // Only the last dot counts: "app.min.js" gives "js", and "data.json.bin" gives "bin".
  size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  std::string ext(base.substr(dot + 1));
  // std::tolower is undefined for negative values other than EOF, so the lambda takes unsigned
  // char for names with non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "css" || ext == "less" || ext == "sass" || ext == "styl") return "text/css";
  if (ext == "csv") return "text/csv";
  if (ext == "html") return "text/html";
  if (ext == "ico") return "image/vnd.microsoft.icon";
  if (ext == "js" || ext == "mjs") return "text/javascript";
  if (ext == "json") return "application/json";
  if (ext == "jsonld") return "application/ld+json";
  if (ext == "mp4") return "video/mp4";
  if (ext == "rtf") return "application/rtf";
  if (ext == "txt") return "text/plain";
  if (ext == "bin") return "application/octet-stream";
  return "text/html";
}

std::string mediaTypeOf(std::string_view type) {
  // Without a semicolon, find gives npos and substr keeps the whole text.
  std::string_view media = type.substr(0, type.find(';'));
  while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.remove_suffix(1);
  while (!media.empty() && (media.front() == ' ' || media.front() == '\t')) media.remove_prefix(1);
  std::string lowered(media);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

std::string contentTypeFor(std::string_view name, const uint8_t* data, size_t size) {
  // SVG is text with no signature in the list and no entry in the extension table, so it would
  // otherwise come out as "text/html".
  if (endsWith(name, ".svg")) return "image/svg+xml";
  std::string sniffed = sniffContentType(data, size);
  if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
  return typeForExtension(name);
}

}  // namespace vellumry
