// A compiled-in table of Brotli-compressed files, looked up by absolute path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellumry {

struct AssetEntry {
  std::string_view name;  // "/app/index.html"
  const uint8_t* data;    // one Brotli stream
  size_t size;
  size_t rawSize;
};

struct AssetTable {
  std::optional<AssetEntry> (*find)(std::string_view name);
  size_t count;
};

}  // namespace vellumry
