/*
 * Turns the page's web requests into calls on a shared HTTP client. A request goes in steps: fetch
 * hands it over and answers with an id, fetch_send asks for the status and headers, and
 * fetch_read_body asks for the body one chunk at a time. The last two answer from the client's
 * callbacks, where a failure becomes a rejection. Bad arguments throw before the client is called.
 */
#include "plugins/http.hpp"

#include <cstdint>

namespace vellumry {
namespace {

// Headers stay a list of pairs, so their order and repeated names survive. A missing or null value
// gives no headers; one malformed pair refuses the whole list.
HeaderList headersArg(const nlohmann::json& args) {
  HeaderList out;
  if (!args.contains("headers") || args["headers"].is_null()) return out;
  const auto& h = args["headers"];
  if (!h.is_array()) throw ArgumentError("headers must be a list of [name, value] pairs");
  for (const auto& pair : h) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      throw ArgumentError("headers must be a list of [name, value] pairs");
    out.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return out;
}

std::vector<uint8_t> bodyFrom(const Invocation& call) {
  // The raw body comes first, and "data" is read only when that is empty. With neither, the
  // request has an empty body.
  if (!call.body.empty()) return call.body;
  std::vector<uint8_t> out;
  if (call.args.contains("data") && call.args["data"].is_array())
    for (const auto& b : call.args["data"]) {
      // The type test comes first and refuses -1, 1.5 and text; of the small whole numbers, 255
      // passes and 256 does not.
      if (!b.is_number_unsigned() || b.get<unsigned>() > 255)
        throw ArgumentError("data must be a list of bytes");
      out.push_back(static_cast<uint8_t>(b.get<unsigned>()));
    }
  return out;
}

// "timeout": the request's time limit in milliseconds; 0 when the page leaves it to the client.
long timeLimitArg(const nlohmann::json& args) {
  if (!args.contains("timeout") || args["timeout"].is_null()) return 0;
  const auto& t = args["timeout"];
  // Whole numbers from 1 to 2147483647 pass, so the result fits a long even where that has 32
  // bits. An explicit 0 is refused, because 0 is the value for no limit given.
  if (!t.is_number_integer() || t.get<int64_t>() <= 0 || t.get<int64_t>() > INT32_MAX)
    throw ArgumentError("timeout must be a whole number of milliseconds above 0");
  return static_cast<long>(t.get<int64_t>());
}

nlohmann::json headJson(const HttpHead& head) {
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& [n, v] : head.headers) headers.push_back({n, v});
  return {{"status", head.status},
          {"statusText", head.statusText},
          {"url", head.url},
          {"headers", headers},
          {"rid", head.responseId}};
}

}  // namespace

std::vector<uint8_t> withMarker(const BodyChunk& chunk) {
  std::vector<uint8_t> out = chunk.bytes;
  // The marker is the last byte: 1 ends the body, 0 means more follows. A final chunk of 65, 66
  // becomes 65, 66, 1, and an empty final chunk becomes just 1, so the reader must take one byte
  // off each reply.
  out.push_back(chunk.final ? 1 : 0);
  return out;
}

Plugin makeHttpPlugin(std::shared_ptr<HttpClient> client) {
  Plugin p{"http", {}, [client] { client->dropAll(); }};
  p.commands.emplace_back("fetch", [client](const Invocation& call, ResponderPtr reply) {
    HttpRequest req;
    req.url = stringArg(call.args, "url");
    if (call.args.contains("method") && call.args["method"].is_string())
      req.method = call.args["method"].get<std::string>();
    req.headers = headersArg(call.args);
    req.body = bodyFrom(call);
    // Here and for connectTimeout a value of the wrong type is passed over and the request keeps
    // its default, while a bad "timeout" is refused.
    if (call.args.contains("maxRedirections") && call.args["maxRedirections"].is_number_integer())
      req.maxRedirections = call.args["maxRedirections"].get<int>();
    if (call.args.contains("connectTimeout") && call.args["connectTimeout"].is_number_unsigned())
      req.connectTimeoutMs = call.args["connectTimeout"].get<long>();
    req.timeLimitMs = timeLimitArg(call.args);
    reply->resolve(client->create(std::move(req)));
  });
  p.commands.emplace_back("fetch_send", [client](const Invocation& call, ResponderPtr reply) {
    // The callback holds its own copy of the reply, which therefore outlives this handler. The
    // result is either a head or a failure, and get_if tells them apart without throwing.
    client->send(idArg(call.args, "rid"), [reply](HeadResult r) {
      if (auto* head = std::get_if<HttpHead>(&r))
        reply->resolve(headJson(*head));
      else
        reply->reject(std::get<HttpFailure>(r).message);
    });
  });
  p.commands.emplace_back("fetch_read_body", [client](const Invocation& call, ResponderPtr reply) {
    client->readBody(idArg(call.args, "rid"), [reply](ChunkResult r) {
      if (auto* chunk = std::get_if<BodyChunk>(&r))
        reply->resolveBytes(withMarker(*chunk));
      else
        reply->reject(std::get<HttpFailure>(r).message);
    });
  });
  p.commands.emplace_back("fetch_cancel", [client](const Invocation& call, ResponderPtr reply) {
    client->cancel(idArg(call.args, "rid"));
    reply->resolve(nullptr);
  });
  p.commands.emplace_back("fetch_cancel_body",
                          [client](const Invocation& call, ResponderPtr reply) {
                            client->cancelBody(idArg(call.args, "rid"));
                            reply->resolve(nullptr);
                          });
  return p;
}

}  // namespace vellumry
