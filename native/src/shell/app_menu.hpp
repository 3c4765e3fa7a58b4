// The shell's default application menu: application, editing, view and window items.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vellumry {

// Installs the menu bar model and its actions on the application and the window.
void installDefaultMenu(GtkApplication* app, GtkApplicationWindow* window, WebKitWebView* view,
                        const char* productName, const char* version);

}  // namespace vellumry
