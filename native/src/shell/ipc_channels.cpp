/*
 * Takes the page's command calls from two WebKit entry points, builds an Invocation from each and
 * passes it to the dispatcher with a Responder for the answer. The message route reads a JSON call
 * out of a script value, while the POST route reads the command from the path, the arguments from
 * a header and the body asynchronously. Both first check that the view shows the app. The
 * responders hold references to the WebKit objects and touch them through onMainThread, so an
 * answer can come from another thread and after the handler has returned. A responder destroyed
 * unsettled answers with an error, so the page is not left waiting.
 */
#include "shell/ipc_channels.hpp"

#include <libsoup/soup.h>

#include <cstring>
#include <optional>

#include "ipc/message.hpp"
#include "scope/log_text.hpp"
#include "shell/guard.hpp"
#include "shell/main_thread.hpp"
#include "shell/page_scripts.hpp"
#include "shell/scheme.hpp"
#include "shell/window.hpp"

namespace vellumry {
namespace {

using nlohmann::json;

// Bytes 1 and 255 become [1,255]. Starting from json::array() matters for empty input, which gives
// [] where a default json value would give null.
json bytesAsJson(const std::vector<uint8_t>& bytes) {
  json out = json::array();
  for (uint8_t b : bytes) out.push_back(b);
  return out;
}

// Answers one script message. It holds a reference to the reply, which lets the answer come after
// the signal handler has returned, and to the context, which is needed to make the answer's value.
class MessageReply final : public Responder {
 public:
  MessageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~MessageReply() override {
    // The pointers and the settled state are copied out because the lambda may run after this
    // object is gone; capturing this would leave it dangling. The references are dropped on the
    // main thread as well.
    auto* reply = reply_;
    auto* context = context_;
    bool answered = settled();
    onMainThread([reply, context, answered] {
      if (!answered)
        webkit_script_message_reply_return_error_message(reply,
                                                         "the command ended without an answer");
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }

 protected:
  // The value's JSON text, which the relay hands on as it is.
  void onResolve(json value) override {
    // The job takes references of its own, so it stays valid even if the responder is destroyed
    // before it runs.
    auto* reply = webkit_script_message_reply_ref(reply_);
    auto* context = JSC_CONTEXT(g_object_ref(context_));
    // Text that is not valid UTF-8 would make dump throw; the replace handler puts in replacement
    // characters. Control characters are escaped, so a NUL inside a string cannot cut off the text
    // passed as c_str() below.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    onMainThread([reply, context, text] {
      JSCValue* v = jsc_value_new_string(context, text.c_str());
      webkit_script_message_reply_return_value(reply, v);
      g_object_unref(v);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  // This channel answers with text, so bytes go as a JSON array of numbers, several characters for
  // each byte.
  void onBytes(std::vector<uint8_t> bytes) override { onResolve(bytesAsJson(bytes)); }
  void onReject(std::string message) override {
    auto* reply = webkit_script_message_reply_ref(reply_);
    onMainThread([reply, message] {
      webkit_script_message_reply_return_error_message(reply, message.c_str());
      webkit_script_message_reply_unref(reply);
    });
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// Answers one POST to the scheme: 200 for a result, 400 for a rejected command and 500 when the
// command ended without an answer. The content type tells JSON from raw bytes.
class SchemeReply final : public Responder {
 public:
  explicit SchemeReply(WebKitURISchemeRequest* request)
      : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))) {}
  ~SchemeReply() override {
    auto* request = request_;
    bool answered = settled();
    onMainThread([request, answered] {
      if (!answered) {
        // The size leaves out the terminating NUL, which is no part of the body.
        const char msg[] = "the command ended without an answer";
        finishSchemeRequest(request, 500, "text/plain", msg, sizeof msg - 1);
      }
      g_object_unref(request);
    });
  }

 protected:
  void onResolve(json value) override {
    finish(200, "application/json", value.dump(-1, ' ', false, json::error_handler_t::replace));
  }
  void onBytes(std::vector<uint8_t> bytes) override {
    // The string serves as a byte buffer. Its size is passed on with it, so zero bytes in the
    // result survive.
    finish(200, "application/octet-stream", std::string(bytes.begin(), bytes.end()));
  }
  void onReject(std::string message) override { finish(400, "text/plain; charset=utf-8", message); }

 private:
  // The extra reference is taken before the work is handed over, and the type and body are
  // captured by value, so nothing in the job depends on this object's lifetime.
  void finish(int status, std::string type, std::string body) {
    auto* request = request_;
    g_object_ref(request);
    onMainThread([request, status, type, body] {
      finishSchemeRequest(request, status, type, body.data(), body.size());
      g_object_unref(request);
    });
  }
  WebKitURISchemeRequest* request_;
};

// What a POST needs while its body is still being read. It holds a counted reference to the
// request and a share of the endpoint; the sink stays null when there is no body.
struct PostJob {
  std::shared_ptr<IpcEndpoint> endpoint;
  WebKitURISchemeRequest* request;
  Invocation call;
  std::string token;
  GMemoryOutputStream* sink;
};

// The reply takes its own reference to the request, so the caller can release the job's
// afterwards. If dispatching throws, the call is rejected here.
void runPost(PostJob* job) {
  auto reply = std::make_shared<SchemeReply>(job->request);
  if (!guarded("an IPC call",
               [&] { job->endpoint->dispatcher->dispatch(job->call, job->token, reply); }))
    reply->reject("IPC call refused: the call could not be read");
}

// For refusals made before a SchemeReply exists. It finishes the request directly, so it has to be
// called on the main thread, and exactly once for a request.
void rejectNow(WebKitURISchemeRequest* request, const std::string& message) {
  finishSchemeRequest(request, 403, "text/plain; charset=utf-8", message.data(), message.size());
}

// The length of a text value, read without copying the text out of the engine; -1 for any other
// value.
double textLength(JSCValue* value) {
  if (!value || !jsc_value_is_string(value)) return -1;
  // The length is in UTF-16 units: an emoji outside the basic plane counts as 2. The function is
  // evaluated in the value's own context.
  JSCValue* length = jsc_context_evaluate(jsc_value_get_context(value), "(s) => s.length", -1);
  JSCValue* n = jsc_value_function_call(length, JSC_TYPE_VALUE, value, G_TYPE_NONE);
  double out = n && jsc_value_is_number(n) ? jsc_value_to_double(n) : -1;
  if (n) g_object_unref(n);
  g_object_unref(length);
  return out;
}

// The text property `name` of an object, when it is text of at most `max` characters.
std::optional<std::string> textProperty(JSCValue* object, const char* name, double max) {
  if (!jsc_value_is_object(object) || !jsc_value_object_has_property(object, name))
    return std::nullopt;
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::optional<std::string> out;
  double length = textLength(value);
  // The limit is inclusive: with a max of 64, 64 characters pass and 65 do not. The -1 for a value
  // that is not text fails the first test.
  if (length >= 0 && length <= max) {
    char* text = jsc_value_to_string(value);
    if (text) out = text;
    g_free(text);
  }
  g_object_unref(value);
  return out;
}

// Only the relay posts here, {token, call: JSON text}. The token is read first, and alone: a
// message without this process's token is answered with a refusal and nothing else is read or
// logged. The call's size is checked before its text is copied out.
void receiveMessage(IpcEndpoint& ep, JSCValue* message, const ResponderPtr& responder) {
  if (!viewShowsAppOrigin(ep.view))
    return responder->reject("IPC call refused: the window does not show the app");
  auto token = textProperty(message, "token", 64);
  if (!token || !ep.dispatcher->knows(*token))
    return responder->reject("IPC call refused: the caller is not the window's page");
  // The log takes one refusal a page, but the caller is answered every time.
  auto refuse = [&](const std::string& why) {
    ep.log.refusal(forLog(why));
    responder->reject(why);
  };
  auto text = textProperty(message, "call", static_cast<double>(kMaxCallChars));
  if (!text)
    return refuse("IPC call refused: the call is not text of at most " +
                  std::to_string(kMaxCallChars) + " characters");
  // With exceptions off, malformed text gives a discarded value, which goes to readCommandCall
  // like any other. The result holds either the reason for a refusal or the parsed command.
  auto read = readCommandCall(json::parse(*text, nullptr, false));
  if (auto* why = std::get_if<std::string>(&read)) return refuse(*why);
  auto& msg = std::get<CommandMessage>(read);
  Invocation call;
  // The label comes from the endpoint and not from the message, so a page cannot call in another
  // window's name.
  call.window = ep.windowLabel;
  call.command = std::move(msg.command);
  call.args = std::move(msg.args);
  ep.dispatcher->dispatch(call, *token, responder);
}

}  // namespace

// The signal's closure owns a heap copy of the shared_ptr, so the endpoint lives at least as long
// as the handler is connected.
void attachMessageChannel(WebKitUserContentManager* manager,
                          std::shared_ptr<IpcEndpoint> endpoint) {
  auto* holder = new std::shared_ptr<IpcEndpoint>(std::move(endpoint));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kMessageChannel,
                                                                         kHostWorld);
  std::string signal = std::string("script-message-with-reply-received::") + kMessageChannel;
  g_signal_connect_data(
      manager, signal.c_str(),
      G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                     gpointer data) -> gboolean {
        auto& ep = *static_cast<std::shared_ptr<IpcEndpoint>*>(data);
        std::shared_ptr<MessageReply> responder;
        bool ran = guarded("an IPC message", [&] {
          responder = std::make_shared<MessageReply>(reply, jsc_value_get_context(message));
          receiveMessage(*ep, message, responder);
        });
        // TRUE tells WebKit that the message is handled, even if the answer comes later. After a
        // throw the error goes through the responder when there is one, and otherwise straight to
        // the reply.
        if (ran) return TRUE;
        if (responder)
          responder->reject("IPC call refused: the message could not be read");
        else
          webkit_script_message_reply_return_error_message(reply, "IPC call refused");
        return TRUE;
      }),
      holder,
      [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<IpcEndpoint>*>(data); },
      G_CONNECT_DEFAULT);
}

