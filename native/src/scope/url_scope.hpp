// URL scopes: "https://host/*", "https://*.domain/*" and "https://host:port/*" patterns for the
// HTTP client, and scheme globs ("mailto:*", "https://*") for the opener.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumry {

struct UrlPattern {
  std::string scheme;  // "https"
  std::string host;    // "api.github.com" or, with anySubdomain, the domain under the "*."
  bool anySubdomain = false;
  int port = 0;  // 0: the scheme's default
};

// Throws std::invalid_argument for anything but the forms above.
UrlPattern parseUrlPattern(std::string_view pattern);

struct ParsedUrl {
  std::string normalized;  // the form handed to the HTTP client
  std::string scheme;
  std::string host;  // lower case
  int port = 0;      // explicit or default
  bool hasUserInfo = false;
};

// Parses with the same parser the HTTP client connects with; nullopt when it is no http(s) URL.
std::optional<ParsedUrl> parseHttpUrl(std::string_view url);

bool matchesPattern(const UrlPattern& pattern, const ParsedUrl& url);

class UrlScope {
 public:
  explicit UrlScope(const std::vector<std::string>& patterns);
  // The normalized URL when some pattern allows it.
  std::optional<std::string> allow(std::string_view url) const;
  void add(std::string_view pattern) { patterns_.push_back(parseUrlPattern(pattern)); }

 private:
  std::vector<UrlPattern> patterns_;
};

// "mailto:*", "tel:*", "http://*", "https://*": the scheme, case-insensitive, then anything.
class OpenerScope {
 public:
  explicit OpenerScope(const std::vector<std::string>& patterns);
  bool allows(std::string_view url) const;
  // The address to hand to the system: within the scope, a web address without a user name or
  // password and not of this computer or its local network, a mail address with only its subject,
  // body, to, cc and bcc fields, a telephone address with only its number. Throws
  // std::runtime_error saying why an address is refused.
  std::string prepare(std::string_view url) const;

 private:
  std::vector<std::string> prefixes_;  // "mailto:", "http://"
};

std::string notInScopeMessage(std::string_view url);

// A host (as the URL parser gives it) of this computer or of the local network: loopback, private,
// link-local and other non-public addresses, names of one label and the local domains.
bool isLocalNetworkHost(std::string_view host);

}  // namespace vellumry
