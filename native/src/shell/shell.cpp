/*
 * Builds the application and runs it until its event loop ends. Start-up makes the token, then the
 * plug-ins, then the dispatcher over their table; the window follows when GTK activates the
 * application. Opening it joins the scheme, the page scripts and the message channel to one shared
 * endpoint, and the first page loads only from the callback of the top-frame filter. One state
 * object on the stack of the running call is shared by the signal handlers. Errors inside the loop
 * are stored there as text and thrown once the loop has ended.
 */
#include "shell/shell.hpp"

#include <gtk/gtk.h>
#include <sys/random.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>

#include "assets/resolve.hpp"
#include "context/policy.hpp"
#include "ipc/dispatch.hpp"
#include "plugins/desktop.hpp"
#include "shell/app_menu.hpp"
#include "shell/gestures.hpp"
#include "shell/guard.hpp"
#include "shell/ipc_channels.hpp"
#include "shell/navigation.hpp"
#include "shell/page_scripts.hpp"
#include "shell/plugins.hpp"
#include "shell/scheme.hpp"
#include "shell/top_frame_filter.hpp"
#include "shell/window.hpp"

namespace vellumry {
namespace {

// Lives in runShell for the whole event loop, so handlers may keep its address. The context and
// options are borrowed from the caller. Members are destroyed in reverse order, so the dispatcher
// goes before the plug-ins whose table it was built on.
struct ShellState {
  const Context* context;
  const ShellOptions* options;
  std::shared_ptr<WindowHandle> window = std::make_shared<WindowHandle>();
  Plugins plugins;
  std::unique_ptr<Dispatcher> dispatcher;
  std::string token;
  std::string failure;
};

WebKitWebContext* makeWebContext() {
  gchar* data = g_build_filename(g_get_user_data_dir(), "vellumry", nullptr);
  gchar* cache = g_build_filename(g_get_user_cache_dir(), "vellumry", nullptr);
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data, "base-cache-directory", cache, nullptr);
  g_free(data);
  g_free(cache);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

// The interface object and the opener's click script in the page's world, and the relay in the
// host's: all three in the top document of the app's origin only.
void addPageScripts(WebKitUserContentManager* content, const std::string& token) {
  const std::string allowed = std::string(kAppOrigin) + "/*";
  const char* allowList[] = {allowed.c_str(), nullptr};
  const std::pair<std::string, const char*> scripts[] = {{bridgeScript(token, kAppOrigin), nullptr},
                                                         {relayScript(token), kHostWorld},
                                                         {openerClickScript(), nullptr}};
  for (const auto& [source, world] : scripts) {
    const auto frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
    // At document start the scripts run before the page's own.
    const auto start = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    WebKitUserScript* script =
        world ? webkit_user_script_new_for_world(source.c_str(), frames, start, world, allowList,
                                                 nullptr)
              : webkit_user_script_new(source.c_str(), frames, start, allowList, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
}

void openWindow(GtkApplication* app, ShellState& s) {
  // A further activation brings the open window forward instead of building a second one.
  if (s.window->window) return gtk_window_present(s.window->window);
  const Context& c = *s.context;

  WebKitWebContext* web = makeWebContext();
  auto endpoint = std::make_shared<IpcEndpoint>();
  // A borrowed pointer: the state owns the dispatcher and outlasts the event loop.
  endpoint->dispatcher = s.dispatcher.get();
  endpoint->windowLabel = c.window.label;
  auto server = std::make_shared<SchemeServer>();
  server->assets = c.assets;
  server->pagePolicy = c.security.policy;
  server->otherPolicy = inertPolicy();
  server->onPost = [endpoint](WebKitURISchemeRequest* r) { handleBytePost(r, endpoint); };
  registerAppScheme(web, server);
  refuseDownloads(web);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  addPageScripts(content, s.token);
  attachMessageChannel(content, endpoint);
  // The gesture watcher records into the same gate that the navigation guard is given below, which
  // is how a click in the page can count for a navigation.
  auto clicks = s.window->clicks;
  watchGestures(content, kAppOrigin, clicks);

  WindowSpec setup{&c.window,
                   &c.windowIcon,
                   c.windowIconSize,
                   web,
                   content,
                   s.options->consoleToStdout,
                   s.options->mockCaptureDevices};
  WindowParts parts = createMainWindow(app, setup);
  // The view holds its own reference to the web context by now. The content manager is kept
  // longer, as the filter below still needs it.
  g_object_unref(web);
  endpoint->view = parts.view;
  s.window->label = c.window.label;
  s.window->window = GTK_WINDOW(parts.window);
  s.window->view = parts.view;
  installDefaultMenu(app, parts.window, parts.view, c.identity.productName.c_str(),
                     c.identity.version.c_str());
  // Clearing both pointers lets later callbacks see that the window is gone, and makes openWindow
  // build a new one if it is called again.
  g_signal_connect(parts.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer d) {
                     auto* state = static_cast<ShellState*>(d);
                     state->window->window = nullptr;
                     state->window->view = nullptr;
                   }),
                   &s);

  // The hook runs with the window built but not yet shown and no page loaded. On false, destroying
  // the application's only window ends the loop, and runShell throws the stored failure.
  if (!s.options->setupHook()) {
    s.failure = "the set-up hook failed";
    gtk_widget_destroy(GTK_WIDGET(parts.window));
    g_object_unref(content);
    return;
  }
  std::string url = std::string(kAppOrigin) + "/" + c.window.url;
  const AssetTable* table = c.assets;
  NavigationRules rules(kAppOrigin, frameOriginsOf(c.security.policy),
                        [table](std::string_view path) { return namesAPage(*table, path); });
  // The values follow the field order of NavigationSetup. Its last one runs for each new
  // main-frame document and tells both the command table and the endpoint's log that the old page
  // is over.
  NavigationSetup* nav = guardNavigation(
      parts.view,
      NavigationSetup{url, std::move(rules), OpenerScope(c.capability.openerScope),
                      GTK_WINDOW(parts.window), clicks, s.options->traceLoad, [&s, endpoint] {
                        s.plugins.table.newPage();
                        endpoint->log.newPage();
                      }});
  // A page whose process dies is not followed by a new document by itself, so the table is told
  // here that the page has ended.
  g_signal_connect(parts.view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer d) {
                     guarded("a page that ended",
                             [&] { static_cast<ShellState*>(d)->plugins.table.newPage(); });
                   }),
                   &s);
  if (s.options->traceLoad)
    g_signal_connect(parts.view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer) {
                       if (e == WEBKIT_LOAD_FINISHED)
                         std::fprintf(stderr, "vellumry: load-finished\n");
                     }),
                     nullptr);
  gtk_widget_show_all(GTK_WIDGET(parts.window));
  // the first page loads once the filter is in place, or is known not to be
  gchar* folder = g_build_filename(g_get_user_cache_dir(), "vellumry", "content-rules", nullptr);
  installTopFrameFilter(content, folder,
                        [window = s.window, view = parts.view, nav, url](bool ok, std::string why) {
                          // The filter is built asynchronously and the window may close meanwhile.
                          // Its view is then null and no longer equals the captured one, so
                          // neither `view` nor `nav`, which lives only as long as the view, is
                          // touched.
                          if (window->view != view) return;
                          // Set before the load, so the rules already know about the filter when
                          // the first navigation is decided.
                          nav->rules.useTopFrameFilter(ok);
                          if (!ok)
                            hostLog("the top-frame filter could not be built (" + why +
                                    "); frames inside a player may show the players' own "
                                    "origins only");
                          // Loads in both cases: without the filter the app still starts, with
                          // narrower rules for frames.
                          webkit_web_view_load_uri(view, url.c_str());
                        });
  g_free(folder);
  // The pending filter took its own reference, so this one can go before the callback has run.
  g_object_unref(content);
}

