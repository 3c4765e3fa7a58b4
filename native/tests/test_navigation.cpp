// The window's navigation rules: the main frame stays on the app, the players may frame, and
// everything else is refused, web addresses handed to the system's browser.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "scope/navigation.hpp"

namespace vellumry {
namespace {

const char* kPlayer = "https://www.youtube-nocookie.com";

NavigationRules rules() {
  return NavigationRules("vellumry://localhost", {kPlayer, "https://player.vimeo.com"});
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
  for (const auto& c : table) {
    auto r = rules();
    EXPECT_EQ(r.navigation(c.uri, c.method), c.verdict) << c.uri << " " << c.method;
  }
}

TEST(Navigation, APlayerFrameDefersOtherOriginsToTheirAnswerUntilTheNextPage) {
  auto r = rules();
  EXPECT_EQ(r.navigation("https://www.youtube-nocookie.com/embed/abc", "GET"), Verdict::Allow);
  // a frame inside the player, or the main frame: the answer tells
  EXPECT_EQ(r.navigation("https://example.org/inside", "GET"), Verdict::Allow);
  EXPECT_EQ(r.response("https://example.org/inside", "GET", false), Verdict::Allow);
  EXPECT_EQ(r.response("https://example.org/inside", "GET", true), Verdict::RefuseAndOpen);
  EXPECT_EQ(r.response("https://example.org/form", "POST", true), Verdict::Refuse);
  EXPECT_EQ(r.response("https://www.youtube-nocookie.com/embed/abc", "GET", true),
            Verdict::RefuseAndOpen);
  // what no frame may show stays refused
  EXPECT_EQ(r.navigation("data:text/html,x", "GET"), Verdict::Refuse);
  r.pageCommitted();
  EXPECT_EQ(r.navigation("https://example.org/inside", "GET"), Verdict::RefuseAndOpen);
}

TEST(Navigation, AnswersOfTheMainFrameMustBeTheApps) {
  auto r = rules();
  EXPECT_EQ(r.response("vellumry://localhost/app/index.html", "GET", true), Verdict::Allow);
  EXPECT_EQ(r.response("data:text/html,x", "GET", true), Verdict::Refuse);
  EXPECT_EQ(r.response("blob:vellumry://localhost/4b5e0c1a", "GET", true), Verdict::Refuse);
  EXPECT_EQ(r.response("https://example.org/", "GET", false), Verdict::Allow);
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

}  // namespace
}  // namespace vellumry
