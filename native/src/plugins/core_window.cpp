/*
 * Answers the page's questions about the one window, its monitors and the pointer. Most commands
 * are small functions from a GtkWindow to JSON, wrapped by a shared check that the label fits and
 * the window exists. The handle is read at call time, so the plug-in can be built before the
 * window is. GTK counts in logical units, so sizes and positions are multiplied by a scale factor
 * on the way out and divided by it on the way in.
 */
#include "plugins/desktop.hpp"

namespace vellumry {
namespace {

using nlohmann::json;

json size(int w, int h) {
  return {{"width", w}, {"height", h}};
}
json point(int x, int y) {
  return {{"x", x}, {"y", y}};
}

// A null monitor becomes a JSON null, so callers can pass on a lookup that found nothing. The
// monitor's own scale is used, not the window's: 1920 by 1080 at scale 2 is reported as 3840 by
// 2160.
json monitorJson(GdkMonitor* m) {
  if (!m) return nullptr;
  GdkRectangle geo, work;
  gdk_monitor_get_geometry(m, &geo);
  // The work area leaves out space taken by panels and docks, so it can be smaller than the
  // geometry.
  gdk_monitor_get_workarea(m, &work);
  int scale = gdk_monitor_get_scale_factor(m);
  const char* model = gdk_monitor_get_model(m);
  return {{"name", model ? json(model) : json(nullptr)},
          {"size", size(geo.width * scale, geo.height * scale)},
          {"position", point(geo.x * scale, geo.y * scale)},
          {"workArea",
           {{"position", point(work.x * scale, work.y * scale)},
            {"size", size(work.width * scale, work.height * scale)}}},
          {"scaleFactor", scale}};
}

// The GDK window exists only once the widget is realized. Before that no flag is set, so the
// minimized, fullscreen and always-on-top queries answer false instead of failing.
GdkWindowState stateOf(GtkWindow* w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

GdkDisplay* displayOf(GtkWindow* w) {
  return gtk_widget_get_display(GTK_WIDGET(w));
}

}  // namespace

Plugin makeWindowPlugin(std::shared_ptr<WindowHandle> handle) {
  Plugin p{"window", {}};
  // Each query answers about the one window; a label naming another window is refused.
  auto query = [handle](std::function<json(GtkWindow*)> answer) {
    // The label is tested before the window, so a wrong label is reported even while no window
    // exists. A label that is missing or not text is taken to mean this window.
    return [handle, answer](const Invocation& call, ResponderPtr reply) {
      if (call.args.contains("label") && call.args["label"].is_string() &&
          call.args["label"].get<std::string>() != handle->label)
        throw ArgumentError("window not found: " + call.args["label"].get<std::string>());
      if (!handle->window) throw std::runtime_error("the window does not exist yet");
      reply->resolve(answer(handle->window));
    };
  };
  // Asked anew for each answer, because the factor can change when the window moves to another
  // monitor.
  auto scale = [](GtkWindow* w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w)); };
  auto add = [&](const char* name, std::function<json(GtkWindow*)> answer) {
    p.commands.emplace_back(name, query(answer));
  };
  // These names stay registered, so a call gets a reason that repeats the command's name. They
  // bypass query and refuse whatever the label or the window's state.
  auto mobileOnly = [&](const char* name) {
    p.commands.emplace_back(name, [](const Invocation& call, ResponderPtr) {
      throw std::runtime_error(call.command + " exists only on mobile systems");
    });
  };

