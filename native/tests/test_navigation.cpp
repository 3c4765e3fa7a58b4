// The window's navigation rules: the main frame stays on the app's pages, the players may frame,
// and everything else is refused, web addresses offered to the system's browser.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "scope/gesture_gate.hpp"
#include "scope/log_text.hpp"
#include "scope/navigation.hpp"

namespace vellumry {
namespace {

const char* kPlayer = "https://www.youtube-nocookie.com";

// Pages of a small table: the app page, the marketing home page (every other path falls back to
// it, as the real table does) and a drawing that is no page.
bool isPage(std::string_view path) {
  std::string_view p = path.substr(0, path.find_first_of("?#"));
  return p != "/app/drawing.svg" && p != "/sitemap.xml";
}

NavigationRules rules(bool filter = true) {
  NavigationRules r("vellumry://localhost", {kPlayer, "https://player.vimeo.com"}, isPage);
  r.useTopFrameFilter(filter);
  return r;
}

struct Case {
  const char* uri;
  const char* method;
  Verdict verdict;
};

TEST(Navigation, WithoutPlayerFramesOnlyTheAppAndItsSourceDocumentsAreShown) {
  const Case table[] = {
      {"vellumry://localhost/app/index.html?port=1", "GET", Verdict::Allow},
      {"vellumry://localhost/", "GET", Verdict::Allow},
      {"about:srcdoc", "GET", Verdict::Allow},
      {"https://example.org/x?via=href", "GET", Verdict::RefuseAndOpen},
      {"http://127.0.0.1:8080/foreign", "GET", Verdict::RefuseAndOpen},
      {"https://example.org/form", "POST", Verdict::Refuse},
      {"https://www.youtube-nocookie.com:8443/embed/x", "GET", Verdict::RefuseAndOpen},
      {"vellumry://localhost.example.org/app/", "GET", Verdict::Refuse},
      {"vellumry://localhost:8080/app/", "GET", Verdict::Refuse},
      {"vellumry://localhost", "GET", Verdict::Refuse},
      {"about:blank", "GET", Verdict::Refuse},
      {"data:text/html,<h1>x</h1>", "GET", Verdict::Refuse},
      {"blob:vellumry://localhost/4b5e0c1a", "GET", Verdict::Refuse},
      {"file:///etc/passwd", "GET", Verdict::Refuse},
      {"mailto:author@example.org", "GET", Verdict::Refuse},
      {"javascript:alert(1)", "GET", Verdict::Refuse},
      {"", "GET", Verdict::Refuse},
  };
  for (bool filter : {true, false})
    for (const auto& c : table) {
      auto r = rules(filter);
      EXPECT_EQ(r.navigation(c.uri, c.method), c.verdict) << c.uri << " " << c.method << filter;
    }
}

TEST(Navigation, WithAPlayerOnThePageOtherOriginsAreLeftToTheFilterUntilTheNextPage) {
  auto r = rules();
  EXPECT_EQ(r.navigation("https://www.youtube-nocookie.com/embed/abc", "GET"), Verdict::Defer);
  // a frame inside the player, or the main frame: the filter stops the main frame's load
  EXPECT_EQ(r.navigation("https://example.org/inside", "GET"), Verdict::Defer);
  EXPECT_EQ(r.navigation("https://example.org/form", "POST"), Verdict::Defer);
  // stopped as the main frame, a web address may still go to the system's browser
  EXPECT_EQ(r.leaving("https://example.org/inside", "GET"), Verdict::RefuseAndOpen);
  EXPECT_EQ(r.leaving("https://example.org/form", "POST"), Verdict::Refuse);
  // what no frame may show stays refused
  EXPECT_EQ(r.navigation("data:text/html,x", "GET"), Verdict::Refuse);
  r.pageCommitted();
  EXPECT_EQ(r.navigation("https://example.org/inside", "GET"), Verdict::RefuseAndOpen);
}

TEST(Navigation, WithoutTheFilterFramesInsideAPlayerMayShowThePlayersOnly) {
  auto r = rules(false);
  EXPECT_EQ(r.navigation("https://player.vimeo.com/video/1", "GET"), Verdict::Allow);
  EXPECT_EQ(r.navigation("https://example.org/inside", "GET"), Verdict::RefuseAndOpen);
  EXPECT_EQ(r.navigation("https://example.org/form", "POST"), Verdict::Refuse);
  // the main frame's answer from a player is refused
  EXPECT_EQ(r.response("https://player.vimeo.com/video/1", "text/html", true), Verdict::Refuse);
}

TEST(Navigation, TheMainFrameShowsOnlyTheAppsPagesAsHtml) {
  auto r = rules();
  const struct {
    const char* uri;
    const char* type;
    Verdict main;
  } table[] = {
      {"vellumry://localhost/app/index.html", "text/html", Verdict::Allow},
      {"vellumry://localhost/themes?x=1", "TEXT/HTML; charset=utf-8", Verdict::Allow},
      {"vellumry://localhost/app/drawing.svg", "image/svg+xml", Verdict::Refuse},
      {"vellumry://localhost/sitemap.xml", "text/html", Verdict::Refuse},
      {"vellumry://localhost/app/index.html", "image/svg+xml", Verdict::Refuse},
      {"data:text/html,x", "text/html", Verdict::Refuse},
      {"blob:vellumry://localhost/4b5e0c1a", "text/html", Verdict::Refuse},
      {"https://example.org/", "text/html", Verdict::Refuse},
  };
  for (const auto& c : table) {
    EXPECT_EQ(r.response(c.uri, c.type, true), c.main) << c.uri << " " << c.type;
    EXPECT_EQ(r.response(c.uri, c.type, false), Verdict::Allow) << c.uri << ": a frame";
  }
  EXPECT_TRUE(r.isAppPage("vellumry://localhost/app/"));
  EXPECT_FALSE(r.isAppPage("vellumry://localhost/app/drawing.svg"));
  EXPECT_FALSE(r.isAppPage("vellumry://localhost.evil/app/"));
}

TEST(Navigation, NoNewWindowOpensWebAddressesGoToTheSystem) {
  auto r = rules();
  EXPECT_EQ(r.newWindow("vellumry://localhost/app/", "GET"), Verdict::Refuse);
  EXPECT_EQ(r.newWindow("https://example.org/share", "GET"), Verdict::RefuseAndOpen);
  EXPECT_EQ(r.newWindow("https://example.org/share", "POST"), Verdict::Refuse);
  EXPECT_EQ(r.newWindow("about:blank", "GET"), Verdict::Refuse);
}

TEST(Navigation, FrameOriginsComeFromThePolicy) {
  EXPECT_EQ(frameOriginsOf(makeGeneratedContext().security.policy),
            (std::vector<std::string>{kPlayer, "https://player.vimeo.com"}));
  EXPECT_EQ(frameOriginsOf("default-src 'self'; frame-src 'self' https://A.example:8443 "
                           "https://b.example:443 data:; img-src https://c.example"),
            (std::vector<std::string>{"https://a.example:8443", "https://b.example"}));
  EXPECT_TRUE(frameOriginsOf("default-src 'self'").empty());
}

TEST(Gestures, EachClickLetsOneNavigationTheUserStartedThroughSoonAfterIt) {
  auto now = GestureGate::Clock::time_point{};
  GestureGate gate([&] { return now; }, std::chrono::seconds(5));
  EXPECT_FALSE(gate.spend(true)) << "no click yet";
  gate.clicked();
  EXPECT_FALSE(gate.spend(false)) << "a script's navigation after the click";
  EXPECT_TRUE(gate.spend(true));
  EXPECT_FALSE(gate.spend(true)) << "a second navigation of the same click";
  // two clicks before a navigation still make one
  gate.clicked();
  gate.clicked();
  EXPECT_TRUE(gate.spend(true));
  EXPECT_FALSE(gate.spend(true));
  // a click too long ago, or on the page before
  gate.clicked();
  now += std::chrono::seconds(6);
  EXPECT_FALSE(gate.spend(true));
  gate.clicked();
  gate.reset();
  EXPECT_FALSE(gate.spend(true));
}

TEST(Gestures, ANavigationReportedBeforeItsClickWaitsAMomentForIt) {
  auto now = GestureGate::Clock::time_point{};
  GestureGate gate([&] { return now; }, std::chrono::seconds(5), std::chrono::seconds(1));
  std::vector<std::string> handed;
  gate.await([&] { handed.push_back("first"); });
  gate.await([&] { handed.push_back("second"); });
  gate.clicked();
  EXPECT_EQ(handed, std::vector<std::string>{"first"}) << "the click hands on one, the first";
  EXPECT_FALSE(gate.spend(true)) << "and is spent by it";
  // one that waited too long, or waited on the page before, is not handed on
  gate.await([&] { handed.push_back("late"); });
  now += std::chrono::seconds(2);
  gate.clicked();
  gate.await([&] { handed.push_back("old page"); });
  gate.reset();
  gate.clicked();
  EXPECT_EQ(handed, std::vector<std::string>{"first"});
  EXPECT_TRUE(gate.spend(true)) << "the later clicks count as usual";
  // a second navigation of a click just spent waits for no later click
  EXPECT_FALSE(gate.await([&] { handed.push_back("same click"); }));
  gate.clicked();
  EXPECT_EQ(handed, std::vector<std::string>{"first"});
  EXPECT_TRUE(gate.spend(true)) << "the later click is the author's to use";
}

// What a page sends reaches the log on one line, shortened, without codes and tokens.
TEST(LogText, PageTextStaysOnItsLineWithoutItsSecrets) {
  EXPECT_EQ(forLog("a\nvellumry: planted\r\x1b[31m\x7f"), "a\\nvellumry: planted\\r\\x1b[31m\\x7f");
  EXPECT_EQ(forLog(std::string(300, 'x')), std::string(200, 'x') + "…");
  EXPECT_EQ(forLog("ab€", 3), "ab…") << "not cut inside a character";
  const std::pair<const char*, const char*> table[] = {
      {"https://sign-in.example/cb?code=123&access_token=abc#frag", "https://sign-in.example/cb"},
      {"https://user:pw@example.org/a@b?q=1", "https://example.org/a@b"},
      {"http://127.0.0.1:9/foreign?via=click", "http://127.0.0.1:9/foreign"},
      {"vellumry://localhost/app/attack.js", "vellumry://localhost/app/attack.js"},
      {"mailto:a@example.org?subject=x", "mailto:a@example.org"},
  };
  for (const auto& [uri, logged] : table) EXPECT_EQ(addressForLog(uri), logged) << uri;
}

}  // namespace
}  // namespace vellumry
