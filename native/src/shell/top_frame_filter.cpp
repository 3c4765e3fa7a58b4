/*
 * Saves one content rule to a filter store and attaches the result to the content manager. Saving
 * is asynchronous, so everything the callback needs travels in a heap object that the callback
 * deletes, and `done` runs later from the main loop, after the filter has been attached.
 */
#include "shell/top_frame_filter.hpp"

#include <cstring>

#include "shell/guard.hpp"

namespace vellumry {
namespace {

// Holds a reference to the content manager, since the caller may release its own before the save
// ends.
struct Pending {
  WebKitUserContentManager* content;
  std::function<void(bool, std::string)> done;
};

}  // namespace

const char* topFrameRule() {
  // The pattern matches "http:" and "https:" at the start only, so the app's own scheme stays
  // loadable.
  return R"([{"trigger": {"url-filter": "^https?:", "resource-type": ["document"],)"
         R"( "load-context": ["top-frame"]}, "action": {"type": "block"}}])";
}

void installTopFrameFilter(WebKitUserContentManager* content, const std::string& folder,
                           std::function<void(bool, std::string)> done) {
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder.c_str());
  // The bytes are not copied, which works because the rule is a string literal.
  GBytes* source = g_bytes_new_static(topFrameRule(), std::strlen(topFrameRule()));
  auto* pending = new Pending{WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)), std::move(done)};
  webkit_user_content_filter_store_save(
      store, "top-frame", source, nullptr,
      [](GObject* from, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<Pending*>(data);
        GError* error = nullptr;
        WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(
            WEBKIT_USER_CONTENT_FILTER_STORE(from), result, &error);
        std::string why = error ? error->message : "";
        if (error) g_error_free(error);
        if (filter) {
          webkit_user_content_manager_add_filter(p->content, filter);
          webkit_user_content_filter_unref(filter);
        }
        guarded("the top-frame filter", [&] { p->done(filter != nullptr, why); });
        g_object_unref(p->content);
        // The store's creating reference, kept until now for the save, is released here.
        g_object_unref(from);
        delete p;
      },
      pending);
  g_bytes_unref(source);
}

}  // namespace vellumry
