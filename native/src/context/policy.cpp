/*
 * Builds the policy texts and the HTTP scope from one list of service hosts, so what a page may
 * connect to and what the scope admits stay in step. Hosts are inserted unescaped and must already
 * have passed isValidServiceHost, since a semicolon in one would start a new directive.
 */
#include "context/policy.hpp"

#include <utility>

namespace vellumry {
namespace {

// Each origin brings its own leading space, so an empty list adds nothing and leaves 'self' alone.
std::string origins(const std::vector<ServiceHost>& hosts) {
  std::string out;
  for (const auto& h : hosts) out += " https://" + h.host;
  return out;
}

}  // namespace

std::string buildPolicy(const Services& services) {
  const std::vector<std::pair<const char*, std::string>> directives = {
      {"default-src", " 'self'"},
      {"script-src", " 'self' 'unsafe-inline' 'wasm-unsafe-eval'"},
      {"style-src", " 'self' 'unsafe-inline'"},
      {"img-src", " 'self' data: blob: https:"},
      {"media-src", " 'self' blob: https:"},
      {"connect-src", " 'self'" + origins(services.connect)},
      {"font-src", " 'self'"},
      {"frame-src", " 'self'" + origins(services.frames)},
      {"object-src", " 'none'"},
      {"base-uri", " 'self'"},
      {"form-action", " 'self'"},
  };
  std::string policy;
  for (const auto& [name, sources] : directives) {
    if (!policy.empty()) policy += "; ";
    // The source lists begin with a space, which separates them from the directive name.
    policy += name + sources;
  }
  return policy;
}

std::string inertPolicy() {
  // A bare sandbox grants no exceptions, so the document also gets an opaque origin.
  return "default-src 'none'; script-src 'none'; style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data:; media-src 'self'; font-src 'self'; object-src 'none'; "
         "base-uri 'none'; form-action 'none'; sandbox";
}

std::vector<std::string> httpScopePatterns(const Services& services) {
  std::vector<std::string> out;
  for (const auto& h : services.connect) out.push_back("https://" + h.host + "/*");
  return out;
}

}  // namespace vellumry
