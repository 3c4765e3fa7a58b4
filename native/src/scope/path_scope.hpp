// File-system write scope: everything below a set of folders, plus single paths the user picked
// in the save panel. Paths are canonicalised, so ".." and symbolic links cannot leave a folder.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vellumry {

// Where a write goes: a folder of the scope, or a picked file's folder, and the way below it.
struct WriteTarget {
  std::filesystem::path folder;
  std::filesystem::path below;
};

class PathScope {
 public:
  // Folders that do not exist, or that are the home folder or the root, grant nothing.
  PathScope(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& home);

  // A path picked in the save panel becomes writable for the rest of the session.
  void allowPicked(const std::filesystem::path& path);

  // The canonical file to write when the path is allowed, else nullopt.
  std::optional<std::filesystem::path> resolveWritable(const std::filesystem::path& path) const;
  // The same, as the folder to open from and the way below it.
  std::optional<WriteTarget> locateWritable(const std::filesystem::path& path) const;

  std::vector<std::filesystem::path> folders() const { return folders_; }

 private:
  std::vector<std::filesystem::path> folders_;
  mutable std::mutex lock_;
  std::set<std::filesystem::path> picked_;
};

// The canonical form of a file that may not exist yet: its folder resolved, its name kept; an
// existing file is fully resolved. nullopt for relative paths, missing folders, "." and "..".
std::optional<std::filesystem::path> canonicalTarget(const std::filesystem::path& path);

// Expands "$DOWNLOAD/**" style entries with the given folder for each variable.
std::vector<std::filesystem::path> expandFolderScope(
    const std::vector<std::string>& patterns,
    const std::vector<std::pair<std::string, std::filesystem::path>>& variables);

std::string pathNotAllowedMessage(const std::filesystem::path& path);

}  // namespace vellumry
