#include "ipc/message.hpp"

namespace vellumry {

std::variant<CommandMessage, std::string> readCommandMessage(const nlohmann::json& message) {
  const std::string refused = "IPC call refused: malformed message: ";
  if (!message.is_object()) return refused + "not an object";
  for (const auto& [key, value] : message.items())
    if (key != "cmd" && key != "token" && key != "args")
      return refused + "unknown field \"" + key + "\"";
  if (!message.contains("cmd") || !message["cmd"].is_string() ||
      message["cmd"].get_ref<const std::string&>().empty())
    return refused + "\"cmd\" must be a command name";
  if (!message.contains("token") || !message["token"].is_string())
    return refused + "\"token\" must be text";
  CommandMessage out;
  out.command = message["cmd"].get<std::string>();
  out.token = message["token"].get<std::string>();
  if (message.contains("args") && !message["args"].is_null()) {
    if (!message["args"].is_object()) return refused + "\"args\" must be an object";
    out.args = message["args"];
  }
  return out;
}

}  // namespace vellumry
