/*
 * Answers each request of the app's scheme on one of two paths, after checking that its host is
 * the app's. A POST goes to the server's handler; anything else becomes a task that reads the
 * asset on a worker thread and answers from a callback on the main loop. Both helpers that end a
 * request are also open to other code, and a request must be ended by one of them once. The server
 * is shared, so an asset still being read keeps it alive.
 */
#include "shell/scheme.hpp"

#include <libsoup/soup.h>

#include <cstring>

#include "assets/resolve.hpp"
#include "shell/guard.hpp"

namespace vellumry {
namespace {

// Passes between the two threads without a lock: the worker fills `asset` or `error`, and the
// callback reads them only after the worker has returned.
struct AssetJob {
  std::shared_ptr<SchemeServer> server;
  std::string path;
  ServedAsset asset;
  std::string error;
};

// Returns a reference, so the empty policy has to be a static. Scripts get that one, and an empty
// policy later means no policy header at all.
const std::string& policyFor(const SchemeServer& server, AnswerKind kind) {
  static const std::string none;
  switch (kind) {
    case AnswerKind::Page:
      return server.pagePolicy;
    case AnswerKind::Script:
      return none;
    default:
      return server.otherPolicy;
  }
}

// Decompression happens off the main thread; the answer is finished back on it.
void serveGet(WebKitURISchemeRequest* request, std::shared_ptr<SchemeServer> server) {
  auto* job = new AssetJob{server, webkit_uri_scheme_request_get_path(request), {}, {}};
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        // Runs in the main context the task was created in, not on the worker.
        auto* req = static_cast<WebKitURISchemeRequest*>(data);
        auto* j = static_cast<AssetJob*>(g_task_get_task_data(G_TASK(result)));
        guarded("serving an asset", [&] {
          if (!j->error.empty()) return failSchemeRequest(req, j->error);
          finishSchemeRequest(req, 200, j->asset.contentType, j->asset.bytes.data(),
                              j->asset.bytes.size(), policyFor(*j->server, j->asset.kind));
        });
        // Gives back the reference taken when the task was created, which kept the request alive
        // while the worker ran.
        g_object_unref(req);
      },
      g_object_ref(request));
  // The task owns the job and deletes it when it is itself freed, after the callback.
  g_task_set_task_data(task, job, [](gpointer d) { delete static_cast<AssetJob*>(d); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    auto* j = static_cast<AssetJob*>(data);
    // An exception must not unwind into GLib's thread code, so it is kept as text and the callback
    // turns it into a failed load.
    try {
      j->asset = serveAsset(*j->server->assets, j->path);
    } catch (const std::exception& e) {
      j->error = e.what();
    } catch (...) {
      j->error = "cannot serve " + j->path;
    }
    g_task_return_boolean(t, TRUE);
  });
  // The running task holds its own reference, so dropping this one does not end it early.
  g_object_unref(task);
}

void answerSchemeRequest(WebKitURISchemeRequest* request,
                         const std::shared_ptr<SchemeServer>& srv) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  // The host string belongs to `uri`, so it is compared before the release. An address that does
  // not parse leaves `uri` null and counts as an unknown host.
  bool ourHost = uri && g_strcmp0(g_uri_get_host(uri), kSchemeHost) == 0;
  if (uri) g_uri_unref(uri);
  if (!ourHost) return failSchemeRequest(request, "unknown host");
  // A missing method is treated like GET.
  if (method && std::strcmp(method, "POST") == 0) {
    if (srv->onPost) return srv->onPost(request);
    const char msg[] = "not found";
    // The size leaves out the closing NUL: the array has 10 bytes, the answer 9.
    return finishSchemeRequest(request, 404, "text/plain", msg, sizeof msg - 1);
  }
  serveGet(request, srv);
}

}  // namespace

void failSchemeRequest(WebKitURISchemeRequest* request, const std::string& message) {
  GError* err = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, err);
  g_error_free(err);
}

void finishSchemeRequest(WebKitURISchemeRequest* request, int status, const std::string& type,
                         const void* data, size_t size, const std::string& policy) {
  // Copies the data, so the caller's buffer, such as the job's asset or a local array, may go as
  // soon as this returns.
  GBytes* bytes = g_bytes_new(data, size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  if (!policy.empty())
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void registerAppScheme(WebKitWebContext* context, std::shared_ptr<SchemeServer> server) {
  // The callback takes a plain pointer, so a heap-held shared_ptr carries the server's ownership;
  // the destroy function at the end of the call deletes it.
  auto* holder = new std::shared_ptr<SchemeServer>(std::move(server));
  webkit_web_context_register_uri_scheme(
      context, kScheme,
      [](WebKitURISchemeRequest* request, gpointer data) {
        auto& srv = *static_cast<std::shared_ptr<SchemeServer>*>(data);
        // each branch answers last, so a throw means the request is still open
        if (!guarded("a request of the app's scheme", [&] { answerSchemeRequest(request, srv); }))
          failSchemeRequest(request, "the request could not be served");
      },
      holder, [](gpointer data) { delete static_cast<std::shared_ptr<SchemeServer>*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace vellumry
