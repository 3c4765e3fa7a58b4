// The host with the test pages in place of the web app, and the loopback server added to its
// HTTP scope. Test-only settings come from VELLUMRY_TESTHOST_PORT, VELLUMRY_TESTHOST_CA (also
// trusted by the webview, for frames of the loopback server), VELLUMRY_TESTHOST_PAGE (the page the
// window opens, "app/index.html" when unset) and VELLUMRY_TESTHOST_PLAYER (an origin added to the
// policy's video players). VELLUMRY_TESTHOST_PORT2 adds the loopback server's second port to the
// HTTP scope, as a second server.
//
// VELLUMRY_TESTHOST_ASSETS=dist keeps the real table (the web build) and opens the page at its
// own address, without a query. Every document of the app's origin then runs the page hook
// (page_hook.js), which reports to the loopback server what the page did, and each request
// path that names no entry of the table is printed as "testhost: not in the table: PATH", each
// request beyond the app's origin as "testhost: outside request: URI".
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/run.hpp"
#include "shell/scheme.hpp"

namespace vellumry {
const AssetTable& assetTable_testpages();
}

namespace {

using namespace vellumry;

const AssetTable* realTable = nullptr;

// One request's lookups run on one thread, in the order of the resolution rules: a request that
// names no entry reaches the last candidate, "/index.html", after three misses.
std::optional<AssetEntry> tracedFind(std::string_view name) {
  thread_local std::string asked;
  thread_local int misses = 0;
  if (misses == 0) asked = name;
  std::optional<AssetEntry> hit = realTable->find(name);
  bool last = misses == 3 || (!hit && name == "/index.html");
  if (last) std::fprintf(stderr, "testhost: not in the table: %s\n", asked.c_str());
  misses = hit || last ? 0 : misses + 1;
  return hit;
}

WebKitWebView* findView(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  WebKitWebView* found = nullptr;
  for (GList* c = children; c && !found; c = c->next) found = findView(GTK_WIDGET(c->data));
  g_list_free(children);
  return found;
}

WebKitWebView* windowView() {
  WebKitWebView* view = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w && !view; w = w->next) view = findView(GTK_WIDGET(w->data));
  g_list_free(windows);
  return view;
}

// The webview trusts the loopback server's certificate, as the HTTP client does.
bool trustLoopback(const std::string& caFile) {
  WebKitWebView* view = windowView();
  GTlsCertificate* cert = g_tls_certificate_new_from_file(caFile.c_str(), nullptr);
  if (!view || !cert) return false;
  webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view), cert,
                                                    "localhost");
  g_object_unref(cert);
  return true;
}

// Adds the page hook, with the loopback port filled in, to the window's documents.
bool addPageHook(const std::string& port) {
  std::ifstream in(VELLUMRY_PAGE_HOOK);
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  if (source.empty()) return false;
  for (size_t at; (at = source.find("@PORT@")) != std::string::npos;) source.replace(at, 6, port);
  WebKitWebView* view = windowView();
  if (!view) return false;
  g_signal_connect(view, "resource-load-started",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request) {
                     std::string uri = webkit_uri_request_get_uri(request);
                     bool local = uri.rfind("data:", 0) == 0 || uri.rfind("blob:", 0) == 0 ||
                                  uri.rfind("about:", 0) == 0;
                     if (!local && uri.rfind(std::string(kAppOrigin) + "/", 0) != 0)
                       std::fprintf(stderr, "testhost: outside request: %s\n", uri.c_str());
                   }),
                   nullptr);
  const std::string origin = std::string(kAppOrigin) + "/*";
  const char* allowList[] = {origin.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
  webkit_user_script_unref(script);
  return true;
}

}  // namespace

int main() {
  const char* port = std::getenv("VELLUMRY_TESTHOST_PORT");
  const char* ca = std::getenv("VELLUMRY_TESTHOST_CA");
  const char* page = std::getenv("VELLUMRY_TESTHOST_PAGE");
  const char* assets = std::getenv("VELLUMRY_TESTHOST_ASSETS");
  const char* player = std::getenv("VELLUMRY_TESTHOST_PLAYER");
  const char* port2 = std::getenv("VELLUMRY_TESTHOST_PORT2");
  std::string second = port2 ? port2 : "";
  bool real = assets && std::string(assets) == "dist";
  std::string p = port ? port : "0";
  std::string first = page ? page : "app/index.html";
  StartOptions options;
  options.buildContext = [p, first, real, player, second] {
    Context c = makeGeneratedContext();
    const std::string frames = "frame-src 'self'";
    size_t at = c.security.policy.find(frames);
    if (player && at != std::string::npos)
      c.security.policy.insert(at + frames.size(), std::string(" ") + player);
    if (real) {
      realTable = c.assets;
      static const AssetTable traced{tracedFind, c.assets->count};
      c.assets = &traced;
    } else {
      c.assets = &assetTable_testpages();
    }
    c.capability.httpScope.push_back("https://localhost:" + p + "/*");
    if (!second.empty()) c.capability.httpScope.push_back("https://localhost:" + second + "/*");
    c.window.url = real ? first : first + "?port=" + p;
    return c;
  };
  std::string caFile = ca ? ca : "";
  options.shell.setupHook = [p, real, caFile] {
    return (caFile.empty() || trustLoopback(caFile)) && (!real || addPageHook(p));
  };
  options.shell.caFile = caFile;
  options.shell.consoleToStdout = true;
  options.shell.mockCaptureDevices = true;
  runWith(withTestHooks(options));
  return 0;
}
