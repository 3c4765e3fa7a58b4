#include "shell/navigation.hpp"

#include "plugins/desktop.hpp"
#include "shell/guard.hpp"

namespace vellumry {
namespace {

std::string shortened(const char* uri) {
  std::string s = uri ? uri : "";
  return s.size() > 200 ? s.substr(0, 200) + "…" : s;
}

void refuse(NavigationSetup& s, Verdict verdict, const char* uri) {
  if (!uri) return hostLog("refused a navigation without an address");
  if (verdict != Verdict::RefuseAndOpen) {
    hostLog("refused the window's navigation to " + shortened(uri));
    return;
  }
  std::string address;
  try {
    address = s.opener.prepare(uri);
  } catch (const std::runtime_error& e) {
    return hostLog("refused the window's navigation to " + shortened(uri) + ": " + e.what());
  }
  hostLog("refused the window's navigation to " + shortened(uri) + "; handed to the system");
  openWithSystem(address, s.window, [](std::string failure) {
    if (!failure.empty()) hostLog(failure);
  });
}

Verdict verdictFor(NavigationSetup& s, WebKitPolicyDecision* decision,
                   WebKitPolicyDecisionType type, const char*& uri) {
  WebKitURIRequest* request = nullptr;
  bool mainFrame = false;
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    request = webkit_response_policy_decision_get_request(response);
    mainFrame = webkit_response_policy_decision_is_main_frame_main_resource(response);
  } else {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    request = webkit_navigation_action_get_request(action);
  }
  uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  const char* method = request ? webkit_uri_request_get_http_method(request) : nullptr;
  std::string_view u = uri ? uri : "", m = method ? method : "";
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      return s.rules.navigation(u, m);
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      return s.rules.newWindow(u, m);
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return s.rules.response(u, m, mainFrame);
    default:
      return Verdict::Refuse;
  }
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  auto& s = *static_cast<NavigationSetup*>(data);
  const char* uri = nullptr;
  Verdict verdict = Verdict::Refuse;
  if (guarded("a navigation decision", [&] { verdict = verdictFor(s, decision, type, uri); }) &&
      verdict == Verdict::Allow)
    return FALSE;  // the webview's own handling: show it, or offer it as a download
  webkit_policy_decision_ignore(decision);
  guarded("a refused navigation", [&] { refuse(s, verdict, uri); });
  return TRUE;
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& s = *static_cast<NavigationSetup*>(data);
  guarded("a committed page", [&] {
    const char* uri = webkit_web_view_get_uri(view);
    s.rules.pageCommitted();
    if (s.onNewPage) s.onNewPage();
    if (s.traceCommits) hostLog("committed " + shortened(uri));
    if (uri && s.rules.isAppAddress(uri)) return;
    hostLog("the window left the app for " + shortened(uri) + "; loading the app again");
    webkit_web_view_load_uri(view, s.appPage.c_str());
  });
}

// A refused load of another address leaves the app's page in place, with no error page.
gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer data) {
  auto& s = *static_cast<NavigationSetup*>(data);
  return uri && !s.rules.isAppAddress(uri);
}

}  // namespace

void guardNavigation(WebKitWebView* view, NavigationSetup setup) {
  auto* s = new NavigationSetup(std::move(setup));
  g_object_set_data_full(G_OBJECT(view), "vellumry-navigation", s,
                         [](gpointer d) { delete static_cast<NavigationSetup*>(d); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), s);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), s);
  g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), s);
}

void refuseDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                     WebKitURIRequest* request = webkit_download_get_request(download);
                     const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
                     webkit_download_cancel(download);
                     guarded("a refused download", [&] {
                       hostLog("refused a download of " + shortened(uri) +
                               ": files are saved through the save panel only");
                     });
                   }),
                   nullptr);
}

}  // namespace vellumry
