// Outside service hosts shared with the web build.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vellumry {

struct ServiceHost {
  std::string key;
  std::string host;  // "api.github.com" or "*.r2.dev"
};

struct Services {
  std::vector<ServiceHost> connect;  // connection sources and HTTP scope, in file order
  std::vector<ServiceHost> frames;   // video players
};

// Reads the services file text; throws std::runtime_error naming the bad or missing key.
Services parseServices(const std::string& jsonText);

// True for "host.name" or "*.host.name": lower-case letters, digits, hyphens, at least two labels.
bool isValidServiceHost(const std::string& host);

}  // namespace vellumry
