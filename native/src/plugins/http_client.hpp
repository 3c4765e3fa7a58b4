// Native HTTP requests for the page: create, send, read the body in chunks, cancel. Each origin
// has its own places and its own workers, so a slow server holds up only its own requests; a
// worker runs its origin's sent requests one after another, and callbacks run on it.
#pragma once

#include <chrono>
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
  long timeLimitMs = 0;       // from sending to the last byte of the body; 0: the client's default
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

using HttpClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct HttpClientOptions {
  UrlScope scope{{}};
  std::string caFile;  // empty: the system's root certificates
  ProxyLookup proxy;
  std::string userAgent = "Vellumry";
  size_t bufferLimit = 1 << 20;  // body bytes held before the transfer waits for reads
  size_t chunkSize = 64 << 10;   // largest chunk one read answers
  // Requests held at once for one origin, and for all of them: created and not yet sent, in
  // flight, or with a body not yet read out.
  size_t maxLive = 256;
  size_t maxLiveTotal = 1024;
  // Requests of one origin in flight at once; the others wait their turn, in the order sent.
  size_t maxInFlightPerOrigin = 16;
  milliseconds unsentLifetime{60'000};    // a request not sent within it is dropped
  milliseconds bodyIdleLifetime{60'000};  // a body left unread for this long is dropped
  milliseconds timeLimit{600'000};        // a sent request's default time limit
  milliseconds maxTimeLimit{7'200'000};   // the longest a page may ask for
  std::function<HttpClock::time_point()> now = HttpClock::now;
};

inline constexpr const char* kCancelledMessage = "request cancelled";

// The failure of a request that ran out of time.
std::string timeLimitMessage(long limitMs);

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options);
  ~HttpClient();  // cancels what is in flight and waits for the workers
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Checks the URL against the scope before anything else, and that there is room for one more
  // request; throws std::runtime_error.
  uint64_t create(HttpRequest request);
  void send(uint64_t requestId, std::function<void(HeadResult)> done);
  void readBody(uint64_t responseId, std::function<void(ChunkResult)> done);
  void cancel(uint64_t requestId);
  void cancelBody(uint64_t responseId);

  // Drops requests never sent within their lifetime and bodies left unread within theirs; runs
  // with each new request as well. (A sent request ends at its time limit on its own.)
  void expire();
  // Ends and forgets every request and response: the page that made them is gone.
  void dropAll();

  // Number of requests and responses still held (for tests and leak checks).
  size_t liveCount() const;

  struct Shared;  // state the workers share with the client

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace vellumry
