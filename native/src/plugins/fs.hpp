// File-system plug-in: write a file, or open one for writing and write to it, within the scope.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "ipc/command.hpp"
#include "scope/path_scope.hpp"

namespace vellumry {

struct WriteOptions {
  bool append = false;
  bool truncate = true;
  bool create = true;
  bool createNew = false;
  unsigned mode = 0644;  // for a new file; never more than 0644
};

WriteOptions writeOptionsFrom(const nlohmann::json& options);

// Writes exactly `bytes`; throws std::runtime_error (outside the scope, or the system's error).
void writeFileWithin(const PathScope& scope, const std::filesystem::path& path,
                     const std::vector<uint8_t>& bytes, const WriteOptions& options);

// Opens for writing within the scope; returns the descriptor.
int openForWriting(const PathScope& scope, const std::filesystem::path& path,
                   const WriteOptions& options);

Plugin makeFsPlugin(std::shared_ptr<PathScope> scope);

}  // namespace vellumry