  add("get_all_windows", [handle](GtkWindow*) { return json::array({handle->label}); });
  // GTK gives null for a window without a title; the page gets an empty text.
  add("title",
      [](GtkWindow* w) { return json(gtk_window_get_title(w) ? gtk_window_get_title(w) : ""); });
  add("inner_size", [scale](GtkWindow* w) {
    // The allocation is in logical units: 800 by 600 at scale 2 answers 1600 by 1200.
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(w), &a);
    return size(a.width * scale(w), a.height * scale(w));
  });
  add("outer_size", [scale](GtkWindow* w) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    // Frame extents include the window manager's frame where GDK can learn it. The zeros are the
    // answer while the window is not yet realized.
    GdkRectangle r{0, 0, 0, 0};
    if (gdk) gdk_window_get_frame_extents(gdk, &r);
    return size(r.width * scale(w), r.height * scale(w));
  });
  add("inner_position", [scale](GtkWindow* w) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    // The origin is the corner of the window's own area in root coordinates, without the window
    // manager's frame; outer_position takes the corner of the frame instead.
    int x = 0, y = 0;
    if (gdk) gdk_window_get_origin(gdk, &x, &y);
    return point(x * scale(w), y * scale(w));
  });
  add("outer_position", [scale](GtkWindow* w) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    GdkRectangle r{0, 0, 0, 0};
    if (gdk) gdk_window_get_frame_extents(gdk, &r);
    return point(r.x * scale(w), r.y * scale(w));
  });
  add("scale_factor", [scale](GtkWindow* w) { return json(scale(w)); });
  add("is_resizable", [](GtkWindow* w) { return json(bool(gtk_window_get_resizable(w))); });
  add("is_decorated", [](GtkWindow* w) { return json(bool(gtk_window_get_decorated(w))); });
  add("is_closable", [](GtkWindow* w) { return json(bool(gtk_window_get_deletable(w))); });
  // Answers from the resizable setting, the same test internal_toggle_maximize makes before it
  // acts.
  add("is_maximizable", [](GtkWindow* w) { return json(bool(gtk_window_get_resizable(w))); });
  add("is_minimizable", [](GtkWindow*) { return json(true); });
  add("is_enabled",
      [](GtkWindow* w) { return json(bool(gtk_widget_is_sensitive(GTK_WIDGET(w)))); });
  add("is_visible", [](GtkWindow* w) { return json(bool(gtk_widget_get_visible(GTK_WIDGET(w)))); });
  add("is_focused", [](GtkWindow* w) { return json(bool(gtk_window_is_active(w))); });
  add("is_maximized", [](GtkWindow* w) { return json(bool(gtk_window_is_maximized(w))); });
  add("is_minimized",
      [](GtkWindow* w) { return json(bool(stateOf(w) & GDK_WINDOW_STATE_ICONIFIED)); });
  add("is_fullscreen",
      [](GtkWindow* w) { return json(bool(stateOf(w) & GDK_WINDOW_STATE_FULLSCREEN)); });
  add("is_always_on_top",
      [](GtkWindow* w) { return json(bool(stateOf(w) & GDK_WINDOW_STATE_ABOVE)); });
  add("theme", [](GtkWindow* w) {
    GtkSettings* s = gtk_widget_get_settings(GTK_WIDGET(w));
    gboolean dark = FALSE;
    gchar* name = nullptr;
    // g_object_get hands over a copy of the theme name, which must be freed below; g_free accepts
    // null. The closing nullptr ends the argument list and must stay last.
    g_object_get(s, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &name, nullptr);
    // Either sign is enough: the preference flag, or a theme name with the exact ending, such as
    // "Adwaita-dark".
    bool isDark = dark || (name && g_str_has_suffix(name, "-dark"));
    g_free(name);
    return json(isDark ? "dark" : "light");
  });
  add("current_monitor", [](GtkWindow* w) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    return monitorJson(gdk ? gdk_display_get_monitor_at_window(displayOf(w), gdk) : nullptr);
  });
  add("primary_monitor", [](GtkWindow* w) {
    // A display may name no primary monitor, so the first one listed stands in; if there is none
    // either, the answer is null.
    GdkMonitor* m = gdk_display_get_primary_monitor(displayOf(w));
    return monitorJson(m ? m : gdk_display_get_monitor(displayOf(w), 0));
  });
  add("available_monitors", [](GtkWindow* w) {
    json out = json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(displayOf(w)); ++i)
      out.push_back(monitorJson(gdk_display_get_monitor(displayOf(w), i)));
    return out;
  });
  add("cursor_position", [scale](GtkWindow* w) {
    GdkSeat* seat = gdk_display_get_default_seat(displayOf(w));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    // Without a seat or a pointer the answer is the point 0, 0, which cannot be told apart from a
    // real position there.
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    return point(x * scale(w), y * scale(w));
  });
  p.commands.emplace_back("monitor_from_point", [handle](const Invocation& call,
                                                         ResponderPtr reply) {
    if (!handle->window) throw std::runtime_error("the window does not exist yet");
    if (!call.args.contains("x") || !call.args["x"].is_number() || !call.args.contains("y") ||
        !call.args["y"].is_number())
      throw ArgumentError("monitor_from_point needs the numbers x and y");
    // The reverse of the other conversions: scaled pixels come in and GDK wants logical units. The
    // fraction is cut off first, then the division drops the remainder, so 2101.7 at scale 2
    // becomes 2101 and then 1050.
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(handle->window));
    int x = static_cast<int>(call.args["x"].get<double>()) / s;
    int y = static_cast<int>(call.args["y"].get<double>()) / s;
    // For a point outside all monitors GDK picks a nearby one, so this need not mean the point is
    // on the screen.
    reply->resolve(monitorJson(gdk_display_get_monitor_at_point(displayOf(handle->window), x, y)));
  });
  // This entry changes the window instead of only reading it. A window that cannot be resized is
  // left alone, and the reply is null either way. The window manager carries out the request, so
  // is_maximized may still give the old state right afterwards.
  p.commands.emplace_back("internal_toggle_maximize", query([](GtkWindow* w) {
                            if (gtk_window_get_resizable(w))
                              gtk_window_is_maximized(w) ? gtk_window_unmaximize(w)
                                                         : gtk_window_maximize(w);
                            return json(nullptr);
                          }));
  mobileOnly("activity_name");
  mobileOnly("scene_identifier");
  return p;
}

}  // namespace vellumry
