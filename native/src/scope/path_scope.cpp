/*
 * Turns paths into canonical form and checks them against the granted folders first, then against
 * the picked files. The folders are resolved once, in the constructor, and stay unchanged
 * afterwards, so they are read without the lock; the picked set grows during the session and is
 * used only under it. Picked and requested paths go through the same canonicalTarget(), which is
 * what makes the set lookup match.
 */
#include "scope/path_scope.hpp"

#include <stdexcept>

namespace vellumry {
namespace fs = std::filesystem;

namespace {

// Compares whole components, so "/data/app" does not cover "/data/apple/x". The folder itself is
// not below itself and gives false.
bool isStrictlyBelow(const fs::path& folder, const fs::path& target) {
  auto f = folder.begin(), t = target.begin();
  for (; f != folder.end(); ++f, ++t)
    if (t == target.end() || *f != *t) return false;
  return t != target.end();
}

}  // namespace

std::optional<fs::path> canonicalTarget(const fs::path& path) {
  const std::string& text = path.native();
  if (text.empty() || !path.is_absolute() || text.find('\0') != std::string::npos)
    return std::nullopt;
  std::error_code ec;
  // symlink_status() looks at the link and not at its target, so a dangling link counts as
  // existing and fails in canonical() rather than passing for a new file.
  if (fs::exists(fs::symlink_status(path, ec))) {
    fs::path real = fs::canonical(path, ec);
    if (!ec) return real;
    return std::nullopt;  // a dangling link: where it points is not ours to create
  }
  fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  fs::path folder = fs::canonical(path.parent_path(), ec);
  if (ec || !fs::is_directory(folder, ec)) return std::nullopt;
  return folder / name;
}

PathScope::PathScope(const std::vector<fs::path>& folders, const fs::path& home) {
  std::error_code ec;
  fs::path realHome = home.empty() ? fs::path() : fs::weakly_canonical(home, ec);
  for (const auto& f : folders) {
    if (f.empty() || !f.is_absolute()) continue;
    fs::path real = fs::canonical(f, ec);
    if (ec || !fs::is_directory(real, ec)) continue;
    // Both sides are resolved by now, so a folder that reaches home or the root through a link is
    // dropped as well.
    if (real == real.root_path() || (!realHome.empty() && real == realHome)) continue;
    folders_.push_back(real);
  }
}

void PathScope::allowPicked(const fs::path& path) {
  auto target = canonicalTarget(path);
  if (!target) return;
  std::lock_guard<std::mutex> l(lock_);
  picked_.insert(*target);
}

std::optional<WriteTarget> PathScope::locateWritable(const fs::path& path) const {
  auto target = canonicalTarget(path);
  if (!target) return std::nullopt;
  // With the folder "/data/out", the target "/data/out/a/b.png" gives the way "a/b.png"; the first
  // folder that contains the target is used.
  for (const auto& f : folders_)
    if (isStrictlyBelow(f, *target)) return WriteTarget{f, target->lexically_relative(f)};
  std::lock_guard<std::mutex> l(lock_);
  if (picked_.count(*target)) return WriteTarget{target->parent_path(), target->filename()};
  return std::nullopt;
}

std::optional<fs::path> PathScope::resolveWritable(const fs::path& path) const {
  auto target = locateWritable(path);
  if (!target) return std::nullopt;
  return target->folder / target->below;
}

std::vector<fs::path> expandFolderScope(
    const std::vector<std::string>& patterns,
    const std::vector<std::pair<std::string, fs::path>>& variables) {
  std::vector<fs::path> out;
  for (const auto& p : patterns) {
    if (p.size() < 4 || p[0] != '$' || p.compare(p.size() - 3, 3, "/**") != 0)
      throw std::invalid_argument("bad path scope: " + p);
    std::string var = p.substr(1, p.size() - 4);
    bool known = false;
    for (const auto& [name, folder] : variables) {
      if (name != var) continue;
      known = true;
      // A known variable without a folder grants nothing, while an unknown name is a configuration
      // error and throws.
      if (!folder.empty()) out.push_back(folder);
    }
    if (!known) throw std::invalid_argument("unknown folder in path scope: " + p);
  }
  return out;
}

std::string pathNotAllowedMessage(const fs::path& path) {
  return "forbidden path: " + path.string() + " is outside the allowed folders";
}

}  // namespace vellumry
