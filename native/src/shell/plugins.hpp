// The plug-ins the shell registers, in order: opener, HTTP, dialog, file system, clipboard, then
// the shell's own application, event and window commands.
#pragma once

#include <memory>
#include <string>

#include "context/context.hpp"
#include "ipc/command.hpp"
#include "plugins/desktop.hpp"
#include "plugins/http_client.hpp"

namespace vellumry {

struct Plugins {
  CommandTable table;
  std::shared_ptr<HttpClient> http;  // kept so in-flight requests end with the shell
};

// `caFile` replaces the system's root certificates (test builds only; empty in the product).
Plugins registerPlugins(const Context& context, std::shared_ptr<WindowHandle> window,
                        const std::string& caFile);

}  // namespace vellumry
