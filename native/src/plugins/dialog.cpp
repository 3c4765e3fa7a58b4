#include <filesystem>

#include "plugins/desktop.hpp"
#include "shell/guard.hpp"
#include "shell/user_dirs.hpp"

namespace vellumry {
namespace {

// "*.png" matched without regard to case.
std::string caseless(const std::string& ext) {
  std::string glob = "*.";
  for (char c : ext) {
    if (g_ascii_isalpha(c)) {
      glob += '[';
      glob += g_ascii_tolower(c);
      glob += g_ascii_toupper(c);
      glob += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      throw ArgumentError("invalid extension in filter: " + ext);
    } else {
      glob += c;
    }
  }
  return glob;
}

void addFilters(GtkFileChooser* chooser, const nlohmann::json& filters) {
  if (!filters.is_array()) return;
  for (const auto& f : filters) {
    if (!f.is_object()) throw ArgumentError("a filter needs a name and extensions");
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.value("name", "").c_str());
    for (const auto& ext : f.value("extensions", nlohmann::json::array()))
      if (ext.is_string())
        gtk_file_filter_add_pattern(filter, caseless(ext.get<std::string>()).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

std::filesystem::path startFolder() {
  for (const auto& [name, folder] : userFolders())
    if (name == "DOWNLOAD" && !folder.empty() && std::filesystem::is_directory(folder))
      return folder;
  return homeFolder();
}

}  // namespace

Plugin makeDialogPlugin(std::shared_ptr<PathScope> scope, std::shared_ptr<WindowHandle> window) {
  Plugin p{"dialog", {}};
  p.commands.emplace_back("save", [scope, window](const Invocation& call, ResponderPtr reply) {
    const auto& a = call.args;
    std::string title = a.contains("title") && a["title"].is_string()
                            ? a["title"].get<std::string>()
                            : std::string("Save File");
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        title.c_str(), window->window, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    std::filesystem::path proposed = a.contains("defaultPath") && a["defaultPath"].is_string()
                                         ? a["defaultPath"].get<std::string>()
                                         : "";
    std::filesystem::path folder = proposed.is_absolute() ? proposed.parent_path() : startFolder();
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (!proposed.filename().empty())
      gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
    addFilters(chooser, a.value("filters", nlohmann::json::array()));

    struct Pending {
      ResponderPtr reply;
      std::shared_ptr<PathScope> scope;
    };
    auto* pending = new Pending{reply, scope};
    g_signal_connect_data(
        native, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
          auto* pend = static_cast<Pending*>(data);
          gchar* chosen = response == GTK_RESPONSE_ACCEPT
                              ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                              : nullptr;
          bool ran = guarded("the save panel's answer", [&] {
            if (response != GTK_RESPONSE_ACCEPT) return pend->reply->resolve(nullptr);
            if (!chosen) return pend->reply->reject("the chosen place is not a local file");
            pend->scope->allowPicked(chosen);
            pend->reply->resolve(std::string(chosen));
          });
          if (!ran) pend->reply->reject("the chosen path could not be used");
          g_free(chosen);
          g_object_unref(dialog);
        }),
        pending, [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
        G_CONNECT_DEFAULT);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  });
  return p;
}

}  // namespace vellumry
