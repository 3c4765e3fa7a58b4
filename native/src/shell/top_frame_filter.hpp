// The webview's own stop for web addresses as the window's document: a content rule that blocks
// every main-frame load of an http or https address before its request is made, whichever frame
// started it and however (link, form, script, refresh).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace vellumry {

// The rule, in the webview's content-rule format.
const char* topFrameRule();

// Compiles the rule into `folder` and adds it to `content`; `done(true)` once it is in place,
// `done(false, why)` when it could not be built.
void installTopFrameFilter(WebKitUserContentManager* content, const std::string& folder,
                           std::function<void(bool, std::string)> done);

}  // namespace vellumry
