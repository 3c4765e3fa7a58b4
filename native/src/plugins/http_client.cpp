/*
 * Runs HTTP requests on libcurl, one blocking transfer per worker thread, and hands heads and body
 * chunks to callbacks. A request is registered by create, started or queued by send, and carried
 * through its redirects by run; libcurl's callbacks fill the Transfer, which readBody drains, and
 * finish settles whatever is still waiting. Shared holds the id maps, the per-origin queues and
 * the worker counts under its own mutex, while a Transfer has a mutex for its own progress. Where
 * both are needed, Shared's is taken first, so code holding a Transfer's lock releases it before
 * touching the maps. Callbacks are called with neither lock held, since they may call straight
 * back into the client.
 */
#include "plugins/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace vellumry {
namespace {

std::string lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

bool isToken(std::string_view s) {
  static const std::string_view extra = "!#$%&'*+-.^_`|~";
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string_view::npos;
  });
}

// No control character: CR, LF and NUL would split or cut the header, the others are refused by
// servers and proxies in ways of their own.
bool isHeaderValue(std::string_view s) {
  // Tab is below 0x20 and so refused too; bytes from 0x80 up pass, which lets UTF-8 values
  // through.
  return std::none_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f;
  });
}

// Set by the client itself, or meaningless once the client has decoded the body.
bool isClientHeader(const std::string& lowerName) {
  // Expects a name already in lower case. The request loop in run skips these headers silently;
  // they do not make a request fail.
  return lowerName == "host" || lowerName == "content-length" || lowerName == "connection" ||
         lowerName == "transfer-encoding" || lowerName == "accept-encoding" ||
         lowerName == "expect" || lowerName == "keep-alive" || lowerName == "upgrade" ||
         lowerName == "te";
}

// Other 3xx answers, such as 304, are not followed and reach the caller as ordinary responses.
bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Serves as the key of the per-origin queues and as the test for dropping credentials on a
// redirect. An address that does not parse stands for itself, so there is still a key to use.
std::string originOf(const std::string& url) {
  auto p = parseHttpUrl(url);
  return p ? p->scheme + "://" + p->host + ":" + std::to_string(p->port) : url;
}

// libcurl's global setup is for the whole process, so several clients share this flag.
std::once_flag curlInit;

}  // namespace

// One request from create to its last body read. The phase goes from Created to Sending, through
// Redirecting and back to Sending for each redirect followed, then to Body, and ends in Done or
// Failed; a failure can come before Body. The maps, a queue and a worker may hold it at once, so
// it outlives its removal from the maps.
struct Transfer {
  enum class Phase { Created, Sending, Redirecting, Body, Done, Failed };

  uint64_t id = 0;
  // Stays 0 until the head is delivered. It is written and looked up under Shared's mutex, not
  // under m.
  uint64_t responseId = 0;
  HttpRequest request;
  std::string origin;  // of the address first asked for: whose places it takes

  std::mutex m;
  // Wakes a worker held in onBodyData by a full buffer: after a read makes room, or when the
  // transfer is cancelled or its body dropped.
  std::condition_variable cv;
  Phase phase = Phase::Created;
  bool cancelled = false;
  // Set by cancelBody, when the head has already been answered; cancelled ends the request at any
  // stage. Either one makes the libcurl callbacks abort the transfer.
  bool bodyDropped = false;
  std::string failure;
  // Moved out under the lock before it is called, so the head is answered at most once.
  std::function<void(HeadResult)> onHead;
  // At most one read waits, and only while chunks is empty; readBody refuses a second.
  std::function<void(ChunkResult)> pendingRead;
  std::deque<std::vector<uint8_t>> chunks;
  // Sum of the sizes in chunks. It can pass bufferLimit by one libcurl write, because the limit is
  // tested before the write is added.
  size_t buffered = 0;

  // the response being read on this hop
  int status = 0;
  std::string statusText;
  HeaderList headers;
  bool hasLocation = false;
  int redirects = 0;
  std::string currentUrl;

  // its lifetime: made, due to end once sent, last read; and the page it belongs to
  HttpClock::time_point created{}, deadline{}, lastRead{};
  long limitMs = 0;
  // The libcurl callbacks can only abort, not say why; this flag lets run report the time limit
  // instead of a generic libcurl error.
  bool timedOut = false;
  // The value of Shared::generation at creation. A mismatch later tells deliverHead that dropAll
  // has run in between.
  uint64_t generation = 0;
};

