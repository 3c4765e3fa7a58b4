/*
 * Creates the window with its web view and decides what the page inside may use. The caller
 * supplies the web context and the content manager, gets both widgets back, and shows the window
 * itself. Permission requests are judged by the address the view shows at that moment, through the
 * same origin test that other code can call.
 */
#include "shell/window.hpp"

#include <cstring>
#include <string>

#include "shell/scheme.hpp"

namespace vellumry {
namespace {

// The page may open the microphone (on-device dictation) and list devices; nothing else.
gboolean onPermission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  bool fromApp = viewShowsAppOrigin(view);
  bool allow = false;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // The request must be for audio alone: one that asks for microphone and camera together is
    // refused as a whole.
    allow = fromApp && webkit_user_media_permission_is_for_audio_device(media) &&
            !webkit_user_media_permission_is_for_video_device(media) &&
            !webkit_user_media_permission_is_for_display_device(media);
  } else if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    allow = fromApp;
  }
  allow ? webkit_permission_request_allow(request) : webkit_permission_request_deny(request);
  // TRUE says the request is settled, so WebKit's default handling does not follow.
  return TRUE;
}

GdkPixbuf* iconPixbuf(const std::vector<uint8_t>& rgba, int size) {
  // Four bytes per pixel are expected: a size of 64 needs exactly 16384 bytes. Any other length
  // gives no icon, since the pixbuf would otherwise read past the data or show it skewed.
  if (size <= 0 || rgba.size() != static_cast<size_t>(size) * size * 4) return nullptr;
  // Copies the pixels; the pixbuf then keeps its own reference to the copy.
  GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
  GdkPixbuf* pb =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, size, size, size * 4);
  g_bytes_unref(bytes);
  return pb;
}

}  // namespace

bool viewShowsAppOrigin(WebKitWebView* view) {
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  const std::string prefix = std::string(kAppOrigin) + "/";
  return uri && std::strncmp(uri, prefix.c_str(), prefix.size()) == 0;
}

WindowParts createMainWindow(GtkApplication* app, const WindowSpec& setup) {
  const WindowRecord& r = *setup.record;
  WindowParts parts;
  parts.window = GTK_APPLICATION_WINDOW(gtk_application_window_new(app));
  GtkWindow* w = GTK_WINDOW(parts.window);
  gtk_window_set_title(w, r.title.c_str());
  gtk_window_set_default_size(w, r.width, r.height);
  GdkGeometry limits{};
  limits.min_width = r.minWidth;
  limits.min_height = r.minHeight;
  // Only the minimum is flagged as valid, so the zeros in the other fields are ignored.
  gtk_window_set_geometry_hints(w, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(w, TRUE);
  gtk_application_window_set_show_menubar(parts.window, TRUE);
  if (GdkPixbuf* icon = iconPixbuf(*setup.icon, setup.iconSize)) {
    gtk_window_set_icon(w, icon);
    g_object_unref(icon);
  }

  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-javascript", TRUE, "enable-media-stream", TRUE, "enable-mediasource", TRUE,
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "enable-write-console-messages-to-stdout",
      setup.consoleToStdout ? TRUE : FALSE, "enable-mock-capture-devices",
      setup.mockCaptureDevices ? TRUE : FALSE, nullptr);
  // The context and the content manager can be set only while the view is constructed, so they are
  // passed as properties here.
  parts.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", setup.webContext,
                                            "user-content-manager", setup.content, "settings",
                                            settings, nullptr));
  g_object_unref(settings);
  g_signal_connect(parts.view, "permission-request", G_CALLBACK(onPermission), nullptr);
  // The container takes over the view's floating reference, so the view goes with the window.
  gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(parts.view));
  return parts;
}

}  // namespace vellumry
