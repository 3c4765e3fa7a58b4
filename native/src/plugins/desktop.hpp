// Plug-ins that need the desktop: opener, dialog, clipboard, and the shell's built-in
// application, event and window commands.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "context/context.hpp"
#include "ipc/command.hpp"
#include "scope/gesture_gate.hpp"
#include "scope/path_scope.hpp"
#include "scope/url_scope.hpp"

namespace vellumry {

// The window the plug-ins act on; filled in once the window exists. The author's clicks in its
// main frame let through what leaves the window: a navigation, an address for the system's
// browser or mail program, a save panel; each click one of them.
struct WindowHandle {
  std::string label;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  std::shared_ptr<GestureGate> clicks = std::make_shared<GestureGate>();
};

Plugin makeOpenerPlugin(OpenerScope scope, std::shared_ptr<WindowHandle> window);
// Hands the address to the system's handler; `done` gets "" or the failure.
void openWithSystem(const std::string& url, GtkWindow* window,
                    std::function<void(std::string)> done);
Plugin makeDialogPlugin(std::shared_ptr<PathScope> scope, std::shared_ptr<WindowHandle> window);
Plugin makeClipboardPlugin();
Plugin makeAppPlugin(Identity identity);
Plugin makeEventPlugin(std::shared_ptr<WindowHandle> window);
Plugin makeWindowPlugin(std::shared_ptr<WindowHandle> window);

// An event name: letters, digits, "-", "/", ":" and "_".
bool isValidEventName(const std::string& name);

}  // namespace vellumry
