// The one window: its size limits and icon, and the webview with its settings and permissions.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <vector>

#include "context/context.hpp"

namespace vellumry {

struct WindowParts {
  GtkApplicationWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

struct WindowSpec {
  const WindowRecord* record = nullptr;
  const std::vector<uint8_t>* icon = nullptr;  // RGBA
  int iconSize = 0;
  WebKitWebContext* webContext = nullptr;
  WebKitUserContentManager* content = nullptr;
  bool consoleToStdout = false;
  bool mockCaptureDevices = false;
};

// Creates the window (not yet shown) with its webview.
WindowParts createMainWindow(GtkApplication* app, const WindowSpec& setup);

// True while the view shows a page of the app's own origin.
bool viewShowsAppOrigin(WebKitWebView* view);

}  // namespace vellumry
