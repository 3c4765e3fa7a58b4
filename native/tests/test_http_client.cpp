// The HTTP plug-in against the loopback HTTPS server: status, headers, chunked bodies,
// redirects, cancelling, and the scope checked before any connection.
#include <gtest/gtest.h>

#include <atomic>

#include "plugins/http.hpp"
#include "support/https_server.hpp"
#include "support/recording_reply.hpp"

namespace vellumry {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::LoopbackServer;

// Each test gets a fresh client and plug-in in SetUp, while one server serves them all. A test
// goes through the commands as a page does: create() sends "fetch" and gets a request id,
// call("fetch_send") answers with the head and a second id, and readAll() uses that second id to
// fetch the body. Tests that need other limits start from options() and hand the result to use()
// before making any request.
class HttpPlugin : public ::testing::Test {
 protected:
  // The server lives as long as the suite, so its /stats counters carry over from test to test.
  // Counts of connections and held requests are therefore compared with a value read beforehand,
  // not with zero.
  static void SetUpTestSuite() { server = new LoopbackServer(LoopbackServer::start()); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    // Chunks of 16384 bytes and a buffer of 65536 are small beside the 300000-byte body requested
    // later, so that body needs many reads and cannot fit in the buffer at once.
    HttpClientOptions o = options();
    o.chunkSize = 16 << 10;
    o.bufferLimit = 64 << 10;
    use(std::move(o));
  }

  HttpClientOptions options() const {
    HttpClientOptions o;
    o.scope = UrlScope({"https://localhost:" + std::to_string(server->port) + "/*",
                        "https://localhost:" + std::to_string(server->port2) + "/*"});
    o.caFile = server->ca;
    return o;
  }

  // Replaces the client and plug-in with ones made with `o`.
  void use(HttpClientOptions o) {
    // The client comes first because the plug-in is built around it. Keeping it in a member lets
    // tests ask it for liveCount() or call expire() beside the commands.
    client = std::make_shared<HttpClient>(std::move(o));
    plugin = makeHttpPlugin(client);
  }

  // Runs one command and waits for its answer. Commands are looked up by their bare name, while
  // the invocation carries the "http:" prefix. A name that matches no command leaves the reply
  // unanswered, so a typing mistake shows up as a failure after the full 15 seconds.
  Answer call(const std::string& name, json args, std::string body = "") {
    Invocation inv{"main", "http:" + name, std::move(args), {body.begin(), body.end()}};
    auto reply = testing::RecordingReply::make();
    for (auto& [n, h] : plugin.commands)
      if (n == name) {
        // A handler may refuse by throwing instead of using the reply. Turning the exception into
        // a rejection lets tests compare .error in the same way for both.
        try {
          h(inv, reply);
        } catch (const std::exception& e) {
          reply->reject(e.what());
        }
      }
    auto a = reply->wait(15000);
    EXPECT_TRUE(a.has_value()) << name << " gave no answer";
    // The expectation above does not stop the test, so a missing answer still has to yield
    // something the caller can inspect.
    return a.value_or(Answer{Answer::Error, {}, {}, "no answer"});
  }

  // Makes a request without sending it and returns its id, or 0 if that failed. The arguments are
  // taken by value, so adding the url leaves the caller's object as it was.
  uint64_t create(const std::string& path, json extra = json::object(), std::string body = "") {
    extra["url"] = server->url(path);
    Answer a = call("fetch", extra, body);
    EXPECT_EQ(a.kind, Answer::Value) << a.error;
    return a.value.is_number() ? a.value.get<uint64_t>() : 0;
  }

  // Reads chunks until the final marker; every chunk ends in its marker byte.
  std::string readAll(uint64_t rid, int* reads = nullptr) {
    std::string out;
    // The bound keeps a body whose final marker never arrives from looping forever.
    for (int i = 0; i < 10000; ++i) {
      Answer a = call("fetch_read_body", {{"rid", rid}});
      EXPECT_EQ(a.kind, Answer::Bytes) << a.error;
      // An error or an empty answer must end the loop here, since back() on an empty vector is
      // undefined.
      if (a.kind != Answer::Bytes || a.bytes.empty()) break;
      if (reads) ++*reads;
      // The last byte is no part of the body: 0 means more may follow, 1 means the body is over. A
      // read of 1001 bytes with marker 0 thus adds 1000 to the result.
      uint8_t marker = a.bytes.back();
      if (marker == 1) {
        EXPECT_EQ(a.bytes.size(), 1u) << "the final read carries no data";
        break;
      }
      EXPECT_EQ(marker, 0);
      out.append(a.bytes.begin(), a.bytes.end() - 1);
    }
    return out;
  }