namespace {

// Takes up to `max` buffered body bytes; the caller holds t.m.
BodyChunk takeChunk(Transfer& t, size_t max) {
  // Joins small pieces and splits a large one. With two pieces of 40000 bytes and a max of 65536,
  // it takes the first whole and 25536 bytes of the second; 14464 stay in front, and buffered
  // falls from 80000 to 14464.
  BodyChunk chunk;
  while (!t.chunks.empty() && chunk.bytes.size() < max) {
    auto& front = t.chunks.front();
    size_t take = std::min(front.size(), max - chunk.bytes.size());
    chunk.bytes.insert(chunk.bytes.end(), front.begin(), front.begin() + take);
    if (take == front.size())
      t.chunks.pop_front();
    else
      front.erase(front.begin(), front.begin() + take);
  }
  t.buffered -= chunk.bytes.size();
  t.cv.notify_all();
  return chunk;
}

}  // namespace

// Owned jointly by the client and its detached threads, so a worker can still use it as it ends.
// The mutex m guards the maps, queues and counters; options is set in the constructor and then
// read without a lock.
struct HttpClient::Shared {
  // One origin's sent requests: how many run, and those waiting for a worker of the origin.
  struct Slots {
    // Counts the origin's workers rather than its requests: a worker that takes the next waiting
    // request keeps its place, so the number does not change.
    size_t running = 0;
    std::deque<std::shared_ptr<Transfer>> waiting;
  };

  HttpClientOptions options;
  mutable std::mutex m;
  std::condition_variable idle;
  std::map<uint64_t, std::shared_ptr<Transfer>> requests;
  std::map<uint64_t, std::shared_ptr<Transfer>> responses;
  std::map<std::string, Slots> origins;
  // Requests and responses draw from the same counter, so their ids do not collide. It starts at
  // 1, which leaves 0 free to mean that there is no response yet.
  uint64_t nextId = 1;
  uint64_t generation = 0;  // moves on when the page's requests are dropped
  int workers = 0;

  HttpClock::time_point now() const { return options.now(); }
  // Requests and responses held, each transfer once, of one origin or of all; the caller holds m.
  size_t liveLocked(const std::string* origin = nullptr) const {
    // After its head a transfer is in both maps, so the second loop skips those whose request is
    // still listed. Request 5 with response 6 counts as one.
    size_t n = 0;
    for (const auto& [id, t] : requests) n += !origin || t->origin == *origin;
    for (const auto& [id, t] : responses)
      n += !requests.count(t->id) && (!origin || t->origin == *origin);
    return n;
  }
  // Takes `t` out of its origin's waiting line; true when it was there. The caller holds m.
  bool unqueueLocked(const std::shared_ptr<Transfer>& t) {
    // Uses find and not operator[], which would leave an empty entry behind for an origin with no
    // workers.
    auto it = origins.find(t->origin);
    if (it == origins.end()) return false;
    auto& line = it->second.waiting;
    auto at = std::find(line.begin(), line.end(), t);
    if (at == line.end()) return false;
    line.erase(at);
    return true;
  }
  // Takes every transfer `pick` chooses out of both maps; the caller holds m.
  template <class Pick>
  std::vector<std::shared_ptr<Transfer>> takeLocked(Pick pick) {
    // A transfer can be met once in each map, hence the search before adding it: the caller then
    // ends it once. In expire, `pick` locks the transfer, which keeps to the order of Shared's
    // mutex first.
    std::vector<std::shared_ptr<Transfer>> out;
    for (auto* map : {&requests, &responses})
      for (auto it = map->begin(); it != map->end();) {
        if (!pick(*it->second)) {
          ++it;
          continue;
        }
        if (std::find(out.begin(), out.end(), it->second) == out.end()) out.push_back(it->second);
        it = map->erase(it);
      }
    return out;
  }

  void run(const std::shared_ptr<Transfer>& t);
  void work(std::shared_ptr<Transfer> t);
  void deliverHead(const std::shared_ptr<Transfer>& t, std::unique_lock<std::mutex>& lock);
  void finish(const std::shared_ptr<Transfer>& t, std::string failure);
  void forget(const std::shared_ptr<Transfer>& t);
};