// Called from GLib's C code, which an exception must not cross. The text is stored, the loop is
// told to quit, and runShell throws it from there.
void onActivate(GtkApplication* app, gpointer data) {
  auto& s = *static_cast<ShellState*>(data);
  try {
    openWindow(app, s);
  } catch (const std::exception& e) {
    s.failure = std::string("cannot open the window: ") + e.what();
    g_application_quit(G_APPLICATION(app));
  } catch (...) {
    s.failure = "cannot open the window";
    g_application_quit(G_APPLICATION(app));
  }
}

}  // namespace

std::string makeIpcToken() {
  unsigned char bytes[16];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked, so the loop goes on behind those already filled
  // until all 16 are there.
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) throw ShellError("no randomness for the IPC token");
    got += static_cast<size_t>(n);
  }
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first: the byte 0xa7 gives index 10, "a", then index 7, "7". Sixteen bytes make 32
    // digits.
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string systemProxyFor(const std::string& url) {
  // Errors are not asked for: a failed lookup returns null and ends as "", a direct connection.
  gchar** proxies =
      g_proxy_resolver_lookup(g_proxy_resolver_get_default(), url.c_str(), nullptr, nullptr);
  std::string out;
  // Only the first proxy counts; later entries of the list are not tried.
  if (proxies && proxies[0] && g_strcmp0(proxies[0], "direct://") != 0) {
    out = proxies[0];
    if (out.rfind("socks://", 0) == 0) out = "socks5h://" + out.substr(8);
  }
  g_strfreev(proxies);
  return out;
}

void runShell(const Context& context, const ShellOptions& options) {
  if (!context.assets) throw ShellError("the context holds no asset table");
  if (!gtk_init_check(nullptr, nullptr)) throw ShellError("cannot open the display");
  g_set_prgname("vellumry");
  g_set_application_name(context.identity.productName.c_str());

  ShellState s;
  s.context = &context;
  s.options = &options;
  s.token = makeIpcToken();
  s.plugins = registerPlugins(context, s.window, options.caFile);
  // Needs the finished plug-in table and the same token that openWindow later writes into the page
  // scripts.
  s.dispatcher = std::make_unique<Dispatcher>(context.capability, s.plugins.table, s.token);
  // requests the page abandons are dropped even while it makes no new ones
  g_timeout_add_seconds_full(
      G_PRIORITY_LOW, 10,
      [](gpointer data) -> gboolean {
        // The timer holds the client weakly, so it does not prolong the client's life; once the
        // client is gone, a tick does nothing.
        if (auto client = static_cast<std::weak_ptr<HttpClient>*>(data)->lock())
          guarded("expiring requests", [&] { client->expire(); });
        return G_SOURCE_CONTINUE;
      },
      new std::weak_ptr<HttpClient>(s.plugins.http),
      [](gpointer data) { delete static_cast<std::weak_ptr<HttpClient>*>(data); });

  // Non-unique, so a second start runs as its own instance instead of activating the first.
  GtkApplication* app =
      gtk_application_new(context.identity.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(onActivate), &s);
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  g_object_unref(app);
  // Checked before the status, because a loop that was told to quit after a failure can still
  // return 0.
  if (!s.failure.empty()) throw ShellError(s.failure);
  if (status != 0) throw ShellError("the event loop ended with status " + std::to_string(status));
}

}  // namespace vellumry
