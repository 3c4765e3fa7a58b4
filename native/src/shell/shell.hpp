// The window-shell application: web context, scheme, plug-ins, the window and its event loop.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "context/context.hpp"

namespace vellumry {

struct ShellOptions {
  // Called once the application is built, before the event loop; false stops the start-up.
  std::function<bool()> setupHook = [] { return true; };
  // Test builds only: the root certificates the HTTP client trusts, and page console output.
  std::string caFile;  // replaces the system roots
  bool consoleToStdout = false;
  bool mockCaptureDevices = false;
  // Prints "vellumry: load-finished" on standard error when a page has loaded, and
  // "vellumry: committed URI" when the main frame shows a new document.
  bool traceLoad = false;
};

struct ShellError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs until the application quits; throws ShellError when it cannot be built or run.
void runShell(const Context& context, const ShellOptions& options);

// A fresh secret for this process's IPC (32 hex digits).
std::string makeIpcToken();

// The system's proxy for a URL, "" for a direct connection.
std::string systemProxyFor(const std::string& url);

}  // namespace vellumry
