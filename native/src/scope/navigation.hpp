// Where the window may go. Its main frame stays on the app's origin; the app's frames may also
// show the policy's frame origins (the video players). The webview does not say which frame a
// navigation is for, so the rules lean on the page's policy: a frame of the app's own documents
// can only reach the decision when the policy lets that frame load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumry {

enum class Verdict { Allow, Refuse, RefuseAndOpen };

class NavigationRules {
 public:
  NavigationRules(std::string appOrigin, std::vector<std::string> frameOrigins);

  // A navigation of any frame.
  Verdict navigation(std::string_view uri, std::string_view method);
  // A request for a new window; the window has none but the one.
  Verdict newWindow(std::string_view uri, std::string_view method) const;
  // The answer to a load, when it is known whether it is the main frame's document.
  Verdict response(std::string_view uri, std::string_view method, bool mainFrame) const;
  // The main frame shows a new document, with no frames of other origins yet.
  void pageCommitted() { foreignFrames_ = false; }

  bool isAppAddress(std::string_view uri) const;

 private:
  Verdict leave(std::string_view uri, std::string_view method) const;
  std::string appOrigin_;
  std::vector<std::string> frameOrigins_;
  // A player frame may hold frames of any origin, and those cannot be told from the main frame
  // until their answer arrives.
  bool foreignFrames_ = false;
};

// The origins a policy's "frame-src" names ("https://host", normalised), without keywords.
std::vector<std::string> frameOriginsOf(std::string_view policy);

}  // namespace vellumry