namespace {

// Passed to libcurl as the callbacks' user pointer. It lives on run's stack and serves all hops of
// the transfer.
struct HopContext {
  HttpClient::Shared* shared;
  std::shared_ptr<Transfer> t;
};

// libcurl calls this for each header line, including the status line and the blank line that ends
// the block. Returning anything but len aborts the transfer.
size_t onHeaderLine(char* data, size_t size, size_t n, void* user) {
  auto* ctx = static_cast<HopContext*>(user);
  auto& t = *ctx->t;
  size_t len = size * n;
  std::string_view line(data, len);
  std::unique_lock<std::mutex> lock(t.m);
  if (t.cancelled) return 0;
  // Once the head is settled, later lines such as trailers after a chunked body must not change
  // it.
  if (t.phase == Transfer::Phase::Body || t.phase == Transfer::Phase::Redirecting) return len;
  // A status line starts a fresh answer: after an interim one, or on the next hop. What the
  // earlier answer left is cleared so that its headers do not mix with these.
  if (line.rfind("HTTP/", 0) == 0) {
    t.headers.clear();
    t.hasLocation = false;
    t.statusText.clear();
    size_t sp = line.find(' ');
    // For "HTTP/1.1 404 Not Found" the space is at 8, so the code is the three characters from 9
    // and the text starts at 12. A line with no space gives status 0.
    t.status =
        sp == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
    if (sp != std::string_view::npos && line.size() > sp + 4)
      t.statusText = trim(line.substr(sp + 4));
    return len;
  }
  if (trim(line).empty()) {
    if (t.status >= 100 && t.status < 200) return len;  // an interim answer; the real one follows
    // When the redirect limit is used up, or is 0, the 3xx answer itself goes to the caller as the
    // response.
    if (isRedirect(t.status) && t.hasLocation && t.redirects < t.request.maxRedirections) {
      t.phase = Transfer::Phase::Redirecting;
      return len;
    }
    ctx->shared->deliverHead(ctx->t, lock);
    return len;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return len;
  std::string name = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
  if (lower(name) == "location") t.hasLocation = true;
  // Repeated names stay separate entries in the order received, as Set-Cookie needs.
  t.headers.emplace_back(std::move(name), std::move(value));
  return len;
}

// Stores body bytes, or passes them to a waiting read at once. When the buffer is full it blocks
// libcurl's thread, so nothing more is read from the connection until the page catches up.
size_t onBodyData(char* data, size_t size, size_t n, void* user) {
  auto* ctx = static_cast<HopContext*>(user);
  auto& t = *ctx->t;
  size_t len = size * n;
  std::unique_lock<std::mutex> lock(t.m);
  if (t.cancelled || t.bodyDropped) return 0;
  if (t.phase != Transfer::Phase::Body) return len;  // a redirect's own body
  const size_t limit = ctx->shared->options.bufferLimit;
  // onProgress cannot run while this callback blocks, so the deadline is checked here as well. The
  // time left is worked out again after each wake.
  while (!t.cancelled && !t.bodyDropped && t.buffered >= limit) {
    auto left = t.deadline - ctx->shared->now();
    if (left <= HttpClock::duration::zero()) {
      t.timedOut = true;
      return 0;
    }
    t.cv.wait_for(lock, left);
  }
  if (t.cancelled || t.bodyDropped) return 0;
  t.chunks.emplace_back(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + len);
  t.buffered += len;
  if (!t.pendingRead) return len;
  auto reader = std::move(t.pendingRead);
  // A moved-from std::function has no specified state, so it is cleared by hand; otherwise the
  // test for a waiting read could still succeed.
  t.pendingRead = nullptr;
  BodyChunk chunk = takeChunk(t, ctx->shared->options.chunkSize);
  // The reader may ask for the next chunk or cancel from inside its callback, and both lock t.m.
  lock.unlock();
  reader(std::move(chunk));
  return len;
}

// libcurl calls this regularly even when no bytes move, which is how a cancel or the deadline
// reaches a silent server's transfer. Returning 1 aborts it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* ctx = static_cast<HopContext*>(user);
  auto& t = *ctx->t;
  std::lock_guard<std::mutex> lock(t.m);
  if (ctx->shared->now() >= t.deadline) t.timedOut = true;
  return t.cancelled || t.bodyDropped || t.timedOut ? 1 : 0;
}

// libcurl keeps only the pointer to the list, so this must outlive curl_easy_perform; each hop
// builds its own. The line text is copied by curl_slist_append.
struct HeaderSlist {
  curl_slist* list = nullptr;
  ~HeaderSlist() { curl_slist_free_all(list); }
  void add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

}  // namespace

void HttpClient::Shared::deliverHead(const std::shared_ptr<Transfer>& t,
                                     std::unique_lock<std::mutex>& lock) {
  // Entered and left with the transfer's lock held, but released in between for the maps and the
  // callback. Body is set first so that the state is already right for anyone who looks in that
  // gap.
  t->phase = Transfer::Phase::Body;
  HttpHead head;
  head.status = t->status;
  head.statusText = t->statusText;
  head.url = t->currentUrl;
  // libcurl has already decoded such a body, so its Content-Encoding and Content-Length no longer
  // fit. A page of 1000 bytes sent as 300 of gzip would otherwise be announced as 300.
  bool decoded = false;
  for (const auto& [name, value] : t->headers) {
    std::string enc = lower(value);
    if (lower(name) == "content-encoding" &&
        (enc == "gzip" || enc == "x-gzip" || enc == "deflate" || enc == "br"))
      decoded = true;
  }
  for (const auto& [name, value] : t->headers) {
    std::string n = lower(name);
    if (decoded && (n == "content-encoding" || n == "content-length")) continue;
    head.headers.emplace_back(name, value);
  }
  auto done = std::move(t->onHead);
  t->onHead = nullptr;
  // Starts the idle period, so a body that is never read can still expire.
  t->lastRead = now();
  lock.unlock();
  {
    std::lock_guard<std::mutex> l(m);
    t->responseId = nextId++;
    // If dropAll ran while the head was on its way, the response is not registered: nobody would
    // be left to read or drop it. The check and the insert share one lock with dropAll's own step.
    if (t->generation == generation) responses[t->responseId] = t;
  }
  head.responseId = t->responseId;
  if (done) done(std::move(head));
  lock.lock();
}

// Settles a transfer: called by run at its end, or by cancel, expire and dropAll for one taken out
// of a queue. If the head was sent and no read is waiting, the entry stays in the maps so that
// later reads can drain the chunks and learn how it ended.
void HttpClient::Shared::finish(const std::shared_ptr<Transfer>& t, std::string failureText) {
  std::unique_lock<std::mutex> lock(t->m);
  bool headSent = t->phase == Transfer::Phase::Body;
  // A cancel wins over whatever error the aborted transfer produced.
  if (t->cancelled) failureText = kCancelledMessage;
  t->phase = failureText.empty() ? Transfer::Phase::Done : Transfer::Phase::Failed;
  t->failure = failureText;
  auto onHead = std::move(t->onHead);
  auto reader = std::move(t->pendingRead);
  t->onHead = nullptr;
  t->pendingRead = nullptr;
  std::optional<BodyChunk> chunk;
  // A read waits only when nothing is buffered, so on success this normally yields an empty chunk,
  // marked as the final one.
  if (reader && failureText.empty()) {
    chunk = takeChunk(*t, options.chunkSize);
    chunk->final = chunk->bytes.empty();
  }
  lock.unlock();
  // forgotten before the answer, so a call the answer prompts finds the ids gone
  if (!headSent || (reader && (!chunk || chunk->final))) forget(t);
  if (!headSent && onHead) onHead(HttpFailure{failureText.empty() ? "no response" : failureText});
  if (reader) {
    if (chunk)
      reader(std::move(*chunk));
    else
      reader(HttpFailure{failureText});
  }
}

void HttpClient::Shared::forget(const std::shared_ptr<Transfer>& t) {
  // Erasing an id that is already gone does nothing, so several paths may forget the same
  // transfer. Callers must not hold its lock here.
  std::lock_guard<std::mutex> l(m);
  requests.erase(t->id);
  if (t->responseId) responses.erase(t->responseId);
}

// Runs `t`, then the requests of its origin waiting behind it, until none waits.
void HttpClient::Shared::work(std::shared_ptr<Transfer> t) {
  const std::string origin = t->origin;
  while (t) {
    run(t);
    // Looking at the line and giving up the place happen under one lock, so send cannot queue a
    // request behind a worker that is just leaving.
    std::lock_guard<std::mutex> l(m);
    Slots& slots = origins[origin];
    t = nullptr;
    if (!slots.waiting.empty()) {
      t = std::move(slots.waiting.front());
      slots.waiting.pop_front();
    } else if (--slots.running == 0) {
      origins.erase(origin);
    }
  }
  std::lock_guard<std::mutex> l(m);
  // Done last, since the destructor waits for this count to reach 0.
  if (--workers == 0) idle.notify_all();
}

void HttpClient::Shared::run(const std::shared_ptr<Transfer>& t) {
  bool cancelled;
  {
    std::lock_guard<std::mutex> l(t->m);
    cancelled = t->cancelled;
  }
  if (cancelled) return finish(t, kCancelledMessage);  // while it waited its turn
  // A null handle skips the loop below and ends in a failure, so the caller still gets an answer.
  CURL* h = curl_easy_init();
  HopContext ctx{this, t};
  std::string failureText;
  // A private copy, since redirects change its address, method, headers and body.
  HttpRequest req;
  long limitMs = 0;
  HttpClock::time_point deadline;
  {
    std::lock_guard<std::mutex> l(t->m);
    req = t->request;
    t->currentUrl = req.url;
    limitMs = t->limitMs;
    deadline = t->deadline;
  }
  char errorBuffer[CURL_ERROR_SIZE];
  while (h) {
    // Clears the previous hop's options, such as its method and body, but keeps the handle's open
    // connections for reuse.
    curl_easy_reset(h);
    // libcurl does not fill the buffer for every error; when it stays empty, the general text for
    // the code is used.
    errorBuffer[0] = 0;
    HeaderSlist headers;
    bool hasAgent = false;
    for (const auto& [name, value] : req.headers) {
      std::string n = lower(name);
      if (isClientHeader(n)) continue;
      if (n == "user-agent") hasAgent = true;
      // A trailing semicolon is libcurl's way to send a header with an empty value; "Name:" would
      // remove the header instead.
      headers.add(value.empty() ? name + ";" : name + ": " + value);
    }
    // Removes the Expect header libcurl may add to larger bodies, and with it the wait for a 100
    // answer.
    headers.add("Expect:");
    curl_easy_setopt(h, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by this loop, because each new address has to pass the scope and may
    // have to lose headers.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals, which do not mix with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &ctx);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBodyData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ctx);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &ctx);
    // Without this libcurl does not call onProgress, and a stalled request would not notice a
    // cancel.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    if (!hasAgent) curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
    if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    if (req.connectTimeoutMs > 0)
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, req.connectTimeoutMs);
    // The limit covers all hops and the wait in the queue: with 10000 ms and 7000 spent, this hop
    // gets 3000. Rounding up keeps the last fraction of a millisecond from becoming 0, which
    // libcurl reads as no limit.
    auto left = std::chrono::ceil<milliseconds>(deadline - now()).count();
    if (left <= 0) {
      failureText = timeLimitMessage(limitMs);
      break;
    }
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    // Asked again on each hop, as a redirect may lead to a host with another proxy.
    std::string proxy = options.proxy ? options.proxy(req.url) : std::string();
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
    if (req.method == "GET") {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (req.method == "HEAD") {
      // A plain custom method would leave libcurl waiting for a body that a HEAD answer does not
      // have.
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, req.method.c_str());
      if (!req.body.empty() || req.method == "POST" || req.method == "PUT" ||
          req.method == "PATCH") {
        // The explicit size lets the body hold NUL bytes. libcurl does not copy the data, so
        // req.body must stay unchanged until the transfer returns.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS,
                         req.body.empty() ? "" : reinterpret_cast<const char*>(req.body.data()));
      }
    }
    CURLcode rc = curl_easy_perform(h);

    // The flags are read before rc, because an abort from a callback shows up there only as a
    // generic error. The lock ends with the loop body, before finish takes it again.
    std::unique_lock<std::mutex> lock(t->m);
    if (t->cancelled) {
      failureText = kCancelledMessage;
      break;
    }
    // A libcurl timeout before the deadline, such as the connect timeout, keeps libcurl's own
    // message.
    if (t->timedOut || (rc == CURLE_OPERATION_TIMEDOUT && now() >= deadline)) {
      failureText = timeLimitMessage(limitMs);
      break;
    }
    if (t->phase != Transfer::Phase::Redirecting) {
      if (rc != CURLE_OK)
        failureText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
      else if (t->phase != Transfer::Phase::Body)
        failureText = "the server sent no answer";
      break;
    }
    char* location = nullptr;
    // libcurl resolves a relative Location against the current address. The string belongs to the
    // handle and is used before the next hop starts.
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (!location) {
      failureText = "the redirect names no valid address";
      break;
    }
    auto next = options.scope.allow(location);
    if (!next) {
      failureText = notInScopeMessage(location);
      break;
    }
    // A POST answered with 302 goes on as a GET without its body or the headers describing it,
    // while a PUT answered with 302 stays a PUT. 307 and 308 keep method and body.
    int status = t->status;
    if ((status == 303 && req.method != "HEAD") ||
        ((status == 301 || status == 302) && req.method == "POST")) {
      req.method = "GET";
      req.body.clear();
      std::erase_if(req.headers, [](const auto& hv) {
        std::string n = lower(hv.first);
        return n == "content-type" || n == "content-encoding" || n == "content-language" ||
               n == "content-location";
      });
    }
    // A change of scheme or port counts as well as one of host. The headers are removed from the
    // copy, so they do not return if a later hop leads back to the first origin.
    if (originOf(*next) != originOf(req.url))
      std::erase_if(req.headers, [](const auto& hv) {
        std::string n = lower(hv.first);
        return n == "authorization" || n == "cookie" || n == "proxy-authorization";
      });
    req.url = *next;
    t->currentUrl = *next;
    t->redirects++;
    // onHeaderLine ignores lines while the phase is Redirecting, so it must be reset before the
    // next hop.
    t->phase = Transfer::Phase::Sending;
  }
  if (!h) failureText = "cannot start a request";
  if (h) curl_easy_cleanup(h);
  finish(t, failureText);
}

