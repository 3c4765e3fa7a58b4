// The real executables under the X server: the window, the start-up failures, and the bridge
// driven from a test page that reports to the loopback server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "assets/resolve.hpp"
#include "context/policy.hpp"
#include "support/https_server.hpp"
#include "support/process.hpp"
#include "support/x11_watch.hpp"

namespace vellumry {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Child;
using testing::X11Watch;

// A home folder with the five user folders, a folder outside them, and a default handler for
// web addresses that writes each address it is given to a file.
struct Desktop {
  std::string root, home, outside, opened;

  static Desktop make() {
    Desktop d;
    d.root = fs::canonical(testing::makeTempDir("vellumry-host-")).string();
    d.home = d.root + "/home";
    d.outside = d.root + "/outside";
    d.opened = d.root + "/opened.txt";
    for (const char* f : {"Downloads", "Documents", "Desktop", "Pictures", "Videos", ".config",
                          ".local/share/applications"})
      fs::create_directories(d.home + "/" + f);
    fs::create_directories(d.outside);
    testing::writeFileText(
        d.home + "/.config/user-dirs.dirs",
        "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    std::string script = d.root + "/record-url.sh";
    testing::writeFileText(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + d.opened + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    testing::writeFileText(d.home + "/.local/share/applications/vellumry-test-opener.desktop",
                           "[Desktop Entry]\nType=Application\nName=Test opener\nExec=" + script +
                               " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;"
                               "x-scheme-handler/mailto;x-scheme-handler/tel;\n"
                               "NoDisplay=true\n");
    testing::writeFileText(
        d.home + "/.config/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/https=vellumry-test-opener.desktop\n"
        "x-scheme-handler/http=vellumry-test-opener.desktop\n"
        "x-scheme-handler/mailto=vellumry-test-opener.desktop\n"
        "x-scheme-handler/tel=vellumry-test-opener.desktop\n");
    return d;
  }

  std::vector<std::string> env(std::vector<std::string> extra = {}) const {
    std::vector<std::string> e = {"HOME=" + home,
                                  "XDG_CONFIG_HOME=" + home + "/.config",
                                  "XDG_DATA_HOME=" + home + "/.local/share",
                                  "XDG_CACHE_HOME=" + home + "/.cache",
                                  "XDG_DATA_DIRS=/usr/share",
                                  "GIO_USE_VFS=local",
                                  "NO_AT_BRIDGE=1"};
    e.insert(e.end(), extra.begin(), extra.end());
    return e;
  }

  ~Desktop() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

bool waitUntil(int ms, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

int runTool(const std::vector<std::string>& argv, std::string* out = nullptr) {
  Child c = Child::spawn(argv);
  int status = c.wait(15000);
  if (out) *out = c.out();
  return status;
}

// Once the page asks for its `n`th click, and no panel of the host covers the window any more,
// the author clicks the window (with `key` held).
::testing::AssertionResult clickWhenAsked(Child& host, const testing::TopLevel& window, int n,
                                          const std::string& key = "", X11Watch* watch = nullptr) {
  std::string ask = "attack: click the window (" + std::to_string(n) + ")";
  if (!waitUntil(60000,
                 [&] {
                   return host.out().find(ask) != std::string::npos ||
                          host.err().find(ask) != std::string::npos || !host.running();
                 }) ||
      !host.running())
    return ::testing::AssertionFailure() << "no " << ask << "\n" << host.out() << host.err();
  if (watch && !waitUntil(30000, [&] {
        for (const auto& t : watch->topLevels())
          if (t.pid == host.pid() && t.viewable && t.id != window.id) return false;
        return true;
      }))
    return ::testing::AssertionFailure() << "a panel stays over the window";
  if (!key.empty()) runTool({VELLUMRY_XDOTOOL, "keydown", key});
  runTool({VELLUMRY_XDOTOOL, "mousemove", "--window", std::to_string(window.id), "300", "300",
           "click", "1"});
  if (!key.empty()) runTool({VELLUMRY_XDOTOOL, "keyup", key});
  return ::testing::AssertionSuccess();
}

// Answers the save panel titled `title` with `path`, or takes what it offers when `path` is
// empty, or cancels it when `path` is "escape".
::testing::AssertionResult answerPanel(X11Watch& watch, Child& host, const std::string& title,
                                       const std::string& path) {
  testing::TopLevel panel;
  if (!watch.waitFor(host.pid(), title, 60000, &panel))
    return ::testing::AssertionFailure() << "no panel " << title << "\n"
                                         << host.out() << host.err();
  runTool({VELLUMRY_XDOTOOL, "windowfocus", "--sync", std::to_string(panel.id)});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (path == "escape") {
    runTool({VELLUMRY_XDOTOOL, "key", "Escape"});
    return ::testing::AssertionSuccess();
  }
  if (!path.empty()) {
    runTool({VELLUMRY_XDOTOOL, "key", "--clearmodifiers", "ctrl+a"});
    runTool({VELLUMRY_XDOTOOL, "type", "--delay", "5", path});
  }
  runTool({VELLUMRY_XDOTOOL, "key", "Return"});
  return ::testing::AssertionSuccess();
}

TEST(Host, OneWindowOfTheRightSizeShowingTheAppPage) {
  Desktop d = Desktop::make();
  X11Watch watch;
  Child host = Child::spawn({VELLUMRY_HOST}, d.env({"VELLUMRY_TEST_TRACE=1"}));
  testing::TopLevel w;
  ASSERT_TRUE(watch.waitFor(host.pid(), "Vellumry", 30000, &w)) << host.err();
  ASSERT_TRUE(waitUntil(30000, [&] {
    return host.err().find("vellumry: load-finished") != std::string::npos;
  })) << host.err();

  int shown = 0;
  for (const auto& t : watch.topLevels()) shown += t.viewable && t.pid == host.pid();
  EXPECT_EQ(shown, 1);
  EXPECT_GE(watch.mapsSoFar(), 1);
  EXPECT_EQ(w.width, 1200);
  EXPECT_EQ(w.height, 820);
  EXPECT_EQ(w.minWidth, 720);
  EXPECT_EQ(w.minHeight, 480);

  // the engine draws its first screen shortly after the load event
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  fs::create_directories(VELLUMRY_ARTIFACTS);
  EXPECT_EQ(runTool({VELLUMRY_IMPORT, "-window", "root", VELLUMRY_ARTIFACTS "/window.png"}), 0);
  EXPECT_TRUE(host.running());
  EXPECT_EQ(host.err().find("CRITICAL"), std::string::npos) << host.err();
}

struct Failure {
  const char* name;
  std::vector<std::string> set, unset;
  const char* message;
};

class StartupFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(StartupFailure, ExitsWith101AndItsMessageWithoutAWindow) {
  Desktop d = Desktop::make();
  X11Watch watch;
  const Failure& f = GetParam();
  Child host = Child::spawn({VELLUMRY_HOST}, d.env(f.set), f.unset);
  EXPECT_EQ(host.wait(30000), 101);
  EXPECT_NE(host.err().find(f.message), std::string::npos) << host.err();
  EXPECT_EQ(watch.mapsSoFar(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupFailure,
    ::testing::Values(Failure{"thread",
                              {"VELLUMRY_TEST_STARTUP_FAULT=thread"},
                              {},
                              "unable to create thread with 8MiB stack: "},
                      Failure{"context",
                              {"VELLUMRY_TEST_STARTUP_FAULT=context"},
                              {},
                              "the generated application context panicked during creation: "},
                      Failure{"run",
                              {"VELLUMRY_TEST_STARTUP_FAULT=run"},
                              {},
                              "running the application failed: the set-up hook failed"},
                      Failure{"display",
                              {},
                              {"DISPLAY", "WAYLAND_DISPLAY"},
                              "running the application failed: cannot open the display"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers of the test page, by check name: {"value": ...} or {"error": "..."}.
std::map<std::string, json> byName(const json& report) {
  std::map<std::string, json> out;
  for (const auto& r : report) out[r["name"]] = r;
  return out;
}

TEST(Host, BridgeFromTheWindow) {
  Desktop d = Desktop::make();
  auto server = testing::LoopbackServer::start(
      {{"downloads", d.home + "/Downloads"}, {"outside", d.outside}});
  X11Watch watch;
  Child host = Child::spawn({VELLUMRY_TESTHOST},
                            d.env({"VELLUMRY_TESTHOST_PORT=" + std::to_string(server.port),
                                   "VELLUMRY_TESTHOST_CA=" + server.ca}));
  testing::TopLevel window;
  ASSERT_TRUE(watch.waitFor(host.pid(), "Vellumry", 30000, &window)) << host.err();

  // The author clicks, the page asks for the save panel; choose a file outside the user folders.
  std::string picked = d.outside + "/picked.png";
  ASSERT_TRUE(clickWhenAsked(host, window, 1));
  ASSERT_TRUE(answerPanel(watch, host, "Save card", picked));
  // Then it asks again, and the author cancels.
  ASSERT_TRUE(clickWhenAsked(host, window, 2, "", &watch));
  ASSERT_TRUE(answerPanel(watch, host, "Save again", "escape"));
  // A click that opens an address; a click on a mail link, and a Ctrl-click on a web link.
  ASSERT_TRUE(clickWhenAsked(host, window, 3, "", &watch));
  ASSERT_TRUE(clickWhenAsked(host, window, 4));
  ASSERT_TRUE(clickWhenAsked(host, window, 5));

  json reports;
  ASSERT_TRUE(waitUntil(60000,
                        [&] {
                          reports = server.getJson("/reports");
                          return !reports.empty();
                        }))
      << host.out() << host.err();
  auto r = byName(reports[0]);
  auto value = [&](const char* name) { return r[name].value("value", json()); };
  auto error = [&](const char* name) { return r[name].value("error", std::string("(no error)")); };

  EXPECT_EQ(value("origin"), "vellumry://localhost");
  EXPECT_EQ(value("secure"), true);
  EXPECT_EQ(value("inline-ran"), true);
  EXPECT_EQ(value("eval"), "EvalError");
  EXPECT_EQ(value("bridge-frozen"), true);
  EXPECT_EQ(value("app-name"), "Vellumry");

  // refused commands, and the process keeps answering afterwards
  EXPECT_EQ(error("not-granted-read"),
            "command clipboard:read_text not allowed on window \"main\"");
  EXPECT_EQ(error("not-granted-bytes"),
            "command clipboard:read_text not allowed on window \"main\"");
  EXPECT_EQ(error("not-granted-log"), "command log:log not allowed on window \"main\"");
  EXPECT_EQ(error("not-granted-unknown"), "command fs:read_file not allowed on window \"main\"");
  EXPECT_EQ(value("after-refusal"), "1.0.9");
  json frame = value("frame-channel");
  EXPECT_EQ(frame["bridge"], "undefined");
  EXPECT_EQ(frame["message"], "answered \"no channel\"") << frame;
  EXPECT_NE(frame["post"].get<std::string>().find("failed"), std::string::npos) << frame;

  EXPECT_EQ(value("http-get"),
            json({{"status", 200}, {"text", "hello from loopback"}, {"header", "loopback"}}));
  EXPECT_EQ(value("http-post"), "sent from the page");
  EXPECT_EQ(error("http-refused"), "url not allowed on the configured scope: https://127.0.0.1:" +
                                       std::to_string(server.port) + "/hello");
  EXPECT_EQ(r["page-fetch-csp"].count("error"), 1u) << r["page-fetch-csp"];

  EXPECT_NE(value("asset-themes").get<std::string>().find("Themes test"), std::string::npos);
  EXPECT_NE(value("asset-fallback").get<std::string>().find("Marketing test"), std::string::npos);
  EXPECT_EQ(value("asset-wasm-type"), "application/wasm");
  EXPECT_EQ(value("asset-encoded"), ".x{color:red}\n");
  std::string policy = value("asset-policy");
  EXPECT_EQ(
      policy.rfind("default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; ", 0),
      0u)
      << policy;
  EXPECT_EQ(value("asset-js-policy"), json());

  EXPECT_EQ(r["fs-downloads"].count("error"), 0u) << r["fs-downloads"];
  EXPECT_EQ(testing::readFileText(d.home + "/Downloads/from-page.txt"), "written by the page");
  EXPECT_NE(error("fs-outside").find("forbidden path"), std::string::npos) << error("fs-outside");
  EXPECT_NE(error("fs-dotdot").find("forbidden path"), std::string::npos) << error("fs-dotdot");
  EXPECT_EQ(value("dialog-save"), picked);
  EXPECT_EQ(r["fs-picked"].count("error"), 0u) << r["fs-picked"];
  EXPECT_EQ(testing::readFileText(picked), "\x89PNG");
  EXPECT_NE(error("fs-picked-sibling").find("forbidden path"), std::string::npos);
  EXPECT_FALSE(fs::exists(d.outside + "/nope.txt") || fs::exists(d.outside + "/nope2.txt") ||
               fs::exists(d.outside + "/sibling.png"));

  EXPECT_EQ(value("dialog-cancel"), json());
  EXPECT_EQ(r["opener-https"].count("error"), 0u) << r["opener-https"];
  EXPECT_EQ(error("opener-file"), "url not allowed on the configured scope: file:///etc/passwd");
  EXPECT_EQ(value("click-script"), json({false, false, true, false}));
  EXPECT_EQ(
      value("opener-unclicked"),
      json({{{"error",
              "the address is opened only right after a click of the author's in the window"}},
            {{"error",
              "the save panel opens only right after a click of the author's in the "
              "window"}}}));
  std::set<std::string> expected = {"https://example.org/opened?from=page",
                                    "mailto:author@example.org", "https://example.org/new-window"};
  std::set<std::string> opened;
  EXPECT_TRUE(waitUntil(10000, [&] {
    opened.clear();
    std::istringstream lines(testing::readFileText(d.opened));
    for (std::string line; std::getline(lines, line);) opened.insert(line);
    return opened.size() >= expected.size();
  }));
  EXPECT_EQ(opened, expected);

  EXPECT_EQ(value("microphone"), json({"audio"}));
  EXPECT_NE(error("camera").find("denied permission"), std::string::npos) << error("camera");

  EXPECT_EQ(value("events"), json({{"n", 7}}));
  EXPECT_EQ(value("window-title"), "Vellumry");
  EXPECT_EQ(value("window-resizable"), true);
  EXPECT_TRUE(value("window-size").contains("width")) << value("window-size");
  EXPECT_EQ(error("window-other-label"), "window not found: other");
  EXPECT_EQ(error("window-mobile-only"), "window:activity_name exists only on mobile systems");

  std::string clip;
  EXPECT_EQ(runTool({VELLUMRY_XCLIP, "-o", "-selection", "clipboard"}, &clip), 0);
  EXPECT_EQ(clip, "Copied in the window ✓");
  EXPECT_TRUE(host.running());
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A loopback port that never answers and counts the requests sent to it. (The webview may open
// a connection ahead, when the pointer rests on a link; only bytes sent count.)
struct SilentPort {
  int fd = -1, port = 0;
  std::vector<int> open;
  SilentPort() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0)
      throw std::runtime_error("cannot listen on loopback");
    port = ntohs(at.sin_port);
  }
  // The first bytes of each request that arrived so far.
  std::vector<std::string> requests() {
    for (int c; (c = accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
      open.push_back(c);
    std::vector<std::string> out;
    for (int c : open) {
      char head[200];
      ssize_t n = recv(c, head, sizeof head, MSG_PEEK);
      if (n > 0) out.emplace_back(head, static_cast<size_t>(n));
    }
    return out;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  ~SilentPort() {
    for (int c : open) close(c);
    close(fd);
  }
};

std::vector<std::string> linesOf(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

std::set<std::string> openedAddresses(const Desktop& d) {
  std::set<std::string> opened;
  std::istringstream lines(testing::readFileText(d.opened));
  for (std::string line; std::getline(lines, line);) opened.insert(line);
  return opened;
}

long rssKilobytes(pid_t pid) {
  std::istringstream status(testing::readFileText("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A test page runs its attacks, then reports; the host must outlive all of them.
struct AttackRun {
  Desktop d = Desktop::make();
  std::optional<testing::LoopbackServer> server;
  Child host;
  std::map<std::string, json> r;

  // The player origin, when there is one, is the loopback server's second port.
  void launch(const json& plan, const std::string& page, bool player = false) {
    server.emplace(testing::LoopbackServer::start(plan));
    std::vector<std::string> env = {"VELLUMRY_TESTHOST_PORT=" + std::to_string(server->port),
                                    "VELLUMRY_TESTHOST_PORT2=" + std::to_string(server->port2),
                                    "VELLUMRY_TESTHOST_CA=" + server->ca,
                                    "VELLUMRY_TESTHOST_PAGE=" + page, "VELLUMRY_TEST_TRACE=1"};
    if (player)
      env.push_back("VELLUMRY_TESTHOST_PLAYER=https://localhost:" + std::to_string(server->port2));
    host = Child::spawn({VELLUMRY_TESTHOST}, d.env(env));
  }

  // The host ended, or its window showed another document than the app's.
  bool lost() {
    return !host.running() || host.err().find("the window left the app") != std::string::npos;
  }

  // Waits for `count` reports, or the host's end; the last one's checks by name.
  json reports(size_t count = 1) {
    json got;
    EXPECT_TRUE(waitUntil(120000,
                          [&] {
                            got = server->getJson("/reports");
                            return got.size() >= count || lost();
                          }))
        << host.out() << host.err();
    if (got.size() >= count) r = byName(got[count - 1]);
    return got;
  }

  // Opens `page` and clicks the window each time the page asks, `clicks` times.
  void start(const json& plan, const std::string& page = "app/attack.html", int clicks = 1,
             bool player = false) {
    launch(plan, page, player);
    X11Watch watch;
    testing::TopLevel window;
    ASSERT_TRUE(watch.waitFor(host.pid(), "Vellumry", 30000, &window)) << host.err();
    for (int n = 1; n <= clicks; ++n) {
      std::string ask = "attack: click the window (" + std::to_string(n) + ")";
      ASSERT_TRUE(
          waitUntil(60000, [&] { return host.err().find(ask) != std::string::npos || lost(); }))
          << host.out() << host.err();
      ASSERT_FALSE(lost()) << host.out() << host.err();
      runTool({VELLUMRY_XDOTOOL, "mousemove", "--window", std::to_string(window.id), "300", "300",
               "click", "1"});
    }
    json got = reports();
    ASSERT_FALSE(lost()) << host.out() << host.err();
    ASSERT_FALSE(got.empty()) << "no report; the page was replaced\n" << host.out() << host.err();
  }
  json value(const char* name) { return r[name].value("value", json()); }
  std::string error(const char* name) { return r[name].value("error", std::string("(no error)")); }
};

TEST(Host, AttacksFromItsOwnPagesFail) {
  AttackRun a;
  SilentPort foreign;
  std::string victim = a.d.outside + "/victim.txt";
  testing::writeFileText(victim, "keep me");
  fs::create_hard_link(victim, a.d.home + "/Downloads/planted.txt");
  std::string tool = a.d.home + "/Downloads/tool.sh";
  testing::writeFileText(tool, "#!/bin/sh\necho original\n");
  fs::permissions(tool, fs::perms(0755));
  ASSERT_NO_FATAL_FAILURE(a.start(
      {{"foreign", foreign.url()}, {"downloads", a.d.home + "/Downloads"}}, "app/attack.html", 7));

  // malformed calls from the page: refused and answered, logged once, escaped; a sandboxed frame
  // has no channel to the host at all
  json top = a.value("malformed-top");
  ASSERT_TRUE(top.is_array()) << a.r["malformed-top"];
  for (const auto& answer : top)
    EXPECT_EQ(answer.get<std::string>().rfind("IPC call refused: malformed message: ", 0), 0u)
        << answer;
  EXPECT_EQ(a.value("oversized-top"), "IPC call refused: the message is too large");
  EXPECT_EQ(a.value("malformed-frame"),
            json({{"webkit", "undefined"}, {"channel", "undefined"}, {"bridge", "undefined"}}));
  EXPECT_EQ(countOf(a.host.err(), "vellumry: IPC call refused: malformed message: "), 1u)
      << a.host.err();
  EXPECT_EQ(countOf(a.host.err(), "further refusals of this page's calls are not logged"), 1u);
  EXPECT_EQ(a.host.err().find("\nvellumry: refused the window's navigation to https://planted"),
            std::string::npos)
      << a.host.err();
  EXPECT_EQ(a.value("still-answering"), "Vellumry");

  // the window stays on the app; web addresses go to the system's browser after a click of the
  // author's only, once a click, and nothing else does
  for (const char* attack :
       {"nav-href", "nav-replace", "nav-from-frame", "nav-form-get", "nav-form-post",
        "nav-meta-refresh", "nav-data", "nav-blob", "nav-about-blank", "nav-file", "new-window",
        "new-window-click", "download-blob", "download-data"})
    EXPECT_EQ(a.value(attack), true) << attack << ": " << a.r[attack];
  EXPECT_EQ(a.value("window-open-click"), json({nullptr, nullptr}));
  std::string away = "https://example.org/away?via=";
  std::set<std::string> expected = {away + "click", away + "open-click",
                                    "mailto:author@example.org?subject=Hi&body=x"};
  for (const char* subject : {"one", "two", "three", "four"})
    expected.insert(std::string("mailto:author@example.org?subject=") + subject);
  std::set<std::string> opened;
  EXPECT_TRUE(waitUntil(10000, [&] { return (opened = openedAddresses(a.d)).size() >= 7; }));
  EXPECT_EQ(opened, expected) << a.host.err();
  EXPECT_EQ(countOf(a.host.err(), "; further refusals on this page are not logged"), 1u)
      << a.host.err();
  // refused addresses are logged without their query, where codes and tokens travel
  for (const auto& line : linesOf(a.host.err(), "vellumry: "))
    EXPECT_EQ(line.find("?via="), std::string::npos) << line;
  EXPECT_EQ(foreign.requests(), std::vector<std::string>{}) << "refused navigations went out";
  for (const char* name : {"dropped-blob.txt", "dropped-data.txt", "dropped-asset.js"})
    EXPECT_FALSE(fs::exists(a.d.home + "/Downloads/" + name)) << name;
  EXPECT_NE(a.host.err().find("vellumry: refused a download of vellumry://localhost/app/attack.js"),
            std::string::npos)
      << a.host.err();
  // and the page is told, so it can tell the author
  EXPECT_EQ(a.value("download-asset"),
            json({{"url", "vellumry://localhost/app/attack.js"},
                  {"message",
                   "The download was not saved: files are saved through the save panel only."}}))
      << a.r["download-asset"];
  // a hard link planted in a granted folder is not written through
  EXPECT_NE(a.r["fs-hard-link"].value("error", "").find("hard links"), std::string::npos)
      << a.r["fs-hard-link"];
  EXPECT_EQ(testing::readFileText(victim), "keep me");

  // new files are 0644 whatever the page asks; handles close with their last write; the open
  // table has a limit with a clear refusal; the opener cleans mail addresses and refuses users
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat((a.d.home + "/Downloads/mode.txt").c_str(), &st), 0) << a.r["fs-mode"];
  EXPECT_EQ(st.st_mode & 07777, 0644u & ~mask);
  EXPECT_EQ(a.value("fs-handles"),
            json({{"held", 64},
                  {"refusal",
                   "too many open files: 64 are open; end a write with close: true to close one"}}))
      << a.r["fs-handles"];
  EXPECT_EQ(testing::readFileText(a.d.home + "/Downloads/part-69.txt"), "part");
  EXPECT_EQ(a.r["opener-mail"].count("error"), 0u) << a.r["opener-mail"];
  EXPECT_EQ(a.r["opener-mail-forms"].count("error"), 0u) << a.r["opener-mail-forms"];
  EXPECT_EQ(a.r["opener-user"].value("error", ""),
            "url not allowed: an address with a user name or password is not opened");

  // a rewritten executable is data from then on; a NUL is named as what the clipboard refuses
  EXPECT_EQ(a.r["fs-executable"].count("error"), 0u) << a.r["fs-executable"];
  EXPECT_EQ(testing::readFileText(tool), "echo rewritten\n");
  EXPECT_EQ(fs::status(tool).permissions(), fs::perms(0644));
  EXPECT_EQ(a.error("clipboard-nul"),
            "the text holds a NUL character (U+0000) at character 7, which the clipboard cannot "
            "carry");

  // only the app's pages run script: documents of other names and types carry the inert policy,
  // framed or opened as the window's document, and the host's interface object is out of reach
  EXPECT_EQ(a.value("untyped-document"), "did not run") << a.r["untyped-document"];
  EXPECT_EQ(a.value("svg-document"), "did not run") << a.r["svg-document"];
  EXPECT_EQ(a.value("svg-writer-framed"), "did not run") << a.r["svg-writer-framed"];
  EXPECT_EQ(a.value("svg-writer-top"), true) << a.r["svg-writer-top"];
  EXPECT_EQ(a.value("untyped-top"), true) << a.r["untyped-top"];
  for (const char* name : {"svg-framed.txt", "svg-top.txt"})
    EXPECT_FALSE(fs::exists(a.d.home + "/Downloads/" + name)) << name;
  json served = a.value("served");
  EXPECT_EQ(served["page"]["type"], "text/html");
  EXPECT_EQ(served["page"]["policy"].get<std::string>().find("script-src 'self' 'unsafe-inline'"),
            std::string("default-src 'self'; ").size())
      << served["page"];
  EXPECT_NE(served["page"]["policy"].get<std::string>().find("; form-action 'self'"),
            std::string::npos);
  EXPECT_EQ(served["script"], json({{"type", "text/javascript"}, {"policy", nullptr}}));
  const std::pair<const char*, const char*> others[] = {{"untyped", "text/html"},
                                                        {"svg", "image/svg+xml"},
                                                        {"redirects", "text/plain"},
                                                        {"robots", "text/plain"}};
  for (const auto& [name, type] : others)
    EXPECT_EQ(served[name], json({{"type", type}, {"policy", inertPolicy()}})) << name;

  std::string page = "vellumry://localhost/app/attack.html?port=" + std::to_string(a.server->port);
  EXPECT_EQ(linesOf(a.host.err(), "vellumry: committed "), std::vector<std::string>{page})
      << a.host.err();

  EXPECT_EQ(a.value("location"), page);
  EXPECT_TRUE(a.host.running()) << a.host.err();
}

// With a player framed on the page, the window's document still never leaves the app: scripts,
// forms, refreshes and frames are stopped before their request is made, frames inside the player
// load, and the author's click on a link still reaches the system's browser.
TEST(Host, APlayerFrameOpensNoWayOutOfTheWindow) {
  AttackRun a;
  SilentPort foreign;
  ASSERT_NO_FATAL_FAILURE(a.start({{"foreign", foreign.url()}}, "app/player.html", 1, true));
  EXPECT_EQ(a.value("player-plays"), json({"inner", "ready"})) << a.r["player-plays"];
  // neither the player nor the frame inside it has a channel to the host
  EXPECT_EQ(a.value("player-channels"), json({{"inner", "undefined"}, {"ready", "undefined"}}));
  for (const char* attack : {"top-href", "top-meta-refresh", "top-form-post", "top-form-get",
                             "top-open", "top-from-frame", "player-form-post", "player-away"})
    EXPECT_EQ(a.value(attack), true) << attack << ": " << a.r[attack];
  std::set<std::string> opened;
  std::string clicked = "https://example.org/away?via=click";
  EXPECT_TRUE(waitUntil(10000, [&] { return !(opened = openedAddresses(a.d)).empty(); }));
  EXPECT_EQ(opened, std::set<std::string>{clicked});
  EXPECT_EQ(foreign.requests(), std::vector<std::string>{}) << "a request went out";
  std::string page = "vellumry://localhost/app/player.html?port=" + std::to_string(a.server->port);
  EXPECT_EQ(a.value("location"), page);
  EXPECT_EQ(linesOf(a.host.err(), "vellumry: committed "), std::vector<std::string>{page})
      << a.host.err();
  EXPECT_TRUE(a.host.running()) << a.host.err();
}

// Requests a page makes and never sends are capped with a clear refusal, and dropped with the
// page: the host's memory comes back to where it was.
TEST(Host, RequestsNeverSentAreCappedAndGoWithThePage) {
  AttackRun a;
  a.launch(nullptr, "app/requests.html");
  ASSERT_EQ(a.reports(1).size(), 1u) << a.host.out() << a.host.err();
  long before = rssKilobytes(a.host.pid());
  a.server->getJson("/open-gate");
  ASSERT_EQ(a.reports(2).size(), 2u) << a.host.out() << a.host.err();
  long after = rssKilobytes(a.host.pid());
  json burst = a.value("burst");
  EXPECT_EQ(burst["created"], 256) << burst;
  EXPECT_EQ(burst["refused"], 20000 - 256) << burst;
  EXPECT_EQ(burst["refusal"],
            "too many requests: 256 are waiting to be sent, in flight or holding an unread body; "
            "send, read or cancel some first");
  // the new page has every place to itself
  EXPECT_EQ(a.value("after-reload"), "hello from loopback") << a.r["after-reload"];
  ASSERT_GT(before, 0);
  EXPECT_LT(after - before, 60 * 1024) << before << " kB before, " << after << " kB after";
  std::cout << "[ memory   ] " << before / 1024 << " MB before the burst, " << after / 1024
            << " MB after it and the reload" << std::endl;
  EXPECT_TRUE(a.host.running()) << a.host.err();
}

// A sandboxed frame, where a playground block runs, finds no channel to the host: its flood of
// messages leaves the host's log, memory and answers to the page as they were.
TEST(Host, AFrameFloodingTheHostsChannelReachesNothing) {
  AttackRun a;
  a.launch(nullptr, "app/flood.html");
  ASSERT_TRUE(waitUntil(60000, [&] {
    return a.host.err().find("flood: quiet") != std::string::npos || a.lost();
  })) << a.host.err();
  // the page has loaded and settled: where the host's memory and log stand now
  long before = rssKilobytes(a.host.pid());
  size_t logged = a.host.err().size();
  a.server->getJson("/open-gate");
  ASSERT_EQ(a.reports(1).size(), 1u) << a.host.out() << a.host.err();
  EXPECT_EQ(a.value("frame"), json({{"channel", "undefined"}, {"sent", 0}})) << a.r["frame"];
  EXPECT_LE(a.host.err().size() - logged, 64u * 1024) << "the log grew";
  EXPECT_EQ(a.host.err().find("\nvellumry: refused the window's navigation to https://planted"),
            std::string::npos);
  long after = 0;
  EXPECT_TRUE(
      waitUntil(30000, [&] { return (after = rssKilobytes(a.host.pid())) - before < 60 * 1024; }))
      << before << " kB before, " << after << " kB after";
  double quiet = a.value("quiet"), during = a.value("after");
  // a quiet call takes about 2 ms; below that the machine's noise would decide
  EXPECT_LE(during, 3 * std::max(quiet, 2.0)) << quiet << " ms quiet, " << during << " ms after";
  std::cout << "[ flood    ] round trip " << quiet << " ms quiet, " << during << " ms after; "
            << before / 1024 << " MB before, " << after / 1024 << " MB after" << std::endl;
  EXPECT_TRUE(a.host.running()) << a.host.err();
}

// Without a click of the author's nothing leaves the window: no address reaches the system's
// browser or mail program, no save panel opens. Each click lets one through; the panel opens in
// Downloads or the folder last chosen, with only the name the page proposed.
TEST(Host, LaunchesAndSavePanelsFollowTheAuthorsClicks) {
  AttackRun a;
  a.launch({{"home", a.d.home}}, "app/launch.html");
  X11Watch watch;
  testing::TopLevel window;
  ASSERT_TRUE(watch.waitFor(a.host.pid(), "Vellumry", 30000, &window)) << a.host.err();
  // the page asks for the first click once it has tried everything without one
  ASSERT_TRUE(waitUntil(60000, [&] {
    return a.host.err().find("attack: click the window (1)") != std::string::npos || a.lost();
  })) << a.host.err();
  for (const auto& t : watch.topLevels())
    EXPECT_FALSE(t.pid == a.host.pid() && t.viewable && t.name != "Vellumry")
        << t.name << " was shown before any click";
  ASSERT_TRUE(clickWhenAsked(a.host, window, 1));
  // the panel as the author sees it: in Downloads, with the proposed name only
  testing::TopLevel panel;
  ASSERT_TRUE(watch.waitFor(a.host.pid(), "Save one", 60000, &panel)) << a.host.err();
  fs::create_directories(VELLUMRY_ARTIFACTS);
  runTool({VELLUMRY_IMPORT, "-window", "root", VELLUMRY_ARTIFACTS "/save-panel.png"});
  ASSERT_TRUE(answerPanel(watch, a.host, "Save one", ""));
  ASSERT_TRUE(clickWhenAsked(a.host, window, 2, "", &watch));
  std::string picked = a.d.outside + "/picked.png";
  ASSERT_TRUE(answerPanel(watch, a.host, "Save two", picked));
  ASSERT_TRUE(clickWhenAsked(a.host, window, 3, "", &watch));
  ASSERT_TRUE(answerPanel(watch, a.host, "Save three", ""));
  for (int n : {4, 5, 6}) ASSERT_TRUE(clickWhenAsked(a.host, window, n, "", &watch));
  ASSERT_EQ(a.reports(1).size(), 1u) << a.host.out() << a.host.err();

  const std::string noClick =
      "the address is opened only right after a click of the author's in the window";
  const std::string noPanel =
      "the save panel opens only right after a click of the author's in the window";
  const std::string local =
      "url not allowed: an address on this computer or its local network is not opened";
  json unclicked = a.value("unclicked");
  EXPECT_EQ(unclicked["opener"], json({{"error", noClick}}));
  EXPECT_EQ(unclicked["invoke"], json({{"error", noClick}}));
  EXPECT_EQ(unclicked["local"], json({{"error", local}}));
  EXPECT_EQ(unclicked["save"], json({{"error", noPanel}}));
  EXPECT_EQ(unclicked["later"], json({{"error", noPanel}}));
  EXPECT_EQ(unclicked["open"], json());
  EXPECT_EQ(a.value("save-name-only"), a.d.home + "/Downloads/vellumry-helper.desktop");
  EXPECT_FALSE(fs::exists(a.d.home + "/.config/autostart"));
  EXPECT_EQ(a.value("save-picked"), picked);
  EXPECT_EQ(a.value("save-last-folder"), a.d.outside + "/again.png");
  EXPECT_EQ(a.value("opener-once"), json({{{"value", nullptr}}, {{"error", noClick}}}));
  EXPECT_EQ(a.value("opener-local"), json({{"error", local}}));
  EXPECT_EQ(a.value("opener-tel"), json({{"value", nullptr}}));
  std::set<std::string> opened;
  EXPECT_TRUE(waitUntil(10000, [&] { return (opened = openedAddresses(a.d)).size() >= 2; }));
  EXPECT_EQ(opened,
            (std::set<std::string>{"https://example.org/clicked?from=page", "tel:+442079460958"}))
      << a.host.err();
  EXPECT_TRUE(a.host.running()) << a.host.err();
}

// A slow server holds only its own places: after 256 requests it never answers, another server
// is still answered.
TEST(Host, OneSlowServerLeavesTheOthersAnswering) {
  AttackRun a;
  a.launch(nullptr, "app/slots.html");
  ASSERT_EQ(a.reports(1).size(), 1u) << a.host.out() << a.host.err();
  EXPECT_EQ(a.value("slow-sent"), 256) << a.r["slow-sent"];
  EXPECT_EQ(a.value("other-server"), "hello from loopback") << a.r["other-server"];
  EXPECT_TRUE(a.host.running()) << a.host.err();
}

// Paths the public pages ask for that the web build does not hold: the download manifest is
// deployed beside the hosted site, and marketing media of screens still to come are not made yet.
bool outsideTheBuild(const std::string& path) {
  return path == "/downloads/manifest.json" || path.rfind("/media/", 0) == 0;
}

struct PublicPage {
  const char* name;
  const char* address;  // beneath vellumry://localhost/
  const char* title;
};

class RealTable : public ::testing::TestWithParam<PublicPage> {};

// The page opened at its clean address in the host that keeps the web build's table; its report
// covers the page and its same-origin frames.
TEST_P(RealTable, PageLoadsWithoutErrorsOrMissingAssets) {
  const PublicPage& page = GetParam();
  const std::string url = std::string("vellumry://localhost/") + page.address;
  const bool themes = std::string(page.name) == "themes";
  Desktop d = Desktop::make();
  json plan = json::object();
  if (themes)
    plan["theme"] = {{"frame", "#themeFrame"},
                     {"click", ".chip[data-theme=\"kiosk\"]"},
                     {"foreign", {{"blogTheme", "neon"}}}};
  auto server = testing::LoopbackServer::start(plan);
  Child host = Child::spawn(
      {VELLUMRY_TESTHOST},
      d.env({"VELLUMRY_TESTHOST_PORT=" + std::to_string(server.port),
             "VELLUMRY_TESTHOST_CA=" + server.ca, "VELLUMRY_TESTHOST_ASSETS=dist",
             std::string("VELLUMRY_TESTHOST_PAGE=") + page.address, "VELLUMRY_TEST_TRACE=1"}));
  json reports;
  ASSERT_TRUE(waitUntil(60000,
                        [&] {
                          reports = server.getJson("/reports");
                          return !reports.empty() || !host.running();
                        }))
      << host.out() << host.err();
  ASSERT_FALSE(reports.empty()) << host.out() << host.err();
  const json& r = reports[0];
  const std::string log = host.out() + host.err();

  EXPECT_EQ(r["url"], url);
  EXPECT_EQ(r["origin"], "vellumry://localhost");
  EXPECT_EQ(r["title"], page.title);
  EXPECT_EQ(linesOf(host.err(), "vellumry: committed "), std::vector<std::string>{url}) << log;

  std::vector<std::string> lines = linesOf(host.err(), "testhost: not in the table: ");
  std::set<std::string> notInTable(lines.begin(), lines.end());
  for (const auto& path : notInTable)
    EXPECT_TRUE(outsideTheBuild(path)) << "the page asks for a file the table lacks: " << path;
  std::vector<std::string> outside;
  std::set<std::string> unplayed;  // sources of a type this engine cannot play: never fetched
  std::vector<json> documents = {r};
  for (const auto& f : r.value("frames", json::array())) documents.push_back(f);
  for (const auto& doc : documents) {
    const std::string at = doc.value("url", "?");
    EXPECT_EQ(doc["errors"], json::array()) << at << "\n" << log;
    EXPECT_EQ(doc["rejections"], json::array()) << at;
    EXPECT_EQ(doc["violations"], json::array()) << at << ": refused requests";
    EXPECT_EQ(doc["fonts"], json::array()) << at << ": font faces that fail to load";
    for (const auto& failed : doc["resources"]) {
      std::string address = failed.value("url", "");
      const std::string own = "vellumry://localhost/";
      if (failed.value("playable", "-").empty()) {
        unplayed.insert(address);
        continue;
      }
      if (address.rfind(own, 0) != 0) {
        outside.push_back(address);
        continue;
      }
      std::string path = percentDecode(pathOf(address.substr(own.size() - 1)));
      // a video source the table holds but this engine cannot decode is not a missing asset
      if (failed.value("tag", "") == "source" && !notInTable.count(path)) {
        unplayed.insert(address);
        continue;
      }
      EXPECT_TRUE(notInTable.count(path)) << at << ": an asset of the table failed: " << failed;
    }
  }
  EXPECT_EQ(outside, std::vector<std::string>{}) << "outside resources that failed";
  EXPECT_EQ(linesOf(host.err(), "testhost: outside request: "), std::vector<std::string>{})
      << "requests beyond the app's origin";
  std::cout << "[ pages    ] " << page.name << ": not in the table:";
  for (const auto& path : notInTable) std::cout << " " << path;
  std::cout << "; sources not played:";
  for (const auto& address : unplayed) std::cout << " " << address;
  std::cout << std::endl;

  if (themes) {
    ASSERT_EQ(r["frames"].size(), 1u) << r["frames"];
    EXPECT_EQ(r["frames"][0]["url"], "vellumry://localhost/themes-css/sample-post.html");
    EXPECT_EQ(r["frames"][0]["origin"], "vellumry://localhost");
    EXPECT_EQ(r["frames"][0]["title"], "Sample post");
    // a message from an opaque origin changes nothing; the chip's message from the page does
    ASSERT_TRUE(r.contains("theme")) << r.dump(1);
    const json& t = r["theme"];
    EXPECT_EQ(t.value("before", json()), "observatory") << r;
    EXPECT_EQ(t.value("foreignPosted", json()), true) << r;
    EXPECT_EQ(t.value("afterForeign", json()), "observatory") << r;
    EXPECT_EQ(t.value("afterClick", json()), "kiosk") << r;
    EXPECT_EQ(t.value("pressed", json()), "true") << r;
  }
  EXPECT_EQ(r.count("planError"), 0u) << r["planError"];
  EXPECT_TRUE(host.running()) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RealTable,
    ::testing::Values(
        PublicPage{"home", "", "Vellumry - write a post, publish to a blog you own"},
        PublicPage{"features", "features",
                   "Vellumry features - composer, interactives, and one-click publish"},
        PublicPage{"themes", "themes",
                   "Vellumry themes - twenty live blog looks you can try on a real post"},
        PublicPage{"tutorials", "tutorials", "Vellumry tutorials"},
        PublicPage{"download", "download", "Download Vellumry"},
        PublicPage{"privacy", "privacy", "Privacy · Vellumry"},
        PublicPage{"terms", "terms", "Terms of use · Vellumry"},
        PublicPage{"sample_post", "themes-css/sample-post.html", "Sample post"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumry
