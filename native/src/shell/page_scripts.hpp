// The scripts the host injects into its pages.
#pragma once

#include <cstddef>
#include <string>

namespace vellumry {

inline constexpr const char* kIpcPath = "/__ipc/";
// The script world of the host's own scripts in the top document, and its message channels.
inline constexpr const char* kHostWorld = "vellumry-host";
inline constexpr const char* kMessageChannel = "vellumry";
inline constexpr const char* kGestureChannel = "gesture";
// The longest call (its JSON text, in characters) the message channel takes.
inline constexpr size_t kMaxCallChars = 16 << 20;

// The interface object with this process's IPC token and the app's origin filled in.
std::string bridgeScript(const std::string& token, const std::string& origin);
// Carries the interface object's calls to the message channel, from the host's world.
std::string relayScript(const std::string& token);
std::string openerClickScript();
// Tells the host of the author's clicks, from the host's world.
std::string gestureWatchScript();

}  // namespace vellumry
