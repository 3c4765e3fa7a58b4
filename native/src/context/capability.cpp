/*
 * Grants a command only when both the window label and the command name appear in the capability's
 * lists. Comparison is exact, without wildcards, so an empty list grants nothing.
 */
#include "context/capability.hpp"

#include <algorithm>

namespace vellumry {

bool Capability::allows(std::string_view window, std::string_view command) const {
  bool windowGranted = std::find(windows.begin(), windows.end(), window) != windows.end();
  return windowGranted && std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::string notAllowedMessage(std::string_view command, std::string_view window) {
  return "command " + std::string(command) + " not allowed on window \"" + std::string(window) +
         "\"";
}

}  // namespace vellumry
