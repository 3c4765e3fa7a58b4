/*
 * Keeps the window on the app's page by judging navigations, responses, new windows and failed
 * loads with the rules in one NavigationSetup, which the view owns. Refusals meet in refuse, which
 * may pass a web address to the system if the click gate agrees. A deferred navigation goes on in
 * WebKit and is remembered, so that its failure can be treated as a refusal later. Each committed
 * page clears the clicks, the remembered navigations and the log limits. Downloads are cancelled
 * for the whole web context, and the setup is then found through the view.
 */
#include "shell/navigation.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "plugins/desktop.hpp"
#include "scope/log_text.hpp"
#include "shell/guard.hpp"
#include "shell/window.hpp"

namespace vellumry {
namespace {

std::string logged(const char* uri) {
  return addressForLog(uri ? uri : "");
}

// A refusal is logged once a page, so a page that keeps trying cannot flood the log.
void logRefusal(NavigationSetup& s, const std::string& line) {
  if (s.refusalLogged) return;
  s.refusalLogged = true;
  hostLog(line + "; further refusals on this page are not logged");
}

// The address handed over is the one prepare returns, not the one the page gave. A scope refusal
// is logged and ends here, while other exceptions go on to the caller's guard. These lines are
// outside the once-a-page limit, because this is reached through the click gate.
void handToSystem(NavigationSetup& s, const char* uri) {
  std::string address;
  try {
    address = s.opener.prepare(uri);
  } catch (const std::runtime_error& e) {
    return hostLog("refused the window's navigation to " + logged(uri) + ": " + forLog(e.what()));
  }
  hostLog("refused the window's navigation to " + logged(uri) + "; handed to the system");
  // An empty string means that opening succeeded.
  openWithSystem(address, s.window, [](std::string failure) {
    if (!failure.empty()) hostLog(failure);
  });
}

// A web address goes to the system's browser only after a click of the author's in the main
// frame, once for each click; anything else is refused without a word to the author.
void refuse(NavigationSetup& s, Verdict verdict, const char* uri, bool userStarted) {
  if (!uri) return logRefusal(s, "refused a navigation without an address");
  bool openable = verdict == Verdict::RefuseAndOpen;
  // The order matters: spend is asked only for an openable address, so refusing anything else does
  // not use up a click. If no click is there yet but WebKit reports a user gesture, the address is
  // copied into a waiting callback, since WebKit's string may not last until then.
  if (openable && s.clicks->spend(userStarted)) return handToSystem(s, uri);
  // its click may still be on its way
  if (openable && userStarted &&
      s.clicks->await([&s, address = std::string(uri)] { handToSystem(s, address.c_str()); }))
    return;
  std::string why = openable ? ", which no click of the author's started" : "";
  logRefusal(s, "refused the window's navigation to " + logged(uri) + why);
}

// The pointers are borrowed from WebKit's request and are good only while the decision is being
// handled. The default verdict is Refuse, so a path that sets none ends in a refusal.
struct Decision {
  Verdict verdict = Verdict::Refuse;
  const char* uri = nullptr;
  const char* method = nullptr;
  bool userStarted = false;
};

Decision decide(NavigationSetup& s, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  Decision d;
  WebKitURIRequest* request = nullptr;
  // A response is judged by its address, type and whether it is the main frame's main resource. It
  // carries no gesture here, so userStarted stays false and a missing type is passed as empty
  // text.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    request = webkit_response_policy_decision_get_request(response);
    WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
    const char* mime = answer ? webkit_uri_response_get_mime_type(answer) : nullptr;
    d.uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    d.verdict =
        s.rules.response(d.uri ? d.uri : "", mime ? mime : "",
                         webkit_response_policy_decision_is_main_frame_main_resource(response));
    return d;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return d;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  request = webkit_navigation_action_get_request(action);
  d.userStarted = webkit_navigation_action_is_user_gesture(action);
  d.uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  d.method = request ? webkit_uri_request_get_http_method(request) : nullptr;
  std::string_view u = d.uri ? d.uri : "", m = d.method ? d.method : "";
  d.verdict = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? s.rules.newWindow(u, m)
                                                                    : s.rules.navigation(u, m);
  return d;
}

// Should the load fail, it was the main frame's, and it is refused as such.
void remember(NavigationSetup& s, const Decision& d) {
  // Bounds the memory a page can take up with deferred navigations: the 33rd entry pushes out the
  // oldest. The strings are copied because the load fails long after the decision is over.
  constexpr size_t kKept = 32;
  if (s.deferred.size() >= kKept) s.deferred.pop_front();
  s.deferred.push_back({d.uri ? d.uri : "", d.method ? d.method : "", d.userStarted});
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  auto& s = *static_cast<NavigationSetup*>(data);
  // Declared outside the guarded work so that the Refuse default stands if decide throws. If
  // remember throws, ran is false and the navigation is refused too, although its verdict was
  // Defer.
  Decision d;
  bool ran = guarded("a navigation decision", [&] {
    d = decide(s, decision, type);
    if (d.verdict == Verdict::Defer) remember(s, d);
  });
  if (ran && (d.verdict == Verdict::Allow || d.verdict == Verdict::Defer))
    return FALSE;  // the webview's own handling: show it, or offer it as a download
  // Ignored before anything is logged or opened, so a failure in that work cannot let the
  // navigation go on. TRUE keeps WebKit's default handling away.
  webkit_policy_decision_ignore(decision);
  guarded("a refused navigation", [&] { refuse(s, d.verdict, d.uri, d.userStarted); });
  return TRUE;
}

// A script's window.open: no window opens; a web address may go to the system's browser.
GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  // The null returned below tells WebKit that no view was made, whatever becomes of the address.
  auto& s = *static_cast<NavigationSetup*>(data);
  guarded("a new window", [&] {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const char* method = request ? webkit_uri_request_get_http_method(request) : nullptr;
    refuse(s, s.rules.newWindow(uri ? uri : "", method ? method : ""), uri,
           webkit_navigation_action_is_user_gesture(action));
  });
  return nullptr;
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& s = *static_cast<NavigationSetup*>(data);
  guarded("a committed page", [&] {
    const char* uri = webkit_web_view_get_uri(view);
    // The per-page state is cleared before the address is checked, so clicks and refusals of the
    // last page do not count for this one, be it the app's or not.
    s.rules.pageCommitted();
    s.clicks->reset();
    s.deferred.clear();
    s.refusalLogged = false;
    s.downloadLogged = false;
    if (s.onNewPage) s.onNewPage();
    if (s.traceCommits) hostLog("committed " + forLog(uri ? uri : ""));
    // The reload at the end commits and comes back through here. It stops at this line, which
    // needs appPage to satisfy isAppPage; otherwise every commit would start another load.
    if (uri && s.rules.isAppPage(uri)) return;
    hostLog("the window left the app for " + logged(uri) + "; loading the app again");
    webkit_web_view_load_uri(view, s.appPage.c_str());
  });
}

// The main frame's load of another address failed: refused at its answer, or stopped by the
// top-frame filter after it was deferred. The app's page stays, with no error page.
gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer data) {
  auto& s = *static_cast<NavigationSetup*>(data);
  // FALSE leaves a failure of the app's own page to WebKit's error page.
  if (!uri || s.rules.isAppPage(uri)) return FALSE;
  guarded("a stopped navigation", [&] {
    auto it = std::find_if(s.deferred.begin(), s.deferred.end(),
                           [&](const NavigationSetup::Deferred& d) { return d.uri == uri; });
    // Nothing remembered means that this load was not deferred, or that its entry was dropped or
    // cleared. There is nothing to refuse then, but the TRUE below still holds back the error
    // page.
    if (it == s.deferred.end()) return;
    // Copied out before the erase, which invalidates the iterator. One failure takes one entry, so
    // a second deferred load of the same address keeps its own.
    NavigationSetup::Deferred d = *it;
    s.deferred.erase(it);
    refuse(s, s.rules.leaving(d.uri, d.method), uri, d.userStarted);
  });
  return TRUE;
}

