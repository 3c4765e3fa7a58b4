/*
 * Runs the work at once when the calling thread owns GLib's default main context and otherwise
 * queues it there; whatever it throws is logged and goes no further.
 */
#include "shell/main_thread.hpp"

#include <glib.h>

#include "shell/guard.hpp"

namespace vellumry {

void onMainThread(std::function<void()> work) {
  auto* job = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        guarded("work on the main thread", *static_cast<std::function<void()>*>(data));
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace vellumry
