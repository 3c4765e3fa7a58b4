// Building the application context on its own thread with a large stack.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>

#include "context/context.hpp"

namespace vellumry {

inline constexpr size_t kContextStackBytes = 8u << 20;  // 8 MiB

struct StartupFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs `build` on a new thread with `stackBytes` of stack and waits for it. Throws StartupFailure
// with the message to print when the thread cannot be created or the build fails.
Context buildContextOnThread(const std::function<Context()>& build, size_t stackBytes);

}  // namespace vellumry
