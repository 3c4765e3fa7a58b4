/*
 * Builds the menu bar as a GMenu model and ties its items to actions on the application ("app."
 * names) and on the window ("win." names). One MenuTarget, owned by the window, is the user data
 * of the three handlers, and each handler reads the action's name to choose what to do. An item,
 * its accelerator and its action entry meet through that name alone, so a rename has to be made in
 * the entry tables, the menu and the handler's comparisons together.
 */
#include "shell/app_menu.hpp"

#include <string>

namespace vellumry {
namespace {

// The window and view pointers are borrowed: no reference is taken here. The two strings are
// copies, so the about dialog does not depend on the caller's buffers still being there.
struct MenuTarget {
  GtkApplicationWindow* window;
  WebKitWebView* view;
  std::string productName;
  std::string version;
};

// Translates the action's name to a WebKit editing command and sends it to the view, so the page's
// own selection and undo history are what it works on. A name outside the list leaves the command
// null and does nothing.
void editing(GSimpleAction* action, GVariant*, gpointer data) {
  auto* target = static_cast<MenuTarget*>(data);
  const char* name = g_action_get_name(G_ACTION(action));
  const char* command = nullptr;
  if (!g_strcmp0(name, "undo"))
    command = WEBKIT_EDITING_COMMAND_UNDO;
  else if (!g_strcmp0(name, "redo"))
    command = WEBKIT_EDITING_COMMAND_REDO;
  else if (!g_strcmp0(name, "cut"))
    command = WEBKIT_EDITING_COMMAND_CUT;
  else if (!g_strcmp0(name, "copy"))
    command = WEBKIT_EDITING_COMMAND_COPY;
  else if (!g_strcmp0(name, "paste"))
    command = WEBKIT_EDITING_COMMAND_PASTE;
  else if (!g_strcmp0(name, "select-all"))
    command = WEBKIT_EDITING_COMMAND_SELECT_ALL;
  if (command) webkit_web_view_execute_editing_command(target->view, command);
}

void windowAction(GSimpleAction* action, GVariant*, gpointer data) {
  auto* target = static_cast<MenuTarget*>(data);
  GtkWindow* w = GTK_WINDOW(target->window);
  const char* name = g_action_get_name(G_ACTION(action));
  // A widget has no GdkWindow before it is realized. The window then counts as not full screen,
  // and "fullscreen" asks for full screen.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  bool full = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN);
  if (!g_strcmp0(name, "minimise"))
    gtk_window_iconify(w);
  else if (!g_strcmp0(name, "zoom"))
    gtk_window_is_maximized(w) ? gtk_window_unmaximize(w) : gtk_window_maximize(w);
  else if (!g_strcmp0(name, "fullscreen"))
    full ? gtk_window_unfullscreen(w) : gtk_window_fullscreen(w);
  else if (!g_strcmp0(name, "close"))
    gtk_window_close(w);
}

void appAction(GSimpleAction* action, GVariant*, gpointer data) {
  auto* target = static_cast<MenuTarget*>(data);
  const char* name = g_action_get_name(G_ACTION(action));
  if (!g_strcmp0(name, "quit")) {
    // Quitting closes the window in the same way as "win.close", so a delete-event handler can
    // still have its say, which g_application_quit would skip.
    gtk_window_close(GTK_WINDOW(target->window));
  } else if (!g_strcmp0(name, "about")) {
    gtk_show_about_dialog(GTK_WINDOW(target->window), "program-name", target->productName.c_str(),
                          "version", target->version.c_str(), nullptr);
  }
}

}  // namespace

void installDefaultMenu(GtkApplication* app, GtkApplicationWindow* window, WebKitWebView* view,
                        const char* productName, const char* version) {
  auto* target = new MenuTarget{window, view, productName, version};
  // The window's data owns the target: it is deleted when the window is finalized or when this key
  // is set again.
  g_object_set_data_full(G_OBJECT(window), "vellumry-menu-target", target,
                         [](gpointer d) { delete static_cast<MenuTarget*>(d); });

  // The null fields make the actions plain ones, without parameter or state. The full screen and
  // zoom handlers therefore read the present state from the window itself and toggle from that.
  const GActionEntry appEntries[] = {{"about", appAction, nullptr, nullptr, nullptr, {}},
                                     {"quit", appAction, nullptr, nullptr, nullptr, {}}};
  const GActionEntry winEntries[] = {{"undo", editing, nullptr, nullptr, nullptr, {}},
                                     {"redo", editing, nullptr, nullptr, nullptr, {}},
                                     {"cut", editing, nullptr, nullptr, nullptr, {}},
                                     {"copy", editing, nullptr, nullptr, nullptr, {}},
                                     {"paste", editing, nullptr, nullptr, nullptr, {}},
                                     {"select-all", editing, nullptr, nullptr, nullptr, {}},
                                     {"fullscreen", windowAction, nullptr, nullptr, nullptr, {}},
                                     {"minimise", windowAction, nullptr, nullptr, nullptr, {}},
                                     {"zoom", windowAction, nullptr, nullptr, nullptr, {}},
                                     {"close", windowAction, nullptr, nullptr, nullptr, {}}};
  // Entry names carry no prefix. The map they are added to supplies it: "quit" here is "app.quit"
  // in the menu, and "undo" on the window is "win.undo".
  g_action_map_add_action_entries(G_ACTION_MAP(app), appEntries, G_N_ELEMENTS(appEntries), target);
  g_action_map_add_action_entries(G_ACTION_MAP(window), winEntries, G_N_ELEMENTS(winEntries),
                                  target);

  // Editing keys stay with the page (it sees them first); the menu only offers the commands.
  const char* quitKeys[] = {"<Primary>q", nullptr};
  const char* fullKeys[] = {"F11", nullptr};
  gtk_application_set_accels_for_action(app, "app.quit", quitKeys);
  gtk_application_set_accels_for_action(app, "win.fullscreen", fullKeys);

  GMenu* bar = g_menu_new();
  // Returns a menu the caller owns; submenu takes over that reference and drops it.
  auto section = [](std::initializer_list<std::pair<const char*, const char*>> items) {
    GMenu* m = g_menu_new();
    for (const auto& [label, action] : items) g_menu_append(m, label, action);
    return m;
  };
  // Appending makes the parent model hold its own reference, so the local ones are released at
  // once. The null section label leaves the groups divided without a heading.
  auto submenu = [&](const char* label, std::initializer_list<GMenu*> sections) {
    GMenu* m = g_menu_new();
    for (GMenu* s : sections) {
      g_menu_append_section(m, nullptr, G_MENU_MODEL(s));
      g_object_unref(s);
    }
    g_menu_append_submenu(bar, label, G_MENU_MODEL(m));
    g_object_unref(m);
  };
  // Named strings keep the c_str() pointers valid until the menu has copied the labels. A product
  // name of "Notes" gives "About Notes" and "Quit Notes".
  std::string about = std::string("About ") + productName;
  std::string quit = std::string("Quit ") + productName;
  submenu(productName,
          {section({{about.c_str(), "app.about"}}), section({{quit.c_str(), "app.quit"}})});
  submenu("Edit", {section({{"Undo", "win.undo"}, {"Redo", "win.redo"}}),
                   section({{"Cut", "win.cut"},
                            {"Copy", "win.copy"},
                            {"Paste", "win.paste"},
                            {"Select All", "win.select-all"}})});
  submenu("View", {section({{"Enter Full Screen", "win.fullscreen"}})});
  submenu("Window", {section({{"Minimise", "win.minimise"}, {"Zoom", "win.zoom"}}),
                     section({{"Close Window", "win.close"}})});
  // The application takes its own reference to the model, so the local one can go.
  gtk_application_set_menubar(app, G_MENU_MODEL(bar));
  g_object_unref(bar);
}

}  // namespace vellumry
