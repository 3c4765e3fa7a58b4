// The host's custom URL scheme: GET serves the asset table, POST carries byte-channel IPC.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "assets/table.hpp"

namespace vellumry {

inline constexpr const char* kScheme = "vellumry";
inline constexpr const char* kSchemeHost = "localhost";
inline constexpr const char* kAppOrigin = "vellumry://localhost";

struct SchemeServer {
  const AssetTable* assets = nullptr;
  std::string pagePolicy;   // on the app's HTML pages
  std::string otherPolicy;  // on every answer that is neither a page nor a script
  std::function<void(WebKitURISchemeRequest*)> onPost;
};

// Registers the scheme on the context as a secure, CORS-enabled origin.
void registerAppScheme(WebKitWebContext* context, std::shared_ptr<SchemeServer> server);

// Ends a scheme request as a failed load.
void failSchemeRequest(WebKitURISchemeRequest* request, const std::string& message);

// Finishes a scheme request with a complete answer.
void finishSchemeRequest(WebKitURISchemeRequest* request, int status, const std::string& type,
                         const void* data, size_t size, const std::string& policy = "");

}  // namespace vellumry
