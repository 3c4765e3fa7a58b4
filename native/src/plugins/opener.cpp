/*
 * Registers the command that hands an address to the desktop's default program. The command reads
 * its arguments, has the scope check and rewrite the address, spends a click, and only then starts
 * the launch; a throw at an earlier step means nothing is launched. The launch is asynchronous, so
 * the reply is settled later from its callback, where an empty failure text stands for success.
 */
#include "plugins/desktop.hpp"
#include "shell/guard.hpp"

namespace vellumry {

void openWithSystem(const std::string& url, GtkWindow* window,
                    std::function<void(std::string)> done) {
  GdkDisplay* display =
      window ? gtk_widget_get_display(GTK_WIDGET(window)) : gdk_display_get_default();
  GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(display);
  // On the heap because the callback runs after this function has returned; the callback takes it
  // over through its data pointer and deletes it after the one call.
  auto* holder = new std::function<void(std::string)>(std::move(done));
  g_app_info_launch_default_for_uri_async(
      url.c_str(), G_APP_LAUNCH_CONTEXT(launch), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* finish = static_cast<std::function<void(std::string)>*>(data);
        GError* error = nullptr;
        std::string failure;
        if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
          failure = std::string("cannot open the address: ") + error->message;
          g_error_free(error);
        }
        guarded("opening an address", [&] { (*finish)(failure); });
        delete finish;
      },
      holder);
  g_object_unref(launch);
}

Plugin makeOpenerPlugin(OpenerScope scope, std::shared_ptr<WindowHandle> window) {
  Plugin p{"opener", {}};
  p.commands.emplace_back("open_url", [scope, window](const Invocation& call, ResponderPtr reply) {
    std::string url = stringArg(call.args, "url");
    if (call.args.contains("with") && !call.args["with"].is_null())
      throw ArgumentError("opening with a named program is not supported");
    std::string address = scope.prepare(url);
    // checked after the address, so an address refused for itself leaves the click unspent
    if (!window->clicks->spend(true))
      throw std::runtime_error(
          "the address is opened only right after a click of the author's in the window");
    openWithSystem(address, window->window, [reply](std::string failure) {
      failure.empty() ? reply->resolve(nullptr) : reply->reject(failure);
    });
  });
  return p;
}

}  // namespace vellumry
