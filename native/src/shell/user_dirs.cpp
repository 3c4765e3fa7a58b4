/*
 * Looks up the desktop's special folders through GLib and pairs each with the fixed name the scope
 * uses for it, in a fixed order.
 */
#include "shell/user_dirs.hpp"

#include <glib.h>

namespace vellumry {

std::vector<std::pair<std::string, std::filesystem::path>> userFolders() {
  const std::pair<const char*, GUserDirectory> dirs[] = {{"DOWNLOAD", G_USER_DIRECTORY_DOWNLOAD},
                                                         {"DOCUMENT", G_USER_DIRECTORY_DOCUMENTS},
                                                         {"DESKTOP", G_USER_DIRECTORY_DESKTOP},
                                                         {"PICTURE", G_USER_DIRECTORY_PICTURES},
                                                         {"VIDEO", G_USER_DIRECTORY_VIDEOS}};
  std::vector<std::pair<std::string, std::filesystem::path>> out;
  for (const auto& [name, dir] : dirs) {
    const char* path = g_get_user_special_dir(dir);
    // A null from GLib cannot be made into a path, so it becomes an empty one; the entry stays,
    // and the list has five pairs on each system.
    out.emplace_back(name, path ? std::filesystem::path(path) : std::filesystem::path());
  }
  return out;
}

std::filesystem::path homeFolder() {
  return g_get_home_dir();
}

}  // namespace vellumry