// The event goes out only while the view shows the app, so a foreign page does not learn of the
// download.
void tellPageOfRefusedDownload(WebKitWebView* view, const char* uri) {
  if (!view || !viewShowsAppOrigin(view)) return;
  nlohmann::json detail = {
      {"url", uri ? uri : ""},
      {"message", "The download was not saved: files are saved through the save panel only."}};
  std::string script =
      "window.dispatchEvent(new CustomEvent(" + nlohmann::json(kDownloadRefusedEvent).dump() +
      ", {detail: " + detail.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + "}))";
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

}  // namespace

// The returned pointer is borrowed: the view's data owns the setup and deletes it with the view.
// The handlers get the same pointer, so changes made through it take effect at the next signal.
NavigationSetup* guardNavigation(WebKitWebView* view, NavigationSetup setup) {
  auto* s = new NavigationSetup(std::move(setup));
  g_object_set_data_full(G_OBJECT(view), "vellumry-navigation", s,
                         [](gpointer d) { delete static_cast<NavigationSetup*>(d); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), s);
  g_signal_connect(view, "create", G_CALLBACK(onCreate), s);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), s);
  g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), s);
  return s;
}

void refuseDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                     WebKitURIRequest* request = webkit_download_get_request(download);
                     const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
                     WebKitWebView* view = webkit_download_get_web_view(download);
                     // Cancelled first, so an exception in the logging or in the message to the
                     // page cannot leave the download running.
                     webkit_download_cancel(download);
                     guarded("a refused download", [&] {
                       auto* nav = view ? static_cast<NavigationSetup*>(g_object_get_data(
                                              G_OBJECT(view), "vellumry-navigation"))
                                        : nullptr;
                       // Without a view or a setup there is nowhere to keep the flag, and each
                       // such download is logged. With one, only the log line is limited to once a
                       // page; the page is told every time.
                       if (!nav || !nav->downloadLogged)
                         hostLog("refused a download of " + logged(uri) +
                                 ": files are saved through the save panel only; further "
                                 "downloads of this page are refused without a word here");
                       if (nav) nav->downloadLogged = true;
                       tellPageOfRefusedDownload(view, uri);
                     });
                   }),
                   nullptr);
}

}  // namespace vellumry