HttpClient::HttpClient(HttpClientOptions options) : shared_(std::make_shared<Shared>()) {
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  shared_->options = std::move(options);
}

HttpClient::~HttpClient() {
  std::unique_lock<std::mutex> l(shared_->m);
  // Queued requests are marked too; workers still pick them up and fail them without sending.
  for (auto* map : {&shared_->requests, &shared_->responses})
    for (auto& [id, t] : *map) {
      std::lock_guard<std::mutex> tl(t->m);
      t->cancelled = true;
      t->cv.notify_all();
    }
  // The wait releases the mutex, which workers need in order to end. The client must not be
  // destroyed from a callback on a worker, since that worker would be waiting for itself.
  shared_->idle.wait(l, [&] { return shared_->workers == 0; });
}

uint64_t HttpClient::create(HttpRequest request) {
  auto allowed = shared_->options.scope.allow(request.url);
  if (!allowed) throw std::runtime_error(notInScopeMessage(request.url));
  const auto& o = shared_->options;
  // 0 selects the default; a negative value is kept and then refused.
  long limit = request.timeLimitMs ? request.timeLimitMs : static_cast<long>(o.timeLimit.count());
  if (limit <= 0)
    throw std::runtime_error("the time limit must be a number of milliseconds above 0");
  if (limit > o.maxTimeLimit.count())
    throw std::runtime_error("the time limit may be at most " +
                             std::to_string(o.maxTimeLimit.count()) + " ms");
  std::string method = request.method.empty() ? "GET" : request.method;
  // Done before the list of refused methods is consulted, so "trace" is caught as well.
  std::transform(method.begin(), method.end(), method.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (!isToken(method)) throw std::runtime_error("invalid method: " + request.method);
  if (method == "CONNECT" || method == "TRACE" || method == "TRACK")
    throw std::runtime_error("method not allowed: " + method);
  for (const auto& [name, value] : request.headers)
    if (!isToken(name) || !isHeaderValue(value))
      throw std::runtime_error("invalid header: " + name);
  request.method = method;
  request.url = *allowed;
  if (request.maxRedirections < 0) request.maxRedirections = 0;
  // Frees stale places before they are counted. It takes Shared's mutex itself, so it has to come
  // before the lock below.
  expire();
  auto t = std::make_shared<Transfer>();
  t->origin = originOf(request.url);
  t->request = std::move(request);
  t->limitMs = limit;
  t->created = shared_->now();
  // Counting and inserting share one lock, so two callers cannot both take the last place.
  std::lock_guard<std::mutex> l(shared_->m);
  auto full = [](size_t n, const char* where) {
    return std::runtime_error("too many requests: " + std::to_string(n) +
                              " are waiting to be sent, " + "in flight or holding an unread body" +
                              where + "; send, read or cancel some first");
  };
  if (shared_->liveLocked(&t->origin) >= o.maxLive) throw full(o.maxLive, "");
  if (shared_->liveLocked() >= o.maxLiveTotal) throw full(o.maxLiveTotal, " across all servers");
  t->id = shared_->nextId++;
  t->generation = shared_->generation;
  shared_->requests[t->id] = t;
  return t->id;
}

// Failures found here are answered on the calling thread, later ones mostly by a worker. A request
// over the origin's limit is queued, and a finishing worker picks it up.
void HttpClient::send(uint64_t requestId, std::function<void(HeadResult)> done) {
  std::shared_ptr<Transfer> t;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    auto it = shared_->requests.find(requestId);
    if (it != shared_->requests.end()) t = it->second;
  }
  if (!t) return done(HttpFailure{"unknown request id " + std::to_string(requestId)});
  std::unique_lock<std::mutex> tl(t->m);
  if (t->cancelled) {
    tl.unlock();
    shared_->forget(t);
    return done(HttpFailure{kCancelledMessage});
  }
  if (t->phase != Transfer::Phase::Created) {
    tl.unlock();
    return done(HttpFailure{"request " + std::to_string(requestId) + " was already sent"});
  }
  // Set under the lock, so a second send of the same id is refused.
  t->phase = Transfer::Phase::Sending;
  t->onHead = std::move(done);
  // The clock starts now, so time spent in the queue counts against the limit.
  t->deadline = shared_->now() + milliseconds(t->limitMs);
  tl.unlock();
  auto shared = shared_;
  {
    std::lock_guard<std::mutex> l(shared->m);
    auto& slots = shared->origins[t->origin];
    if (slots.running >= shared->options.maxInFlightPerOrigin) {
      slots.waiting.push_back(t);
      return;
    }
    slots.running++;
    // Counted before the thread exists, so the destructor cannot miss a worker that is just
    // starting.
    shared->workers++;
  }
  std::thread([shared, t] { shared->work(t); }).detach();
}

