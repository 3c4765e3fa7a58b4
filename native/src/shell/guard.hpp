// GLib calls back through C frames: nothing thrown may unwind through them.
#pragma once

#include <cstdio>
#include <exception>
#include <string_view>

namespace vellumry {

// One line on standard error, prefixed with the program's name.
inline void hostLog(std::string_view line) {
  std::fprintf(stderr, "vellumry: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

// Refusals of what a page asked for, logged at most once a page, so a page cannot fill the log.
class PageLog {
 public:
  void refusal(std::string_view line) {
    if (logged_) return;
    logged_ = true;
    std::fprintf(stderr, "vellumry: %.*s; further refusals of this page's calls are not logged\n",
                 static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
  }
  void newPage() { logged_ = false; }

 private:
  bool logged_ = false;
};

// Runs `work`; a throw is logged with `where` and stops there. True when it ran through.
template <class Work>
bool guarded(const char* where, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vellumry: %s failed: %s\n", where, e.what());
  } catch (...) {
    std::fprintf(stderr, "vellumry: %s failed\n", where);
  }
  std::fflush(stderr);
  return false;
}

}  // namespace vellumry
