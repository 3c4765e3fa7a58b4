#include "ipc/message.hpp"

namespace vellumry {
namespace {

std::variant<CommandMessage, std::string> read(const nlohmann::json& message, bool withToken) {
  const std::string refused = "IPC call refused: malformed message: ";
  if (!message.is_object()) return refused + "not an object";
  for (const auto& [key, value] : message.items())
    if (key != "cmd" && key != "args" && (key != "token" || !withToken))
      return refused + "unknown field \"" + key + "\"";
  if (!message.contains("cmd") || !message["cmd"].is_string() ||
      message["cmd"].get_ref<const std::string&>().empty())
    return refused + "\"cmd\" must be a command name";
  if (withToken && (!message.contains("token") || !message["token"].is_string()))
    return refused + "\"token\" must be text";
  CommandMessage out;
  out.command = message["cmd"].get<std::string>();
  if (withToken) out.token = message["token"].get<std::string>();
  if (message.contains("args") && !message["args"].is_null()) {
    if (!message["args"].is_object()) return refused + "\"args\" must be an object";
    out.args = message["args"];
  }
  return out;
}

}  // namespace

std::variant<CommandMessage, std::string> readCommandMessage(const nlohmann::json& message) {
  return read(message, true);
}

std::variant<CommandMessage, std::string> readCommandCall(const nlohmann::json& call) {
  return read(call, false);
}

}  // namespace vellumry
