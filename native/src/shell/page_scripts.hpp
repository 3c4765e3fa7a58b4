// The scripts the host injects into its pages.
#pragma once

#include <string>

namespace vellumry {

inline constexpr const char* kIpcPath = "/__ipc/";
inline constexpr const char* kMessageChannel = "vellumry";

// The interface object with this process's IPC token and the app's origin filled in.
std::string bridgeScript(const std::string& token, const std::string& origin);
std::string openerClickScript();
// Tells the host of the author's clicks, from a script world the page cannot reach.
std::string gestureWatchScript();

}  // namespace vellumry