  static LoopbackServer* server;
  std::shared_ptr<HttpClient> client;
  Plugin plugin;
};

LoopbackServer* HttpPlugin::server = nullptr;

// A header list as the page sends it: [[name, value], ...].
json pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
  // Starting from an array makes an empty list come out as [] rather than null.
  json out = json::array();
  for (const auto& [n, v] : list) out.push_back(json::array({n, v}));
  return out;
}

// The name must match exactly, and the callers here use lower case. A header that is absent reads
// as an empty string, which is how the gzip test checks that one was removed.
std::string header(const json& head, const std::string& name) {
  for (const auto& h : head["headers"])
    if (h[0].get<std::string>() == name) return h[1];
  return "";
}

TEST_F(HttpPlugin, StatusHeadersAndBody) {
  uint64_t rid = create("/hello");
  Answer head = call("fetch_send", {{"rid", rid}});
  ASSERT_EQ(head.kind, Answer::Value) << head.error;
  EXPECT_EQ(head.value["status"], 200);
  EXPECT_EQ(head.value["statusText"], "OK");
  EXPECT_EQ(head.value["url"], server->url("/hello"));
  EXPECT_EQ(header(head.value, "x-test"), "loopback");
  EXPECT_EQ(header(head.value, "content-type"), "text/plain");
  // The id in the head names the body, and is the one to read with; the id from create() names the
  // request.
  EXPECT_EQ(readAll(head.value["rid"]), "hello from loopback");
  // Reading up to the final marker uses up the response id, so one more read finds nothing under
  // it and the client holds no live request.
  EXPECT_EQ(call("fetch_read_body", {{"rid", head.value["rid"]}}).error,
            "unknown response id " + std::to_string(head.value["rid"].get<uint64_t>()));
  EXPECT_EQ(client->liveCount(), 0u);
}

TEST_F(HttpPlugin, ErrorStatusesAreAnswersWithTheirReason) {
  // A 404 or 500 is a Value answer like any other; Error is kept for requests that got no usable
  // response. The 204 case also covers a response without a body, whose first read is already the
  // final one.
  for (int code : {204, 404, 500}) {
    Answer head = call("fetch_send", {{"rid", create("/status?code=" + std::to_string(code))}});
    ASSERT_EQ(head.kind, Answer::Value) << head.error;
    EXPECT_EQ(head.value["status"], code);
    EXPECT_EQ(head.value["statusText"], "Custom Reason");
    EXPECT_EQ(readAll(head.value["rid"]), code == 204 ? "" : "status " + std::to_string(code));
  }
}

TEST_F(HttpPlugin, ChunkedAndLargeBodiesArriveInChunks) {
  Answer head = call("fetch_send", {{"rid", create("/chunked")}});
  EXPECT_EQ(readAll(head.value["rid"]), "chunk-0\nchunk-1\nchunk-2\nchunk-3\nchunk-4\n");
  int reads = 0;
  head = call("fetch_send", {{"rid", create("/big?n=300000")}});
  std::string big = readAll(head.value["rid"], &reads);
  ASSERT_EQ(big.size(), 300000u);
  // Samples every 9973rd byte instead of all 300000. The expected pattern repeats every 251 bytes,
  // so the byte at 9973 must be 184, and a lost or repeated chunk would normally shift the values.
  for (size_t i = 0; i < big.size(); i += 9973)
    ASSERT_EQ(static_cast<uint8_t>(big[i]), i % 251) << i;
  // The division gives 18. The count also includes the final read that holds just the marker, so
  // the bound leaves a little room.
  EXPECT_GE(reads, 300000 / (16 << 10));  // no read answers more than one chunk
}

