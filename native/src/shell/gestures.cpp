/*
 * Injects a watch script into the host's script world and counts each message it sends as a click
 * on the shared GestureGate.
 */
#include "shell/gestures.hpp"

#include "shell/guard.hpp"
#include "shell/page_scripts.hpp"

namespace vellumry {

void watchGestures(WebKitUserContentManager* content, const std::string& origin,
                   std::shared_ptr<GestureGate> gate) {
  // The allow list keeps the script out of documents of other origins; the list must end with a
  // null pointer.
  const std::string allowed = origin + "/*";
  const char* allowList[] = {allowed.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new_for_world(
      gestureWatchScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kHostWorld, allowList, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  // registered in the host's world only: the page's own scripts have no such channel
  webkit_user_content_manager_register_script_message_handler_in_world(content, kGestureChannel,
                                                                       kHostWorld);
  std::string signal = std::string("script-message-received::") + kGestureChannel;
  // The detailed signal name limits the callback to this channel. The callback's data is a heap
  // copy of the shared_ptr, which keeps the gate alive until the handler is disconnected and the
  // closure deletes it.
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(+[](WebKitUserContentManager*, gpointer, gpointer data) {
        guarded("a click of the author's",
                [&] { (*static_cast<std::shared_ptr<GestureGate>*>(data))->clicked(); });
      }),
      new std::shared_ptr<GestureGate>(std::move(gate)),
      [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<GestureGate>*>(data); },
      G_CONNECT_DEFAULT);
}

}  // namespace vellumry
