// Content-security policy of every page the host serves, and the HTTP scope built from the same
// hosts.
#pragma once

#include <string>
#include <vector>

#include "context/services.hpp"

namespace vellumry {

// The policy of the app's own pages.
std::string buildPolicy(const Services& services);

// The policy of every other answer the webview might show as a document (SVG, XML, text): nothing
// in it runs, submits or reaches the app's origin.
std::string inertPolicy();

// "https://" + host + "/*" for each connection host, in order.
std::vector<std::string> httpScopePatterns(const Services& services);

}  // namespace vellumry
