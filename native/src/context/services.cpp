/*
 * Reads the service hosts from JSON and sorts them into connection and frame lists by fixed key
 * tables. Each recognised value is checked as a host name when met, and a final pass demands every
 * key in both tables. Callers therefore get a complete, validated set or an exception.
 */
#include "context/services.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vellumry {
namespace {

constexpr std::array<const char*, 11> kConnectKeys = {
    "webApp",    "anthropic", "openai",  "google",   "groq", "crossref",
    "githubWeb", "githubApi", "workers", "r2Public", "r2S3"};
constexpr std::array<const char*, 2> kFrameKeys = {"youtubePlayer", "vimeoPlayer"};

template <size_t N>
bool contains(const std::array<const char*, N>& keys, const std::string& key) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// Follows the DNS limits: 1 to 63 characters, with no hyphen at either end.
bool isLabel(const std::string& label) {
  if (label.empty() || label.size() > 63) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  return std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

bool isValidServiceHost(const std::string& host) {
  // Only a leading "*." is stripped. A star elsewhere fails the label check, since it is not an
  // allowed character.
  std::string rest = host.rfind("*.", 0) == 0 ? host.substr(2) : host;
  if (rest.empty() || rest.size() > 253) return false;
  size_t labels = 0;
  size_t start = 0;
  while (true) {
    size_t dot = rest.find('.', start);
    std::string label =
        rest.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Empty labels fail here, which rules out "a..b" and a trailing dot. Schemes, ports and paths
    // fail on their punctuation.
    if (!isLabel(label)) return false;
    ++labels;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // The wildcard does not count as a label: "*.r2.dev" has two and passes, while "*.dev" has one
  // and fails.
  return labels >= 2;
}

Services parseServices(const std::string& jsonText) {
  // The ordered variant keeps the file's key order, which carries through to the policy and the
  // scope; plain json would sort the keys.
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("services: not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw std::runtime_error("services: the file must hold one object");
  Services out;
  for (const auto& [key, value] : doc.items()) {
    bool connect = contains(kConnectKeys, key);
    bool frame = contains(kFrameKeys, key);
    // Unknown keys are skipped before their value is examined, so they may hold any JSON type.
    if (!connect && !frame) continue;
    if (!value.is_string() || !isValidServiceHost(value.get<std::string>()))
      throw std::runtime_error("services: \"" + key +
                               "\" must be a host name such as api.example.com");
    (connect ? out.connect : out.frames).push_back({key, value.get<std::string>()});
  }
  auto requireAll = [](const auto& keys, const std::vector<ServiceHost>& got) {
    for (const char* k : keys) {
      bool found =
          std::any_of(got.begin(), got.end(), [&](const ServiceHost& s) { return s.key == k; });
      if (!found) throw std::runtime_error(std::string("services: missing \"") + k + "\"");
    }
  };
  // Connection keys are checked first, and the first one missing in table order is the one
  // reported.
  requireAll(kConnectKeys, out.connect);
  requireAll(kFrameKeys, out.frames);
  return out;
}

}  // namespace vellumry