TEST_F(HttpPlugin, MethodHeadersAndBodyReachTheServer) {
  // The length is given because the text holds a zero byte: 6 + 1 + 4 = 11. Without it the string
  // would end after "binary", and the server would report 6.
  std::string body("binary\0body", 11);
  uint64_t rid =
      create("/echo",
             {{"method", "put"},
              {"headers", pairs({{"X-One", "1"}, {"Content-Type", "application/x-test"}})}},
             body);
  Answer head = call("fetch_send", {{"rid", rid}});
  json echo = json::parse(readAll(head.value["rid"]));
  // The page wrote "put"; the server must see it in upper case.
  EXPECT_EQ(echo["method"], "PUT");
  EXPECT_EQ(echo["headers"]["x-one"], "1");
  EXPECT_EQ(echo["headers"]["content-type"], "application/x-test");
  EXPECT_EQ(echo["length"], 11);
  // The page set no such header, so this value comes from the client.
  EXPECT_EQ(echo["headers"]["user-agent"], "Vellumry");
  head = call("fetch_send", {{"rid", create("/echo", {{"method", "POST"}})}});
  echo = json::parse(readAll(head.value["rid"]));
  // A POST without a body still has to state a length of 0, rather than leave the header out.
  EXPECT_EQ(echo["length"], 0);
  EXPECT_EQ(echo["headers"]["content-length"], "0");
}

TEST_F(HttpPlugin, CompressedAnswersAreDecodedWithoutTheirEncodingHeaders) {
  Answer head = call("fetch_send", {{"rid", create("/gzip")}});
  // The page receives the decoded bytes, so a header that still named the encoding would describe
  // a body it never sees.
  EXPECT_EQ(header(head.value, "content-encoding"), "");
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += "squeezed text ";
  EXPECT_EQ(readAll(head.value["rid"]), expected);
}

TEST_F(HttpPlugin, RedirectsAreFollowedWithinTheScope) {
  Answer head = call("fetch_send", {{"rid", create("/redirect?hops=3")}});
  EXPECT_EQ(head.value["status"], 200);
  // The head reports the address that finally answered, not the one the page asked for.
  EXPECT_EQ(head.value["url"], server->url("/hello"));
  EXPECT_EQ(readAll(head.value["rid"]), "hello from loopback");

  // With no redirections allowed, the redirect itself becomes the answer instead of an error, its
  // location still showing the one hop left to go.
  head = call("fetch_send", {{"rid", create("/redirect?hops=2", {{"maxRedirections", 0}})}});
  EXPECT_EQ(head.value["status"], 302);
  EXPECT_EQ(header(head.value, "location").rfind("/redirect?hops=1", 0), 0u);
  call("fetch_cancel_body", {{"rid", head.value["rid"]}});

  // 303 turns a POST into a GET without its body
  head = call(
      "fetch_send",
      {{"rid", create("/redirect?code=303&to=/echo",
                      {{"method", "POST"}, {"headers", pairs({{"Content-Type", "text/plain"}})}},
                      "payload")}});
  json echo = json::parse(readAll(head.value["rid"]));
  EXPECT_EQ(echo["method"], "GET");
  EXPECT_EQ(echo["length"], 0);
  EXPECT_FALSE(echo["headers"].contains("content-type"));

  // 307 keeps the method and body
  head = call("fetch_send",
              {{"rid", create("/redirect?code=307&to=/echo", {{"method", "POST"}}, "kept")}});
  echo = json::parse(readAll(head.value["rid"]));
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(echo["body"], "kept");
}

