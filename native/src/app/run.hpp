// The host's start function.
#pragma once

#include <functional>

#include "app/startup.hpp"
#include "context/context.hpp"
#include "shell/shell.hpp"

namespace vellumry {

inline constexpr int kStartupFailureStatus = 101;

struct StartOptions {
  std::function<Context()> buildContext = makeGeneratedContext;
  size_t contextStackBytes = kContextStackBytes;
  ShellOptions shell;
};

// Builds the context, runs the window until the application quits. Every start-up failure ends
// the process with status 101 and a message on standard error.
void run();
void runWith(const StartOptions& options);

// Test hooks, read by run() only:
//   VELLUMRY_TEST_STARTUP_FAULT = "thread" | "context" | "run" forces that start-up failure;
//   VELLUMRY_TEST_TRACE = "1" prints "vellumry: load-finished" once a page has loaded and
//   "vellumry: committed URI" for each document of the main frame.
StartOptions withStartupFault(StartOptions options, const char* fault);
StartOptions withTestHooks(StartOptions options);

}  // namespace vellumry
