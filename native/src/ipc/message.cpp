/*
 * Checks a raw JSON call and returns either the command message or the refusal text, without
 * throwing for a malformed shape.
 */
#include "ipc/message.hpp"

namespace vellumry {

std::variant<CommandMessage, std::string> readCommandCall(const nlohmann::json& call) {
  const std::string refused = "IPC call refused: malformed message: ";
  if (!call.is_object()) return refused + "not an object";
  for (const auto& [key, value] : call.items())
    if (key != "cmd" && key != "args") return refused + "unknown field \"" + key + "\"";
  // get_ref throws on a type mismatch, so is_string must come first.
  if (!call.contains("cmd") || !call["cmd"].is_string() ||
      call["cmd"].get_ref<const std::string&>().empty())
    return refused + "\"cmd\" must be a command name";
  CommandMessage out;
  out.command = call["cmd"].get<std::string>();
  // Missing and null arguments are treated alike: out.args keeps its initial value.
  if (call.contains("args") && !call["args"].is_null()) {
    if (!call["args"].is_object()) return refused + "\"args\" must be an object";
    out.args = call["args"];
  }
  return out;
}

}  // namespace vellumry
