// Request path -> table entry, following the fallbacks a static web host uses.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/table.hpp"

namespace vellumry {

// What an answer may become in the webview, which decides the policy it carries.
enum class AnswerKind {
  Page,    // one of the app's HTML pages: the app's policy, and the bridge when it is the window's
  Script,  // a script or module, also run as a worker: no policy of its own
  Other,   // anything else (SVG, XML, text, data): the inert policy, should it be shown
};

// A page is an entry named "*.html" that is served as HTML; a script is served as JavaScript.
AnswerKind answerKindOf(std::string_view name, std::string_view contentType);

struct ServedAsset {
  std::string name;  // the entry found, "/app/index.html"
  std::vector<uint8_t> bytes;
  std::string contentType;
  AnswerKind kind = AnswerKind::Other;
};

struct AssetNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Percent-decodes, turning invalid UTF-8 into U+FFFD (one per maximal invalid subsequence).
std::string percentDecode(std::string_view path);

// Replaces invalid UTF-8 sequences with U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// The name the path resolves to, or throws AssetNotFound("asset not found: " + path).
AssetEntry resolveAsset(const AssetTable& table, std::string_view requestPath);

// The path of a URL or path text, without query or fragment.
std::string_view pathOf(std::string_view urlPath);

// True when the request path resolves to one of the app's HTML pages by its name; the type is
// known only once the entry is served.
bool namesAPage(const AssetTable& table, std::string_view requestPath);

// Resolves, decompresses and types the entry.
ServedAsset serveAsset(const AssetTable& table, std::string_view requestPath);

// Decompresses one entry; throws std::runtime_error on a damaged stream.
std::vector<uint8_t> decompressEntry(const AssetEntry& entry);

}  // namespace vellumry
