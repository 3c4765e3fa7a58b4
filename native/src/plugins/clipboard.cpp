/*
 * Builds the commands that put text on the desktop clipboard and read it back through GTK. A write
 * checks the whole text before it touches the clipboard, so a refused text leaves the earlier
 * contents in place. A read only starts a request and returns; its reply comes later from a GTK
 * callback.
 */
#include "plugins/desktop.hpp"

namespace vellumry {

Plugin makeClipboardPlugin() {
  Plugin p{"clipboard", {}};
  p.commands.emplace_back("write_text", [](const Invocation& call, ResponderPtr reply) {
    std::string text = call.args.contains("text") && call.args["text"].is_string()
                           ? call.args["text"].get<std::string>()
                           : std::string();
    // Only the part before the first NUL is validated, as g_utf8_validate given a length treats a
    // NUL as an error. For "ab", NUL, "c", before is 2 and the message names character 3.
    size_t nul = text.find('\0');
    auto before = static_cast<gssize>(nul == std::string::npos ? text.size() : nul);
    if (!g_utf8_validate(text.data(), before, nullptr))
      throw ArgumentError("the text is not valid UTF-8");
    if (nul != std::string::npos)
      throw ArgumentError("the text holds a NUL character (U+0000) at character " +
                          std::to_string(g_utf8_strlen(text.data(), before) + 1) +
                          ", which the clipboard cannot carry");
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
    // A null list of targets means all forms of the text may be stored, so a clipboard manager can
    // keep it after the application exits.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    reply->resolve(nullptr);
  });
  // Present in the plug-in; the window's grant does not include it.
  p.commands.emplace_back("read_text", [](const Invocation&, ResponderPtr reply) {
    // The answer comes after this handler has returned, so a copy of the reply waits on the heap;
    // the callback deletes it once it has answered.
    auto* holder = new ResponderPtr(reply);
    gtk_clipboard_request_text(
        gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
        [](GtkClipboard*, const gchar* text, gpointer data) {
          auto* r = static_cast<ResponderPtr*>(data);
          (*r)->resolve(text ? nlohmann::json(text) : nlohmann::json(nullptr));
          delete r;
        },
        holder);
  });
  return p;
}

}  // namespace vellumry
