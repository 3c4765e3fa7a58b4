/*
 * Decides from the address, the method and the state of the page whether a navigation goes ahead,
 * is deferred, or is refused with or without an offer to the system's browser. A navigation is
 * judged before its frame is known, and one to a listed frame origin is remembered, which changes
 * the answer for later foreign addresses. That memory lasts until pageCommitted() clears it, so
 * the answers rely on that call coming with each new document.
 */
#include "scope/navigation.hpp"

#include <algorithm>
#include <sstream>

#include "assets/mime.hpp"
#include "scope/url_scope.hpp"

namespace vellumry {
namespace {

std::string originOf(const ParsedUrl& url) {
  int standard = url.scheme == "https" ? 443 : 80;
  std::string out = url.scheme + "://" + url.host;
  if (url.port != standard) out += ":" + std::to_string(url.port);
  return out;
}

bool isSafeMethod(std::string_view method) {
  return method.empty() || method == "GET" || method == "HEAD";
}

}  // namespace

NavigationRules::NavigationRules(std::string appOrigin, std::vector<std::string> frameOrigins,
                                 PageTest isPage)
    : appOrigin_(std::move(appOrigin)),
      frameOrigins_(std::move(frameOrigins)),
      isPage_(std::move(isPage)) {}

bool NavigationRules::isAppAddress(std::string_view uri) const {
  return uri.size() > appOrigin_.size() && uri.compare(0, appOrigin_.size(), appOrigin_) == 0 &&
         uri[appOrigin_.size()] == '/';
}

bool NavigationRules::isAppPage(std::string_view uri) const {
  return isAppAddress(uri) && isPage_ && isPage_(uri.substr(appOrigin_.size()));
}

// A request such as a POST is refused without the offer, since handing over only its address would
// lose the body.
Verdict NavigationRules::leaving(std::string_view uri, std::string_view method) const {
  return parseHttpUrl(uri) && isSafeMethod(method) ? Verdict::RefuseAndOpen : Verdict::Refuse;
}

Verdict NavigationRules::navigation(std::string_view uri, std::string_view method) {
  if (isAppAddress(uri) || uri == "about:srcdoc") return Verdict::Allow;
  auto url = parseHttpUrl(uri);
  if (!url) return Verdict::Refuse;
  if (std::find(frameOrigins_.begin(), frameOrigins_.end(), originOf(*url)) !=
      frameOrigins_.end()) {
    foreignFrames_ = true;
    // a player frame; as the main frame it is stopped by the filter, or refused at its answer
    return topFrameFilter_ ? Verdict::Defer : Verdict::Allow;
  }
  // The policy keeps every other origin out of the app's frames, so without a player on the
  // page this is the main frame.
  if (foreignFrames_ && topFrameFilter_) return Verdict::Defer;
  return leaving(uri, method);
}

Verdict NavigationRules::newWindow(std::string_view uri, std::string_view method) const {
  return leaving(uri, method);
}

Verdict NavigationRules::response(std::string_view uri, std::string_view mimeType,
                                  bool mainFrame) const {
  if (!mainFrame) return Verdict::Allow;
  return isAppPage(uri) && mediaTypeOf(mimeType) == "text/html" ? Verdict::Allow : Verdict::Refuse;
}

std::vector<std::string> frameOriginsOf(std::string_view policy) {
  std::vector<std::string> out;
  std::istringstream directives{std::string(policy)};
  for (std::string directive; std::getline(directives, directive, ';');) {
    std::istringstream words(directive);
    std::string name;
    words >> name;
    if (name != "frame-src") continue;
    for (std::string source; words >> source;) {
      if (source.find("://") == std::string::npos) continue;
      // A policy source has no path, so one is added before parsing; the result then has the same
      // form that navigation() compares with.
      if (auto url = parseHttpUrl(source + "/")) out.push_back(originOf(*url));
    }
  }
  return out;
}

}  // namespace vellumry