TEST_F(HttpPlugin, CredentialsStayWithTheirOrigin) {
  // The two ports share a host name but are different origins. Crossing from one to the other
  // drops the Authorization header and keeps the ordinary one.
  Answer head =
      call("fetch_send",
           {{"rid",
             create("/redirect-other-port",
                    {{"headers", pairs({{"Authorization", "Bearer secret"}, {"X-Keep", "y"}})}})}});
  json echo = json::parse(readAll(head.value["rid"]));
  EXPECT_EQ(head.value["url"], "https://localhost:" + std::to_string(server->port2) + "/echo");
  EXPECT_FALSE(echo["headers"].contains("authorization"));
  EXPECT_EQ(echo["headers"]["x-keep"], "y");
  // The control case: a redirect that stays on the same origin keeps the credentials, so they are
  // not simply dropped on every hop.
  head = call("fetch_send",
              {{"rid", create("/redirect?to=/echo",
                              {{"headers", pairs({{"Authorization", "Bearer secret"}})}})}});
  echo = json::parse(readAll(head.value["rid"]));
  EXPECT_EQ(echo["headers"]["authorization"], "Bearer secret");
}

TEST_F(HttpPlugin, RedirectOutOfTheScopeFails) {
  // The first address is in scope and its redirect target is not, so the scope has to be checked
  // again for the target. The failure arrives with the send, because fetch alone cannot know of
  // the redirect.
  Answer head = call("fetch_send", {{"rid", create("/redirect-out")}});
  EXPECT_EQ(head.kind, Answer::Error);
  EXPECT_EQ(head.error, "url not allowed on the configured scope: https://127.0.0.1:" +
                            std::to_string(server->port) + "/hello");
}

TEST_F(HttpPlugin, RefusedUrlMakesNoConnection) {
  int before = server->getJson("/stats")["connections"];
  // Each address departs from the scope in one way: the host, the scheme, text after the port, or
  // a user name before the host.
  for (std::string url : {"https://127.0.0.1:" + std::to_string(server->port) + "/hello",
                          "http://localhost:" + std::to_string(server->port) + "/hello",
                          "https://localhost:" + std::to_string(server->port) + ".evil/hello",
                          "https://user@localhost:" + std::to_string(server->port) + "/hello"}) {
    Answer a = call("fetch", {{"url", url}});
    EXPECT_EQ(a.kind, Answer::Error) << url;
    EXPECT_EQ(a.error, "url not allowed on the configured scope: " + url);
  }
  // Asking for the stats is itself a connection: if the first reading was 7, the second must be 8,
  // and anything higher means a refused address was contacted.
  int after = server->getJson("/stats")["connections"];
  EXPECT_EQ(after, before + 1) << "only the two stats requests connect";
}

TEST_F(HttpPlugin, AbortMidBodyEndsTheTransfer) {
  uint64_t rid = create("/stall");
  Answer head = call("fetch_send", {{"rid", rid}});
  ASSERT_EQ(head.kind, Answer::Value);
  uint64_t body = head.value["rid"];
  Answer first = call("fetch_read_body", {{"rid", body}});
  ASSERT_EQ(first.kind, Answer::Bytes);
  // 1000 bytes of body and the marker byte.
  EXPECT_EQ(first.bytes.size(), 1001u);
  // a read waiting for data that never comes is answered by the cancel
  auto pending = testing::RecordingReply::make();
  // The handler is called directly because call() would block on a read that gets no answer until
  // the cancel below.
  for (auto& [n, h] : plugin.commands)
    if (n == "fetch_read_body")
      h(Invocation{"main", "http:fetch_read_body", {{"rid", body}}, {}}, pending);
  EXPECT_FALSE(pending->wait(200).has_value());
  // The cancel names the request's id, yet it must reach the read waiting under the body's id.
  EXPECT_EQ(call("fetch_cancel", {{"rid", rid}}).kind, Answer::Value);
  auto cancelled = pending->wait(5000);
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_EQ(cancelled->error, "request cancelled");
  // Dropping the body of a request that is already cancelled is answered normally, so a page may
  // clean up in either order.
  EXPECT_EQ(call("fetch_cancel_body", {{"rid", body}}).kind, Answer::Value);
  // The server notices the closed connection in its own time, so this asks up to 50 times at 50
  // ms, about 2.5 seconds.
  for (int i = 0; i < 50 && server->getJson("/stats")["closedEarly"] == 0; ++i) usleep(50000);
  EXPECT_GE(server->getJson("/stats")["closedEarly"].get<int>(), 1);
  EXPECT_EQ(client->liveCount(), 0u);
}