void HttpClient::readBody(uint64_t responseId, std::function<void(ChunkResult)> done) {
  std::shared_ptr<Transfer> t;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    auto it = shared_->responses.find(responseId);
    if (it != shared_->responses.end()) t = it->second;
  }
  if (!t) return done(HttpFailure{"unknown response id " + std::to_string(responseId)});
  std::unique_lock<std::mutex> lock(t->m);
  t->lastRead = shared_->now();
  if (t->cancelled || t->bodyDropped) {
    lock.unlock();
    return done(HttpFailure{kCancelledMessage});
  }
  if (t->pendingRead) {
    lock.unlock();
    return done(HttpFailure{"a read of this body is already waiting"});
  }
  // Buffered data comes before the phase checks, so a page gets all that arrived even if the
  // transfer has since ended or failed.
  if (!t->chunks.empty()) {
    BodyChunk chunk = takeChunk(*t, shared_->options.chunkSize);
    lock.unlock();
    return done(std::move(chunk));
  }
  // The final empty read also forgets the transfer; another read then fails with an unknown id.
  if (t->phase == Transfer::Phase::Done) {
    lock.unlock();
    shared_->forget(t);
    return done(BodyChunk{{}, true});
  }
  if (t->phase == Transfer::Phase::Failed) {
    std::string failure = t->failure;
    lock.unlock();
    shared_->forget(t);
    return done(HttpFailure{failure});
  }
  // Answered later by onBodyData or finish, or failed by a cancel, an expiry or dropAll.
  t->pendingRead = std::move(done);
}

