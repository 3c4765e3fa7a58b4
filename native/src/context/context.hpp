// The application context the host runs with: identity, window, policy, capability, assets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/table.hpp"
#include "context/capability.hpp"

namespace vellumry {

struct Identity {
  std::string productName;
  std::string version;
  std::string identifier;
};

struct WindowRecord {
  std::string label;
  std::string title;
  std::string url;  // a path in the asset table
  int width = 0;
  int height = 0;
  int minWidth = 0;
  int minHeight = 0;
};

struct SecuritySettings {
  std::string policy;
  std::vector<std::string> frozenDirectives;  // directives the host never modifies
};

struct Context {
  Identity identity;
  WindowRecord window;
  SecuritySettings security;
  Capability capability;
  std::vector<uint8_t> windowIcon;  // 32 x 32 RGBA
  int windowIconSize = 0;
  const AssetTable* assets = nullptr;
};

// Built from the host's configuration and the web build at build time.
Context makeGeneratedContext();

}  // namespace vellumry
