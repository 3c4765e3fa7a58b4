/*
 * Runs the context builder on a pthread, since std::thread has no way to set a stack size. One Job
 * on the caller's stack carries the builder in and the result or error text out, and the join both
 * keeps it alive and orders the accesses.
 */
#include "app/startup.hpp"

#include <pthread.h>

#include <cstring>
#include <optional>
#include <string>

namespace vellumry {
namespace {

struct Job {
  const std::function<Context()>* build;
  std::optional<Context> result;
  std::string error;
};

// An exception leaving a thread's start function would terminate the process, so each one becomes
// text in the job.
void* buildOnThread(void* data) {
  auto* job = static_cast<Job*>(data);
  try {
    job->result = (*job->build)();
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = "unknown failure";
  }
  return nullptr;
}

}  // namespace

Context buildContextOnThread(const std::function<Context()>& build, size_t stackBytes) {
  Job job{&build, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The pthread calls return their error code instead of setting errno. A refused size, such as
  // one below the system minimum, skips creation and reaches the same throw.
  int rc = pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  if (rc == 0) rc = pthread_create(&thread, &attr, buildOnThread, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0)
    throw StartupFailure(std::string("unable to create thread with 8MiB stack: ") +
                         std::strerror(rc));
  pthread_join(thread, nullptr);
  // Success is judged by the result, not by the error text, which could be empty after a failure.
  if (!job.result)
    throw StartupFailure("the generated application context panicked during creation: " +
                         job.error);
  // A dereferenced optional is not moved implicitly, so without std::move the whole context would
  // be copied.
  return std::move(*job.result);
}

}  // namespace vellumry