void HttpClient::cancel(uint64_t requestId) {
  std::shared_ptr<Transfer> t;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    auto it = shared_->requests.find(requestId);
    if (it != shared_->requests.end()) t = it->second;
  }
  if (!t) return;
  std::unique_lock<std::mutex> lock(t->m);
  // An unsent request is simply forgotten, and a queued one is finished below. For a running one
  // the flag makes libcurl's callbacks abort, and its worker answers.
  t->cancelled = true;
  t->cv.notify_all();
  bool idle = t->phase == Transfer::Phase::Created;
  auto reader = std::move(t->pendingRead);
  t->pendingRead = nullptr;
  lock.unlock();
  if (reader) reader(HttpFailure{kCancelledMessage});
  if (idle) return shared_->forget(t);
  bool waiting;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    // Whoever takes the transfer out of the line finishes it. If a worker was quicker, this is
    // false and the worker does so.
    waiting = shared_->unqueueLocked(t);
  }
  if (waiting) shared_->finish(t, kCancelledMessage);
}

void HttpClient::cancelBody(uint64_t responseId) {
  std::shared_ptr<Transfer> t;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    auto it = shared_->responses.find(responseId);
    if (it == shared_->responses.end()) return;
    t = it->second;
  }
  std::unique_lock<std::mutex> lock(t->m);
  // The worker may still be receiving; its next callback sees the flag and stops. The buffer is
  // emptied at once, not when the worker ends.
  t->bodyDropped = true;
  t->chunks.clear();
  t->buffered = 0;
  t->cv.notify_all();
  auto reader = std::move(t->pendingRead);
  t->pendingRead = nullptr;
  lock.unlock();
  if (reader) reader(HttpFailure{kCancelledMessage});
  shared_->forget(t);
}

