// Runs work on the GTK main thread, from any thread.
#pragma once

#include <functional>

namespace vellumry {

void onMainThread(std::function<void()> work);

}  // namespace vellumry
