#include "shell/page_scripts.hpp"

extern "C" const char vellumry_bridge_js[];
extern "C" const char vellumry_opener_click_js[];
extern "C" const char vellumry_gesture_watch_js[];

namespace vellumry {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string bridgeScript(const std::string& token, const std::string& origin) {
  std::string s = vellumry_bridge_js;
  replaceAll(s, "@TOKEN@", token);
  replaceAll(s, "@ORIGIN@", origin);
  replaceAll(s, "@IPC_PATH@", kIpcPath);
  return s;
}

std::string openerClickScript() {
  return vellumry_opener_click_js;
}

std::string gestureWatchScript() {
  return vellumry_gesture_watch_js;
}

}  // namespace vellumry