namespace {

// Ends a transfer that was taken out of the maps; a read waiting on it fails.
void endTransfer(Transfer& t) {
  // A pending head callback is left alone: the worker, or finish for a queued request, answers it.
  std::unique_lock<std::mutex> lock(t.m);
  t.cancelled = true;
  t.cv.notify_all();
  auto reader = std::move(t.pendingRead);
  t.pendingRead = nullptr;
  lock.unlock();
  if (reader) reader(HttpFailure{kCancelledMessage});
}

}  // namespace

void HttpClient::expire() {
  const auto now = shared_->now();
  const auto& o = shared_->options;
  std::vector<std::shared_ptr<Transfer>> stale, late;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    stale = shared_->takeLocked([&](Transfer& t) {
      std::lock_guard<std::mutex> tl(t.m);
      if (t.phase == Transfer::Phase::Created) return now - t.created >= o.unsentLifetime;
      // A sent request with no head yet is left to its time limit. A waiting read also keeps a
      // body alive, since then the server is slow and not the page.
      bool answered = t.responseId != 0 && t.phase != Transfer::Phase::Sending &&
                      t.phase != Transfer::Phase::Redirecting;
      return answered && !t.pendingRead && now - t.lastRead >= o.bodyIdleLifetime;
    });
    // sent requests still waiting for their turn when their time is up
    for (auto& [origin, slots] : shared_->origins)
      std::erase_if(slots.waiting, [&](const std::shared_ptr<Transfer>& t) {
        std::lock_guard<std::mutex> tl(t->m);
        if (now < t->deadline) return false;
        late.push_back(t);
        return true;
      });
  }
  // The callbacks run after the lock is released, as they may call the client again.
  for (auto& t : stale) endTransfer(*t);
  for (auto& t : late) shared_->finish(t, timeLimitMessage(t->limitMs));
}

void HttpClient::dropAll() {
  std::vector<std::shared_ptr<Transfer>> all, waiting;
  {
    std::lock_guard<std::mutex> l(shared_->m);
    // Raised under the same lock that empties the maps, so a head arriving later cannot put its
    // response back.
    shared_->generation++;
    all = shared_->takeLocked([](Transfer&) { return true; });
    for (auto& [origin, slots] : shared_->origins) {
      // These are also among those just taken from the maps: endTransfer marks them cancelled,
      // then finish answers their head callbacks, as no worker will reach them.
      waiting.insert(waiting.end(), slots.waiting.begin(), slots.waiting.end());
      slots.waiting.clear();
    }
  }
  for (auto& t : all) endTransfer(*t);
  for (auto& t : waiting) shared_->finish(t, kCancelledMessage);
}

size_t HttpClient::liveCount() const {
  std::lock_guard<std::mutex> l(shared_->m);
  return shared_->liveLocked();
}

std::string timeLimitMessage(long limitMs) {
  return "request timed out: it took longer than its time limit of " + std::to_string(limitMs) +
         " ms";
}

}  // namespace vellumry
