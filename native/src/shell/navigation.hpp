// The window's navigation policy: the main frame stays on the app, addresses it may not show go
// to the system's browser, and the webview saves no download of its own.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "scope/navigation.hpp"
#include "scope/url_scope.hpp"

namespace vellumry {

struct NavigationSetup {
  std::string appPage;  // loaded again should the main frame ever show another document
  NavigationRules rules;
  OpenerScope opener;
  GtkWindow* window = nullptr;
  bool traceCommits = false;        // prints "vellumry: committed URI" for each main-frame document
  std::function<void()> onNewPage;  // each new document of the main frame
};

void guardNavigation(WebKitWebView* view, NavigationSetup setup);

// Files reach the disk only through the bridged save (the save panel and the file plug-in).
void refuseDownloads(WebKitWebContext* context);

}  // namespace vellumry
