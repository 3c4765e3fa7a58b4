// The one capability granted to the window: commands and the scopes that bound them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumry {

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;      // window labels the grant applies to
  std::vector<std::string> commands;     // "plugin:command"
  std::vector<std::string> httpScope;    // "https://host/*", "https://*.domain/*"
  std::vector<std::string> fsScope;      // "$DOWNLOAD/**", ...
  std::vector<std::string> openerScope;  // "mailto:*", "https://*", ...

  bool allows(std::string_view window, std::string_view command) const;
};

// The refusal a page sees for a command outside the grant.
std::string notAllowedMessage(std::string_view command, std::string_view window);

}  // namespace vellumry
