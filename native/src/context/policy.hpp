// Content-security policy of every page the host serves, and the HTTP scope built from the same
// hosts.
#pragma once

#include <string>
#include <vector>

#include "context/services.hpp"

namespace vellumry {

std::string buildPolicy(const Services& services);

// "https://" + host + "/*" for each connection host, in order.
std::vector<std::string> httpScopePatterns(const Services& services);

}  // namespace vellumry
