/*
 * Passes a call through token, grant and lookup before running its handler, rejecting at the first
 * check that fails. An unknown caller thus learns nothing about the commands, and an ungranted
 * name gets the same refusal whether or not it exists.
 */
#include "ipc/dispatch.hpp"

#include <exception>

namespace vellumry {

bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are collected over the full length, so the loop's length does not reveal where the
  // first mismatch lies.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

void Dispatcher::dispatch(const Invocation& call, std::string_view token,
                          ResponderPtr reply) const {
  if (!knows(token)) {
    reply->reject("IPC call refused: the caller is not the window's page");
    return;
  }
  if (!capability_.allows(call.window, call.command)) {
    reply->reject(notAllowedMessage(call.command, call.window));
    return;
  }
  const Handler* handler = table_.find(call.command);
  if (!handler) {
    reply->reject("command " + call.command + " not found");
    return;
  }
  // The handler may keep its reply and settle it later. If it throws after settling, the rejection
  // is ignored.
  try {
    (*handler)(call, reply);
  } catch (const std::exception& e) {
    reply->reject(e.what());
  } catch (...) {
    reply->reject("command " + call.command + " failed");
  }
}

}  // namespace vellumry