TEST_F(HttpPlugin, CancelBeforeSendAndUnknownIds) {
  uint64_t rid = create("/hello");
  call("fetch_cancel", {{"rid", rid}});
  EXPECT_EQ(call("fetch_send", {{"rid", rid}}).error, "unknown request id " + std::to_string(rid));
  EXPECT_EQ(call("fetch_send", {{"rid", 424242}}).error, "unknown request id 424242");
  EXPECT_EQ(call("fetch_read_body", {{"rid", 424242}}).error, "unknown response id 424242");
  // An id sent as text counts as missing; it is not converted to a number.
  EXPECT_EQ(call("fetch_send", {{"rid", "1"}}).error, "missing id argument \"rid\"");
}

TEST_F(HttpPlugin, BadRequestsAreRefusedBeforeSending) {
  std::string url = server->url("/echo");
  // Passed on as it is, the line break would end this header and let the rest of the value stand
  // as a header of its own.
  EXPECT_EQ(
      call("fetch", {{"url", url}, {"headers", pairs({{"X-Bad", "a\r\nInjected: yes"}})}}).error,
      "invalid header: X-Bad");
  EXPECT_EQ(call("fetch", {{"url", url}, {"headers", pairs({{"Bad Name", "x"}})}}).error,
            "invalid header: Bad Name");
  // The space makes this no valid method name, whereas CONNECT below is well formed and refused by
  // name, hence the two different messages.
  EXPECT_EQ(call("fetch", {{"url", url}, {"method", "GE T"}}).error, "invalid method: GE T");
  EXPECT_EQ(call("fetch", {{"url", url}, {"method", "CONNECT"}}).error,
            "method not allowed: CONNECT");
  EXPECT_EQ(call("fetch", {{"url", url}, {"headers", "x"}}).error,
            "headers must be a list of [name, value] pairs");
  // every control character in a value, not only those that end a line
  for (const char* value : {"a\x0b"
                            "b",
                            "a\x01", "\x1b[31m", "a\x7f", "tab\there",
                            "a\x0c"
                            "b"})
    EXPECT_EQ(call("fetch", {{"url", url}, {"headers", pairs({{"X-Bad", value}})}}).error,
              "invalid header: X-Bad")
        << value;
  // Characters beyond ASCII are not control characters and must still be accepted.
  EXPECT_EQ(call("fetch", {{"url", url}, {"headers", pairs({{"X-Fine", "Café – ok"}})}}).kind,
            Answer::Value);
  EXPECT_EQ(call("fetch", json::object()).error, "missing text argument \"url\"");
}

// A clock the test moves by hand.
struct HandClock {
  // The time is shared and atomic: the function given to the client keeps it alive and sees later
  // changes, even when it is called on another thread.
  std::shared_ptr<std::atomic<int64_t>> ms = std::make_shared<std::atomic<int64_t>>(1'000'000);
  std::function<HttpClock::time_point()> now() const {
    return [ms = ms] { return HttpClock::time_point(std::chrono::milliseconds(ms->load())); };
  }
  void pass(int64_t more) { *ms += more; }
};

TEST_F(HttpPlugin, RequestsHeldAtOnceHaveACapAndEachWayOfEndingFreesAPlace) {
  HttpClientOptions o = options();
  o.maxLive = 3;
  use(std::move(o));
  const std::string full =
      "too many requests: 3 are waiting to be sent, in flight or holding an unread body; send, "
      "read or cancel some first";
  // These three fill the cap without anything being sent, as an unsent request already takes a
  // place.
  uint64_t unsent = create("/hello"), unread = create("/hello"), cancelled = create("/hello");
  EXPECT_EQ(call("fetch", {{"url", server->url("/hello")}}).error, full);
  // a cancelled request frees its place
  call("fetch_cancel", {{"rid", cancelled}});
  // Succeeds because of the cancel, and fills the cap again, which the next refusal confirms.
  uint64_t read = create("/hello");
  EXPECT_EQ(call("fetch", {{"url", server->url("/hello")}}).error, full);
  // an answered request keeps it while its body is unread, and frees it once read out
  Answer head = call("fetch_send", {{"rid", unread}});
  ASSERT_EQ(head.kind, Answer::Value) << head.error;
  EXPECT_EQ(call("fetch", {{"url", server->url("/hello")}}).error, full);
  Answer readHead = call("fetch_send", {{"rid", read}});
  EXPECT_EQ(readAll(readHead.value["rid"]), "hello from loopback");
  uint64_t last = create("/hello");
  // The three are the unsent request, the one whose body is unread, and the last one made.
  EXPECT_EQ(client->liveCount(), 3u);
  // a dropped body frees it too
  call("fetch_cancel_body", {{"rid", head.value["rid"]}});
  EXPECT_EQ(client->liveCount(), 2u);
  EXPECT_NE(unsent, last);
}

