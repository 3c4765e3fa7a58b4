/*
 * Runs a Node HTTPS server as a child process in a temporary folder and sends requests to it
 * through libcurl. start() makes the folder, spawns the server and reads its ports and certificate
 * file from one JSON line on its standard output; url() and getJson() depend on those values. The
 * object owns both process and folder.
 */
#include "support/https_server.hpp"

#include <curl/curl.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace vellumry::testing {

// The exchange guarantees an empty dir in the moved-from object, so its destructor leaves the
// running server's folder alone.
LoopbackServer::LoopbackServer(LoopbackServer&& o) noexcept
    : process(std::move(o.process)),
      port(o.port),
      port2(o.port2),
      ca(std::move(o.ca)),
      dir(std::exchange(o.dir, std::string())) {}

LoopbackServer::~LoopbackServer() {
  // The process ends first, so it is not using the folder while that is removed.
  process.terminate();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

LoopbackServer LoopbackServer::start(const nlohmann::json& plan) {
  LoopbackServer s;
  s.dir = makeTempDir("vellumry-https-");
  std::vector<std::string> argv = {VELLUMRY_NODE, VELLUMRY_HTTPS_SERVER, "--dir", s.dir};
  if (!plan.is_null()) {
    writeFileText(s.dir + "/plan.json", plan.dump());
    argv.insert(argv.end(), {"--plan", s.dir + "/plan.json"});
  }
  s.process = Child::spawn(argv);
  std::string line = s.process.readLine(20000);
  // With exceptions off, the "" of a time-out parses to a discarded value, which is_object()
  // rejects along with any other bad line.
  auto info = nlohmann::json::parse(line, nullptr, false);
  if (!info.is_object())
    throw std::runtime_error("the loopback server did not start: " + s.process.err());
  s.port = info["port"];
  s.port2 = info["port2"];
  s.ca = info["ca"];
  return s;
}

std::string LoopbackServer::url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port) + path;
}

nlohmann::json LoopbackServer::getJson(const std::string& path) const {
  CURL* h = curl_easy_init();
  std::string body, u = url(path);
  curl_easy_setopt(h, CURLOPT_URL, u.c_str());
  curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(
      h, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* out) {
        // The body can arrive in several pieces; returning any other count makes libcurl abort the
        // transfer.
        static_cast<std::string*>(out)->append(d, s * n);
        return s * n;
      });
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  CURLcode rc = curl_easy_perform(h);
  curl_easy_cleanup(h);
  if (rc != CURLE_OK)
    throw std::runtime_error(std::string("GET ") + path + ": " + curl_easy_strerror(rc));
  return nlohmann::json::parse(body);
}

}  // namespace vellumry::testing
