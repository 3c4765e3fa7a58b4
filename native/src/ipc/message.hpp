// The shape of a command call posted through the script message channel.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace vellumry {

struct CommandMessage {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
};

// {cmd: text, args?: object or null}, nothing else (the token travels beside the call). Anything
// else gives the reason it is refused, so no field of the wrong type reaches the dispatcher.
std::variant<CommandMessage, std::string> readCommandCall(const nlohmann::json& call);

}  // namespace vellumry