// A slow server holds only its own origin's places: its requests beyond the origin's workers wait
// their turn, and a request to another server is answered meanwhile.
TEST_F(HttpPlugin, OneSlowServerHoldsOnlyItsOwnPlaces) {
  // Three limits apply at once: 4 live requests for one origin, 6 for all origins together, and 2
  // running at a time for one origin. The two ports of the server count as two origins.
  HttpClientOptions o = options();
  o.maxLive = 4;
  o.maxLiveTotal = 6;
  o.maxInFlightPerOrigin = 2;
  use(std::move(o));
  const std::string slow = "https://localhost:" + std::to_string(server->port2) + "/hold";
  // Counts the hold requests that have reached the server. One that is still waiting its turn in
  // the client does not appear there, which is how running and waiting are told apart.
  auto held = [&] {
    json stats = server->getJson("/stats");
    return std::count(stats["requests"].begin(), stats["requests"].end(), "GET /hold");
  };
  const int before = held();
  std::vector<uint64_t> ids;
  std::vector<std::shared_ptr<testing::RecordingReply>> sends;
  // Four requests reach the origin's cap. Their sends get no answer while the server holds them,
  // so the replies are kept in a list instead of being waited for.
  for (int i = 0; i < 4; ++i) {
    ids.push_back(call("fetch", {{"url", slow}}).value.get<uint64_t>());
    sends.push_back(testing::RecordingReply::make());
    for (auto& [n, h] : plugin.commands)
      if (n == "fetch_send")
        h(Invocation{"main", "http:fetch_send", {{"rid", ids.back()}}, {}}, sends.back());
  }
  EXPECT_EQ(call("fetch", {{"url", slow}}).error,
            "too many requests: 4 are waiting to be sent, in flight or holding an unread body; "
            "send, read or cancel some first");
  // Waits up to 100 times 20 ms for the first two to arrive; the check after it would also catch a
  // third that should have waited.
  for (int i = 0; i < 100 && held() < before + 2; ++i) usleep(20000);
  EXPECT_EQ(held(), before + 2) << "two run, two wait their turn";

  // the other server is answered while the slow one holds its places
  uint64_t good = create("/hello");
  Answer head = call("fetch_send", {{"rid", good}});
  ASSERT_EQ(head.kind, Answer::Value) << head.error;
  // Reading the body out frees this request's place, so it does not count towards the total tested
  // next.
  EXPECT_EQ(readAll(head.value["rid"]), "hello from loopback");

  // all servers together have a limit too
  create("/hello");
  // Four slow requests and these two make 6. This origin holds just 2 of its own 4, so the refusal
  // that follows can come from the total alone.
  create("/hello");
  EXPECT_EQ(call("fetch", {{"url", server->url("/hello")}}).error,
            "too many requests: 6 are waiting to be sent, in flight or holding an unread body "
            "across all servers; send, read or cancel some first");

  // a waiting request cancelled is answered at once; one that ran frees its worker for the next
  call("fetch_cancel", {{"rid", ids[3]}});
  // Requests 0 and 1 are running, 2 and 3 are waiting. Cancelling number 3 leaves number 2 next in
  // line for the worker that cancelling number 0 frees.
  auto cancelled = sends[3]->wait(5000);
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_EQ(cancelled->error, "request cancelled");
  call("fetch_cancel", {{"rid", ids[0]}});
  ASSERT_TRUE(sends[0]->wait(5000).has_value());
  for (int i = 0; i < 100 && held() < before + 3; ++i) usleep(20000);
  EXPECT_EQ(held(), before + 3) << "the waiting request took the freed worker";
  // A wait of 0 merely looks: number 1 must still be held, untouched by the cancels of the others.
  EXPECT_FALSE(sends[1]->wait(0).has_value());
  // a new page ends them all, waiting or running
  client->dropAll();
  // Numbers 0 and 3 were answered above, so 1 and 2 are the ones left to end.
  for (int i : {1, 2}) EXPECT_TRUE(sends[i]->wait(5000).has_value()) << i;
  EXPECT_EQ(client->liveCount(), 0u);
}

