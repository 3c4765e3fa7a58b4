/*
 * Starts the host in two stages: build the context on a big-stack thread, then hand it to the
 * shell. Options pass by value through the test hooks, which swap out pieces of them, so a forced
 * fault takes the same path as a real one. Both stages turn their exceptions into one message and
 * one exit status.
 */
#include "app/run.hpp"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace vellumry {
namespace {

// std::_Exit runs no static destructors or atexit handlers and need not flush streams, hence the
// explicit flush before it.
[[noreturn]] void stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(kStartupFailureStatus);
}

}  // namespace

// A null or unrecognised fault returns the options unchanged.
StartOptions withStartupFault(StartOptions options, const char* fault) {
  if (!fault) return options;
  std::string f = fault;
  if (f == "thread") {
    // a stack no system can map, so creating the thread fails for real
    options.contextStackBytes = std::numeric_limits<size_t>::max() / 2 & ~size_t(0xFFFF);
  } else if (f == "context") {
    // Copied out first because the replacement lambda must call the original builder, not itself.
    // The build runs in full, its result is dropped, and the throw is then caught on the builder
    // thread.
    auto build = options.buildContext;
    options.buildContext = [build]() -> Context {
      build();
      throw std::runtime_error("forced by VELLUMRY_TEST_STARTUP_FAULT");
    };
  } else if (f == "run") {
    options.shell.setupHook = [] { return false; };
  }
  return options;
}

void runWith(const StartOptions& options) {
  // Declared outside the try block so that it is still alive when the shell runs.
  Context context;
  try {
    context = buildContextOnThread(options.buildContext, options.contextStackBytes);
  } catch (const StartupFailure& e) {
    stop(e.what());
  }
  try {
    runShell(context, options.shell);
  } catch (const std::exception& e) {
    stop(std::string("running the application failed: ") + e.what());
  }
}

StartOptions withTestHooks(StartOptions options) {
  const char* trace = std::getenv("VELLUMRY_TEST_TRACE");
  // An unset variable is null, and the && stops before a std::string is made from it. Values other
  // than exactly "1" leave tracing off.
  options.shell.traceLoad = trace && std::string(trace) == "1";
  return withStartupFault(std::move(options), std::getenv("VELLUMRY_TEST_STARTUP_FAULT"));
}

void run() {
  runWith(withTestHooks(StartOptions{}));
}

}  // namespace vellumry
