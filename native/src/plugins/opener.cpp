#include "plugins/desktop.hpp"

namespace vellumry {

Plugin makeOpenerPlugin(OpenerScope scope, std::shared_ptr<WindowHandle> window) {
  Plugin p{"opener", {}};
  p.commands.emplace_back("open_url", [scope, window](const Invocation& call, ResponderPtr reply) {
    std::string url = stringArg(call.args, "url");
    if (call.args.contains("with") && !call.args["with"].is_null())
      throw ArgumentError("opening with a named program is not supported");
    if (!scope.allows(url)) throw std::runtime_error(notInScopeMessage(url));
    GdkDisplay* display = window->window ? gtk_widget_get_display(GTK_WIDGET(window->window))
                                         : gdk_display_get_default();
    GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(display);
    auto* holder = new ResponderPtr(reply);
    g_app_info_launch_default_for_uri_async(
        url.c_str(), G_APP_LAUNCH_CONTEXT(launch), nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          auto* r = static_cast<ResponderPtr*>(data);
          GError* error = nullptr;
          if (g_app_info_launch_default_for_uri_finish(result, &error)) {
            (*r)->resolve(nullptr);
          } else {
            (*r)->reject(std::string("cannot open the address: ") + error->message);
            g_error_free(error);
          }
          delete r;
        },
        holder);
    g_object_unref(launch);
  });
  return p;
}

}  // namespace vellumry
