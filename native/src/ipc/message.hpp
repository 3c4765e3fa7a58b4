// The shape of a command call posted through the script message channel.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace vellumry {

struct CommandMessage {
  std::string command;
  std::string token;
  nlohmann::json args = nlohmann::json::object();
};

// {token: text, cmd: text, args?: object or null}, nothing else. Anything else gives the reason
// it is refused, so no field of the wrong type reaches the dispatcher.
std::variant<CommandMessage, std::string> readCommandMessage(const nlohmann::json& message);

// The same without the token, which travels beside the call: {cmd: text, args?: object or null}.
std::variant<CommandMessage, std::string> readCommandCall(const nlohmann::json& call);

}  // namespace vellumry