void handleBytePost(WebKitURISchemeRequest* request, std::shared_ptr<IpcEndpoint> endpoint) {
  const std::string path = webkit_uri_scheme_request_get_path(request);
  // A search limited to position 0 is a prefix test; what follows the prefix is the command's
  // name.
  if (path.rfind(kIpcPath, 0) != 0) return rejectNow(request, "not a command call");
  if (webkit_uri_scheme_request_get_web_view(request) != endpoint->view ||
      !viewShowsAppOrigin(endpoint->view))
    return rejectNow(request, "IPC call refused: the window does not show the app");
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  // Same-origin calls carry no Origin; any other origin (a sandboxed frame says "null") is refused.
  if (origin && std::strcmp(origin, kAppOrigin) != 0)
    return rejectNow(request, "IPC call refused: wrong origin");
  const char* token = headers ? soup_message_headers_get_one(headers, "X-Vellumry-Token") : nullptr;
  const char* argsText =
      headers ? soup_message_headers_get_one(headers, "X-Vellumry-Args") : nullptr;

  Invocation call;
  call.window = endpoint->windowLabel;
  // Unescapes the name, so "a%3Ab" becomes "a:b". An invalid escape gives null, which must not
  // reach std::string.
  char* command = g_uri_unescape_string(path.c_str() + std::strlen(kIpcPath), nullptr);
  call.command = command ? command : "";
  g_free(command);
  // The header holds percent-encoded JSON: %7B%22a%22%3A1%7D decodes to {"a":1}. A failed decode
  // or parse does not give an object and ends in the refusal below. Without the header, the call
  // keeps its default arguments.
  if (argsText) {
    char* decoded = g_uri_unescape_string(argsText, nullptr);
    json args = json::parse(decoded ? decoded : "", nullptr, false);
    g_free(decoded);
    if (!args.is_object()) {
      endpoint->log.refusal("IPC call refused: arguments are not an object");
      return rejectNow(request, "IPC call refused: arguments are not an object");
    }
    call.args = args;
  }

  // The token is carried along unchecked for the dispatcher to judge. The added reference keeps
  // the request alive during the asynchronous read.
  auto* job = new PostJob{endpoint, WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), call,
                          token ? token : "", nullptr};
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (!body) {
    runPost(job);
    g_object_unref(job->request);
    delete job;
    return;
  }
  job->sink = G_MEMORY_OUTPUT_STREAM(g_memory_output_stream_new_resizable());
  // Collects the body without blocking the main loop. From here the callback owns the job and
  // releases it on success and on failure.
  g_output_stream_splice_async(
      G_OUTPUT_STREAM(job->sink), body,
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                            G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* j = static_cast<PostJob*>(data);
        GError* error = nullptr;
        g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error);
        if (error) {
          rejectNow(j->request, std::string("cannot read the request body: ") + error->message);
          g_error_free(error);
        } else {
          auto* bytes = static_cast<const uint8_t*>(g_memory_output_stream_get_data(j->sink));
          // This is the count of bytes written; the stream's plain size would be that of the
          // allocated buffer.
          size_t size = g_memory_output_stream_get_data_size(j->sink);
          // Copying a very large body can throw for want of memory; the guard turns that into a
          // refusal.
          if (guarded("an IPC call body", [&] { j->call.body.assign(bytes, bytes + size); }))
            runPost(j);
          else
            rejectNow(j->request, "IPC call refused: the body is too large");
        }
        // The bytes point into the sink, so it is released only after they have been copied.
        g_object_unref(j->sink);
        g_object_unref(j->request);
        delete j;
      },
      job);
  // The running read holds its own reference to the stream.
  g_object_unref(body);
}

}  // namespace vellumry
