/*
 * Builds the text of the injected scripts from sources linked in as C strings. The bridge and the
 * relay have their @NAME@ marks filled in on each call, and both take their event names from one
 * helper, so the two ends agree; the click and gesture scripts are returned unchanged.
 */
#include "shell/page_scripts.hpp"

extern "C" const char vellumry_bridge_js[];
extern "C" const char vellumry_opener_click_js[];
extern "C" const char vellumry_gesture_watch_js[];
extern "C" const char vellumry_relay_js[];

namespace vellumry {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a value that contains its own mark is not
  // replaced again. An empty `from` would match forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The events that carry calls from the interface object to the relay, and answers back.
void fillEvents(std::string& s) {
  replaceAll(s, "@CALL_EVENT@", "vellumry:call");
  replaceAll(s, "@ANSWER_EVENT@", "vellumry:answer");
}

}  // namespace

std::string bridgeScript(const std::string& token, const std::string& origin) {
  std::string s = vellumry_bridge_js;
  replaceAll(s, "@TOKEN@", token);
  replaceAll(s, "@ORIGIN@", origin);
  replaceAll(s, "@IPC_PATH@", kIpcPath);
  fillEvents(s);
  return s;
}

std::string relayScript(const std::string& token) {
  std::string s = vellumry_relay_js;
  replaceAll(s, "@TOKEN@", token);
  replaceAll(s, "@MAX_CALL@", std::to_string(kMaxCallChars));
  fillEvents(s);
  return s;
}

std::string openerClickScript() {
  return vellumry_opener_click_js;
}

std::string gestureWatchScript() {
  return vellumry_gesture_watch_js;
}

}  // namespace vellumry
