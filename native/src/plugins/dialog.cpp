/*
 * Opens the native save panel for the page and answers with the chosen path, null when the author
 * cancels, or an error. A call uses up a click, sets up the panel and returns; the reply comes
 * later from the panel's response signal. A chosen path is allowed in the shared scope before the
 * page hears of it, and its folder is remembered for the next panel as long as the plug-in lives.
 */
#include <filesystem>

#include "plugins/desktop.hpp"
#include "shell/guard.hpp"
#include "shell/user_dirs.hpp"

namespace vellumry {
namespace {

// "*.png" matched without regard to case.
std::string caseless(const std::string& ext) {
  // Each ASCII letter becomes a pair in brackets: "png" gives "*.[pP][nN][gG]" and "7z" gives
  // "*.7[zZ]". Pattern characters in the extension are refused, since they would make the filter
  // match more than one ending.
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
  // Filters that are not a list are passed over, but an entry in the list that is not an object
  // throws. Extensions that are not text are skipped.
  if (!filters.is_array()) return;
  for (const auto& f : filters) {
    if (!f.is_object()) throw ArgumentError("a filter needs a name and extensions");
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.value("name", "").c_str());
    for (const auto& ext : f.value("extensions", nlohmann::json::array()))
      if (ext.is_string())
        gtk_file_filter_add_pattern(filter, caseless(ext.get<std::string>()).c_str());
    // The chooser takes ownership of the new filter, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// The folder the author last chose a file in, while it exists; else Downloads; else home.
std::filesystem::path startFolder(const std::filesystem::path& lastChosen) {
  // With an error code, is_directory answers false for a folder that cannot be examined instead of
  // throwing, and the search goes on to the next choice.
  std::error_code ec;
  if (!lastChosen.empty() && std::filesystem::is_directory(lastChosen, ec)) return lastChosen;
  for (const auto& [name, folder] : userFolders())
    if (name == "DOWNLOAD" && !folder.empty() && std::filesystem::is_directory(folder, ec))
      return folder;
  return homeFolder();
}

// The proposed name only: a page does not choose the folder, nor a name that leaves it.
std::string proposedName(const nlohmann::json& args) {
  if (!args.contains("defaultPath") || !args["defaultPath"].is_string()) return "";
  // filename() keeps what follows the last slash: "/srv/notes.txt" gives "notes.txt" and "docs/"
  // gives nothing. It lets "." and ".." through, hence the test below.
  std::string name = std::filesystem::path(args["defaultPath"].get<std::string>()).filename();
  return name == "." || name == ".." ? "" : name;
}

}  // namespace

Plugin makeDialogPlugin(std::shared_ptr<PathScope> scope, std::shared_ptr<WindowHandle> window) {
  Plugin p{"dialog", {}};
  auto lastChosen = std::make_shared<std::filesystem::path>();
  p.commands.emplace_back("save", [scope, window, lastChosen](const Invocation& call,
                                                              ResponderPtr reply) {
    const auto& a = call.args;
    // The click is spent before the other arguments are read, so a call that then fails over a bad
    // filter has used it up too.
    if (!window->clicks->spend(true))
      throw std::runtime_error(
          "the save panel opens only right after a click of the author's in the window");
    std::string title = a.contains("title") && a["title"].is_string()
                            ? a["title"].get<std::string>()
                            : std::string("Save File");
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        title.c_str(), window->window, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    gtk_file_chooser_set_current_folder(chooser, startFolder(*lastChosen).c_str());
    std::string name = proposedName(a);
    if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
    addFilters(chooser, a.value("filters", nlohmann::json::array()));

    struct Pending {
      ResponderPtr reply;
      std::shared_ptr<PathScope> scope;
      std::shared_ptr<std::filesystem::path> lastChosen;
    };
    // The handler runs after this function has returned, so what it needs goes on the heap. The
    // signal connection owns it and deletes it through the destroy function when the handler goes
    // away with the dialog.
    auto* pending = new Pending{reply, scope, lastChosen};
    g_signal_connect_data(
        native, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
          auto* pend = static_cast<Pending*>(data);
          // The name is a new string that must be freed, or null when the choice has no local
          // path. It is fetched outside the guarded block so that g_free is reached on each
          // outcome.
          gchar* chosen = response == GTK_RESPONSE_ACCEPT
                              ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                              : nullptr;
          // An exception must not travel through the GTK code that emits the signal, so a false
          // result is turned into a rejection here.
          bool ran = guarded("the save panel's answer", [&] {
            if (response != GTK_RESPONSE_ACCEPT) return pend->reply->resolve(nullptr);
            if (!chosen) return pend->reply->reject("the chosen place is not a local file");
            // The scope comes before the reply, so the path is already allowed when the page
            // learns it.
            pend->scope->allowPicked(chosen);
            *pend->lastChosen = std::filesystem::path(chosen).parent_path();
            pend->reply->resolve(std::string(chosen));
          });
          if (!ran) pend->reply->reject("the chosen path could not be used");
          g_free(chosen);
          // Drops the reference taken when the dialog was created. The parent window does not own
          // a native dialog, so this reference keeps it alive until the answer.
          g_object_unref(dialog);
        }),
        pending, [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
        G_CONNECT_DEFAULT);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  });
  return p;
}

}  // namespace vellumry
