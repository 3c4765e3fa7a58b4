// Where the window may go. Its main frame shows only the app's own HTML pages; the app's frames
// may also show the policy's frame origins (the video players), and the players frame what they
// like. The webview does not say which frame a navigation is for. Two things stand in for that:
// the page's policy, which keeps every other origin out of the app's own frames, and the
// top-frame filter, which stops a web address from loading as the window's document before its
// request is made. With the filter in place, a web address that may be a frame inside a player is
// deferred to it; without the filter, such addresses are refused.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumry {

enum class Verdict {
  Allow,          // the webview's own handling
  Defer,          // allowed on; as the window's document the top-frame filter stops it
  Refuse,         // nothing happens
  RefuseAndOpen,  // refused, and a web address the system's browser may show instead
};

// Whether a request path of the app's origin resolves to one of its HTML pages.
using PageTest = std::function<bool(std::string_view path)>;

class NavigationRules {
 public:
  NavigationRules(std::string appOrigin, std::vector<std::string> frameOrigins, PageTest isPage);

  // The webview stops the main frame's loads of web addresses itself.
  void useTopFrameFilter(bool on) { topFrameFilter_ = on; }

  // A navigation of any frame.
  Verdict navigation(std::string_view uri, std::string_view method);
  // A request for a new window; the window has none but the one.
  Verdict newWindow(std::string_view uri, std::string_view method) const;
  // The answer to a load, when it is known whether it is the main frame's document.
  Verdict response(std::string_view uri, std::string_view mimeType, bool mainFrame) const;
  // The main frame's load of an address other than the app's, refused: may it go to the system?
  Verdict leaving(std::string_view uri, std::string_view method) const;
  // The main frame shows a new document, with no frames of other origins yet.
  void pageCommitted() { foreignFrames_ = false; }

  bool isAppAddress(std::string_view uri) const;
  // An address of the app's origin that names one of its HTML pages.
  bool isAppPage(std::string_view uri) const;

 private:
  std::string appOrigin_;
  std::vector<std::string> frameOrigins_;
  PageTest isPage_;
  bool topFrameFilter_ = false;
  // A player frame may hold frames of any origin, and those cannot be told from the main frame
  // until the filter stops the main frame's load.
  bool foreignFrames_ = false;
};

// The origins a policy's "frame-src" names ("https://host", normalised), without keywords.
std::vector<std::string> frameOriginsOf(std::string_view policy);

}  // namespace vellumry
