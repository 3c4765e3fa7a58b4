/*
 * Looks up handlers by "plugin:command" name and reads typed arguments for them. The argument
 * readers throw ArgumentError, which a handler can let escape for the dispatcher to turn into a
 * rejection.
 */
#include "ipc/command.hpp"

namespace vellumry {

void CommandTable::add(Plugin plugin) {
  plugins_.push_back(std::move(plugin));
}

// Splits at the first colon, so "a:b:c" means plug-in "a" and command "b:c". The pointer refers
// into plugins_, and a later add() may invalidate it.
const Handler* CommandTable::find(const std::string& command) const {
  size_t colon = command.find(':');
  if (colon == std::string::npos) return nullptr;
  std::string plugin = command.substr(0, colon), name = command.substr(colon + 1);
  for (const auto& p : plugins_) {
    if (p.name != plugin) continue;
    for (const auto& [n, h] : p.commands)
      if (n == name) return &h;
  }
  return nullptr;
}

void CommandTable::newPage() const {
  for (const auto& p : plugins_)
    if (p.onNewPage) p.onNewPage();
}

std::vector<std::string> CommandTable::pluginNames() const {
  std::vector<std::string> out;
  for (const auto& p : plugins_) out.push_back(p.name);
  return out;
}

std::string stringArg(const nlohmann::json& args, const char* key) {
  // The order matters: indexing a const json object with a missing key is undefined, so contains
  // comes first.
  if (!args.is_object() || !args.contains(key) || !args[key].is_string())
    throw ArgumentError(std::string("missing text argument \"") + key + "\"");
  return args[key].get<std::string>();
}

uint64_t idArg(const nlohmann::json& args, const char* key) {
  // A signed integer is accepted when not negative. Without this test -1 would convert to
  // 18446744073709551615. Floats such as 5.0 are refused.
  if (!args.is_object() || !args.contains(key) || !args[key].is_number_integer() ||
      (!args[key].is_number_unsigned() && args[key].get<int64_t>() < 0))
    throw ArgumentError(std::string("missing id argument \"") + key + "\"");
  return args[key].get<uint64_t>();
}

}  // namespace vellumry
