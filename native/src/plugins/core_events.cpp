/*
 * Carries named events from the page through the native side and back to the page's callbacks.
 * Listening stores an event name with a callback number and answers with an id; emitting walks the
 * stored list and runs a script in the web view for each match. The four commands share one list
 * and touch it without a lock, so they must not run at the same time.
 */
#include <algorithm>
#include <vector>

#include "plugins/desktop.hpp"

namespace vellumry {
namespace {

struct Listener {
  std::string event;
  uint64_t id;
  uint64_t handler;  // the page's callback number
};

struct EventBus {
  std::vector<Listener> listeners;
  uint64_t next = 1;
};

void deliver(const WindowHandle& window, const EventBus& bus, const std::string& event,
             const nlohmann::json& payload) {
  // Until the view exists an event is dropped, not queued, and the emitting call still resolves.
  if (!window.view) return;
  for (const auto& l : bus.listeners) {
    if (l.event != event) continue;
    nlohmann::json message = {{"event", event}, {"id", l.id}, {"payload", payload}};
    // The script tests for the page's object first, so a page without it ignores the event.
    // Dumping with non-ASCII escaped and broken UTF-8 replaced keeps the JSON valid inside the
    // script and keeps bad bytes from throwing.
    std::string script =
        "window.__VELLUMRY__&&window.__VELLUMRY__.core._deliver(" + std::to_string(l.handler) +
        "," + message.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ")";
    webkit_web_view_evaluate_javascript(window.view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
}

// Takes a bare label or an object with a text "label", so "main" and {"label": "main"} name the
// same window.
std::string targetLabel(const nlohmann::json& target) {
  if (target.is_string()) return target.get<std::string>();
  if (target.is_object() && target.contains("label") && target["label"].is_string())
    return target["label"].get<std::string>();
  throw ArgumentError("the target must name a window label");
}

}  // namespace

// The empty name needs its own test, because all_of accepts an empty range. The ASCII check
// ignores the locale, so a letter such as "é" is refused.
bool isValidEventName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return g_ascii_isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

Plugin makeEventPlugin(std::shared_ptr<WindowHandle> window) {
  auto bus = std::make_shared<EventBus>();
  auto eventArg = [](const nlohmann::json& args) {
    std::string event = stringArg(args, "event");
    if (!isValidEventName(event)) throw ArgumentError("invalid event name: " + event);
    return event;
  };
  Plugin p{"event", {}};
  p.commands.emplace_back("listen", [bus, eventArg](const Invocation& call, ResponderPtr reply) {
    std::string event = eventArg(call.args);
    uint64_t handler = idArg(call.args, "handler");
    // Ids start at 1 and are not reused, so a late unlisten cannot remove a newer listener.
    uint64_t id = bus->next++;
    bus->listeners.push_back({event, id, handler});
    reply->resolve(id);
  });
  p.commands.emplace_back("unlisten", [bus, eventArg](const Invocation& call, ResponderPtr reply) {
    std::string event = eventArg(call.args);
    uint64_t id = idArg(call.args, "eventId");
    // Both the id and the event must match; a pair that fits no listener removes nothing and still
    // resolves.
    std::erase_if(bus->listeners,
                  [&](const Listener& l) { return l.id == id && l.event == event; });
    reply->resolve(nullptr);
  });
  p.commands.emplace_back(
      "emit", [bus, window, eventArg](const Invocation& call, ResponderPtr reply) {
        deliver(*window, *bus, eventArg(call.args), call.args.value("payload", nlohmann::json()));
        reply->resolve(nullptr);
      });
  p.commands.emplace_back(
      "emit_to", [bus, window, eventArg](const Invocation& call, ResponderPtr reply) {
        std::string event = eventArg(call.args);
        if (!call.args.contains("target")) throw ArgumentError("missing argument \"target\"");
        // An event for another window's label is not delivered, yet the caller gets no error.
        if (targetLabel(call.args["target"]) == window->label)
          deliver(*window, *bus, event, call.args.value("payload", nlohmann::json()));
        reply->resolve(nullptr);
      });
  return p;
}

}  // namespace vellumry
