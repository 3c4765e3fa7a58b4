// The loopback HTTPS server of test/support, started for a test and stopped after it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "support/process.hpp"

namespace vellumry::testing {

struct LoopbackServer {
  LoopbackServer() = default;
  LoopbackServer(LoopbackServer&& other) noexcept;
  ~LoopbackServer();  // stops the server and removes its folder

  Child process;
  int port = 0, port2 = 0;
  std::string ca;   // the server's certificate, the only root the client trusts
  std::string dir;  // where the server keeps its files

  // Starts the server; `plan` (optional) is served at /plan.
  static LoopbackServer start(const nlohmann::json& plan = nullptr);
  std::string url(const std::string& path) const;
  // A GET through a plain client that trusts the server's certificate.
  nlohmann::json getJson(const std::string& path) const;
};

}  // namespace vellumry::testing
