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
