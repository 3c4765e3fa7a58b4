// Native HTTP requests for the page: create, send, read the body in chunks, cancel. Each sent
// request runs on its own worker thread; callbacks run on that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "scope/url_scope.hpp"

namespace vellumry {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HeaderList headers;
  std::vector<uint8_t> body;
  int maxRedirections = 20;
  long connectTimeoutMs = 0;  // 0: the client's default
};

struct HttpHead {
  int status = 0;
  std::string statusText;
  std::string url;  // after redirects
  HeaderList headers;
  uint64_t responseId = 0;
};

struct BodyChunk {
  std::vector<uint8_t> bytes;
  bool final = false;  // the empty read after the last data
};

struct HttpFailure {
  std::string message;
};

using HeadResult = std::variant<HttpHead, HttpFailure>;
using ChunkResult = std::variant<BodyChunk, HttpFailure>;

// The proxy for a URL ("http://proxy:3128"), or "" for a direct connection.
using ProxyLookup = std::function<std::string(const std::string& url)>;

struct HttpClientOptions {
  UrlScope scope{{}};
  std::string caFile;  // empty: the system's root certificates
  ProxyLookup proxy;
  std::string userAgent = "Vellumry";
  size_t bufferLimit = 1 << 20;  // body bytes held before the transfer waits for reads
  size_t chunkSize = 64 << 10;   // largest chunk one read answers
};

inline constexpr const char* kCancelledMessage = "request cancelled";

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options);
  ~HttpClient();  // cancels what is in flight and waits for the workers
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Checks the URL against the scope before anything else; throws std::runtime_error.
  uint64_t create(HttpRequest request);
  void send(uint64_t requestId, std::function<void(HeadResult)> done);
  void readBody(uint64_t responseId, std::function<void(ChunkResult)> done);
  void cancel(uint64_t requestId);
  void cancelBody(uint64_t responseId);

  // Number of requests and responses still held (for tests and leak checks).
  size_t liveCount() const;

  struct Shared;  // state the workers share with the client

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace vellumry
