// The author's clicks in the window's top document, seen from a script world of the host's own.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "scope/gesture_gate.hpp"

namespace vellumry {

// Injects the watch into the top documents of `origin` and counts each click it tells of.
void watchGestures(WebKitUserContentManager* content, const std::string& origin,
                   std::shared_ptr<GestureGate> gate);

}  // namespace vellumry
