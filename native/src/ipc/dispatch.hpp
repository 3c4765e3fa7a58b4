// Every command call passes here: the caller's token, then the grant, then the plug-in.
#pragma once

#include <string>
#include <string_view>

#include "context/capability.hpp"
#include "ipc/command.hpp"

namespace vellumry {

bool sameSecret(std::string_view a, std::string_view b);

class Dispatcher {
 public:
  Dispatcher(const Capability& capability, const CommandTable& table, std::string token)
      : capability_(capability), table_(table), token_(std::move(token)) {}

  // Whether `token` is this process's: the caller is the window's page.
  bool knows(std::string_view token) const { return !token_.empty() && sameSecret(token, token_); }
  // Runs the command when allowed; otherwise rejects without running anything.
  void dispatch(const Invocation& call, std::string_view token, ResponderPtr reply) const;

 private:
  const Capability& capability_;
  const CommandTable& table_;
  std::string token_;
};

}  // namespace vellumry
