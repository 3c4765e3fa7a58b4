// The window's navigation policy: the main frame stays on the app's pages, web addresses it may
// not show go to the system's browser after a click of the author's, and the webview saves no
// download of its own.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "scope/gesture_gate.hpp"
#include "scope/navigation.hpp"
#include "scope/url_scope.hpp"

namespace vellumry {

struct NavigationSetup {
  std::string appPage;  // loaded again should the main frame ever show another document
  NavigationRules rules;
  OpenerScope opener;
  GtkWindow* window = nullptr;
  std::shared_ptr<GestureGate> clicks = std::make_shared<GestureGate>();
  bool traceCommits = false;        // prints "vellumry: committed URI" for each main-frame document
  std::function<void()> onNewPage;  // each new document of the main frame

  // Set by the guard: navigations deferred to the top-frame filter, and whether a refusal and a
  // refused download were logged on this page.
  struct Deferred {
    std::string uri, method;
    bool userStarted = false;
  };
  std::deque<Deferred> deferred;
  bool refusalLogged = false;
  bool downloadLogged = false;
};

// Guards the view's navigations; the setup lives as long as the view and is returned.
NavigationSetup* guardNavigation(WebKitWebView* view, NavigationSetup setup);

// Files reach the disk only through the bridged save (the save panel and the file plug-in); the
// page is told of each download it started that was refused, so it can tell the author.
void refuseDownloads(WebKitWebContext* context);

// The event the page receives on its window for a refused download, with {url, message}.
inline constexpr const char* kDownloadRefusedEvent = "vellumry:download-refused";

}  // namespace vellumry