TEST_F(HttpPlugin, RequestsNeverSentAndBodiesLeftUnreadExpire) {
  HandClock clock;
  HttpClientOptions o = options();
  // With the clock moved by hand, a minute of idle time passes without any waiting.
  o.now = clock.now();
  use(std::move(o));
  uint64_t unsent = create("/hello");
  uint64_t answered = create("/hello"), reading = create("/big?n=200000");
  Answer head = call("fetch_send", {{"rid", answered}});
  Answer readingHead = call("fetch_send", {{"rid", reading}});
  ASSERT_EQ(head.kind, Answer::Value);
  ASSERT_EQ(readingHead.kind, Answer::Value);
  uint64_t body = head.value["rid"], readBody = readingHead.value["rid"];
  // At 59 seconds all three are still within the idle limit. The read that follows restarts the
  // count for one body, so 2 seconds later that body has been idle for 2 seconds and the other two
  // for 61.
  clock.pass(59'000);
  client->expire();
  EXPECT_EQ(client->liveCount(), 3u) << "nothing is due yet";
  // reads keep a body alive; time without them ends it, as it ends a request never sent
  ASSERT_EQ(call("fetch_read_body", {{"rid", readBody}}).kind, Answer::Bytes);
  clock.pass(2'000);
  client->expire();
  EXPECT_EQ(client->liveCount(), 1u);
  EXPECT_EQ(call("fetch_send", {{"rid", unsent}}).error,
            "unknown request id " + std::to_string(unsent));
  EXPECT_EQ(call("fetch_read_body", {{"rid", body}}).error,
            "unknown response id " + std::to_string(body));
  EXPECT_EQ(call("fetch_read_body", {{"rid", readBody}}).kind, Answer::Bytes);
  // making a request expires the old ones as well
  clock.pass(61'000);
  // Nothing calls expire() here: creating the request clears out the body last read 61 seconds
  // ago, leaving the new request alone.
  create("/hello");
  EXPECT_EQ(client->liveCount(), 1u);
}

TEST_F(HttpPlugin, ARequestEndsAtItsTimeLimitWhichThePageMayLengthen) {
  HttpClientOptions o = options();
  // The first value holds when the page names no timeout, the second is the most it may ask for.
  o.timeLimit = std::chrono::milliseconds(150);
  o.maxTimeLimit = std::chrono::milliseconds(60'000);
  use(std::move(o));
  // the server sends the head and a little of the body, then nothing more
  auto stalled = [&](json extra) {
    // The first read takes the little that was sent; the second waits for more until the time
    // limit ends it, and its error is the result.
    uint64_t rid = create("/stall", extra);
    Answer head = call("fetch_send", {{"rid", rid}});
    EXPECT_EQ(head.kind, Answer::Value) << head.error;
    uint64_t body = head.value.value("rid", uint64_t(0));
    call("fetch_read_body", {{"rid", body}});
    return call("fetch_read_body", {{"rid", body}}).error;
  };
  EXPECT_EQ(stalled(json::object()),
            "request timed out: it took longer than its time limit of 150 ms");
  // The page's 400 ms replaces the default of 150, and the message names the limit that was in
  // force.
  EXPECT_EQ(stalled({{"timeout", 400}}),
            "request timed out: it took longer than its time limit of 400 ms");
  EXPECT_EQ(client->liveCount(), 0u);
  // Zero, a negative number, a number written as text and a fraction are each refused when the
  // request is made, before it is sent.
  for (json bad : {json(0), json(-5), json("60000"), json(1.5)})
    EXPECT_EQ(call("fetch", {{"url", server->url("/hello")}, {"timeout", bad}}).error,
              "timeout must be a whole number of milliseconds above 0")
        << bad;
  // One millisecond above the maximum is refused, not quietly lowered to it.
  EXPECT_EQ(call("fetch", {{"url", server->url("/hello")}, {"timeout", 60'001}}).error,
            "the time limit may be at most 60000 ms");
}

TEST_F(HttpPlugin, ANewPageDropsEveryRequestOfTheOldOne) {
  uint64_t unsent = create("/hello");
  uint64_t rid = create("/stall");
  Answer head = call("fetch_send", {{"rid", rid}});
  ASSERT_EQ(head.kind, Answer::Value);
  uint64_t body = head.value["rid"];
  // Takes the bytes already sent, so that the next read is left waiting when the page changes.
  call("fetch_read_body", {{"rid", body}});
  auto pending = testing::RecordingReply::make();
  for (auto& [n, h] : plugin.commands)
    if (n == "fetch_read_body")
      h(Invocation{"main", "http:fetch_read_body", {{"rid", body}}, {}}, pending);
  // The old page cancels nothing itself; this one call must end its waiting read, its running
  // request and the one it never sent.
  plugin.onNewPage();
  auto dropped = pending->wait(5000);
  ASSERT_TRUE(dropped.has_value());
  EXPECT_EQ(dropped->error, "request cancelled");
  EXPECT_EQ(client->liveCount(), 0u);
  EXPECT_EQ(call("fetch_send", {{"rid", unsent}}).error,
            "unknown request id " + std::to_string(unsent));
  // the new page has the client to itself
  Answer fresh = call("fetch_send", {{"rid", create("/hello")}});
  EXPECT_EQ(readAll(fresh.value["rid"]), "hello from loopback");
}

TEST_F(HttpPlugin, ConnectionFailureIsAnError) {
  HttpClientOptions o;
  // This test needs its own client, as the fixture's scope does not cover port 1, where no server
  // is expected to listen.
  o.scope = UrlScope({"https://localhost:1/*"});
  auto dead = makeHttpPlugin(std::make_shared<HttpClient>(std::move(o)));
  auto run = [&](const std::string& name, json args) {
    auto reply = testing::RecordingReply::make();
    for (auto& [n, h] : dead.commands)
      if (n == name) h(Invocation{"main", "http:" + name, args, {}}, reply);
    return reply->wait().value();
  };
  Answer created = run("fetch", {{"url", "https://localhost:1/"}});
  // Creating the request works even though the server cannot be reached, because nothing connects
  // until the send.
  Answer head = run("fetch_send", {{"rid", created.value}});
  EXPECT_EQ(head.kind, Answer::Error);
  // Leaving out the first letter lets the check match the word with or without a capital.
  EXPECT_NE(head.error.find("onnect"), std::string::npos) << head.error;
}

TEST_F(HttpPlugin, UntrustedCertificateFails) {
  HttpClientOptions o;
  // No CA file is set, so the server's certificate is signed by an authority this client does not
  // know.
  o.scope = UrlScope({"https://localhost:" + std::to_string(server->port) + "/*"});
  auto strict = std::make_shared<HttpClient>(std::move(o));  // system roots only
  uint64_t rid = strict->create(HttpRequest{"GET", server->url("/hello"), {}, {}, 20, 0});
  std::promise<HeadResult> done;
  // The callback refers to the local promise, so the test must wait for the result before it
  // returns; get() on the next line does that.
  strict->send(rid, [&](HeadResult r) { done.set_value(std::move(r)); });
  auto r = done.get_future().get();
  // This has to stop the test on a mismatch, since std::get would throw if the result held a head
  // instead.
  ASSERT_TRUE(std::holds_alternative<HttpFailure>(r));
  EXPECT_NE(std::get<HttpFailure>(r).message.find("certificate"), std::string::npos)
      << std::get<HttpFailure>(r).message;
}

}  // namespace
}  // namespace vellumry
