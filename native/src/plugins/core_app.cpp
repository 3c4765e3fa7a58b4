/*
 * Answers questions about the application itself and keeps the names of events the page listens
 * for. The facts are worked out once, when the plug-in is built, and given back unchanged on each
 * call. The listener commands share one set of names, which no code here reads back.
 */
#include <set>

#include "plugins/desktop.hpp"

namespace vellumry {

Plugin makeAppPlugin(Identity identity) {
  // A set, so registering a name twice leaves one entry and a single removal clears it. It is
  // shared because the commands outlive this function.
  auto listeners = std::make_shared<std::set<std::string>>();
  std::string shellVersion = std::to_string(webkit_get_major_version()) + "." +
                             std::to_string(webkit_get_minor_version()) + "." +
                             std::to_string(webkit_get_micro_version());
  // Makes a handler that owns a copy of the value, so it does not depend on identity, which is
  // gone once this function returns.
  auto value = [](nlohmann::json v) {
    return [v](const Invocation&, ResponderPtr reply) { reply->resolve(v); };
  };
  Plugin p{"app", {}};
  p.commands.emplace_back("name", value(identity.productName));
  p.commands.emplace_back("version", value(identity.version));
  p.commands.emplace_back("identifier", value(identity.identifier));
  p.commands.emplace_back("shell_version", value(shellVersion));
  p.commands.emplace_back("bundle_type", value(nullptr));  // run from the build, not a package
  p.commands.emplace_back("supports_multiple_windows", value(true));
  // Application-level events (such as a mobile back button) do not occur on this desktop; a
  // listener is kept and never called.
  p.commands.emplace_back("register_listener",
                          [listeners](const Invocation& call, ResponderPtr reply) {
                            std::string event = stringArg(call.args, "event");
                            if (!isValidEventName(event))
                              throw ArgumentError("invalid event name: " + event);
                            listeners->insert(event);
                            reply->resolve(nullptr);
                          });
  p.commands.emplace_back("remove_listener",
                          [listeners](const Invocation& call, ResponderPtr reply) {
                            // The name is not checked against the allowed characters; erasing one
                            // that is not in the set changes nothing and still resolves.
                            listeners->erase(stringArg(call.args, "event"));
                            reply->resolve(nullptr);
                          });
  return p;
}

}  // namespace vellumry
