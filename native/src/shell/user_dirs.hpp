// The user's folders that the file-system scope names.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vellumry {

// ("DOWNLOAD", folder), ("DOCUMENT", ...), ("DESKTOP", ...), ("PICTURE", ...), ("VIDEO", ...);
// a folder the system does not name is empty.
std::vector<std::pair<std::string, std::filesystem::path>> userFolders();

std::filesystem::path homeFolder();

}  // namespace vellumry
