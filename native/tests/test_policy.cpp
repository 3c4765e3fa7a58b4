// Content-security policy text, the services file it is built from, and the generated context.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "context/context.hpp"
#include "context/policy.hpp"
#include "context/services.hpp"

namespace vellumry {
namespace {

const char* kServices = R"({
  "comment": "fixture",
  "webApp": "app.example.org",
  "anthropic": "a.example.org",
  "openai": "o.example.org",
  "google": "g.example.org",
  "groq": "q.example.org",
  "crossref": "c.example.org",
  "githubWeb": "web.example.org",
  "githubApi": "api.example.org",
  "workers": "*.workers.example",
  "r2Public": "*.pub.example",
  "r2S3": "*.s3.example",
  "youtubePlayer": "yt.example.org",
  "vimeoPlayer": "vm.example.org",
  "relayPath": "/not/a/host"
})";

TEST(Policy, TextIsTheElevenDirectivesInOrder) {
  EXPECT_EQ(
      buildPolicy(parseServices(kServices)),
      "default-src 'self'; "
      "script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
      "style-src 'self' 'unsafe-inline'; "
      "img-src 'self' data: blob: https:; "
      "media-src 'self' blob: https:; "
      "connect-src 'self' https://app.example.org https://a.example.org https://o.example.org "
      "https://g.example.org https://q.example.org https://c.example.org "
      "https://web.example.org https://api.example.org https://*.workers.example "
      "https://*.pub.example https://*.s3.example; "
      "font-src 'self'; "
      "frame-src 'self' https://yt.example.org https://vm.example.org; "
      "object-src 'none'; "
      "base-uri 'self'; "
      "form-action 'self'");
}

// directive name -> its sources, for reading a policy back
std::map<std::string, std::string> directivesOf(const std::string& policy) {
  std::map<std::string, std::string> out;
  std::istringstream in(policy);
  for (std::string d; std::getline(in, d, ';');) {
    d.erase(0, d.find_first_not_of(' '));
    size_t sp = d.find(' ');
    out[d.substr(0, sp)] = sp == std::string::npos ? "" : d.substr(sp + 1);
  }
  return out;
}

TEST(Policy, OtherAnswersRunNothingAndGetAnOriginOfTheirOwn) {
  auto d = directivesOf(inertPolicy());
  EXPECT_EQ(d["default-src"], "'none'");
  EXPECT_EQ(d["script-src"], "'none'");
  EXPECT_EQ(d["object-src"], "'none'");
  EXPECT_EQ(d["form-action"], "'none'");
  EXPECT_EQ(d["base-uri"], "'none'");
  ASSERT_EQ(d.count("sandbox"), 1u);
  EXPECT_EQ(d["sandbox"], "") << "no sandbox flag may be lifted";
  for (const auto& [name, sources] : d) {
    EXPECT_EQ(sources.find("unsafe-eval"), std::string::npos) << name;
    EXPECT_EQ(sources.find("https:"), std::string::npos) << name << ": nothing from outside";
  }
}

TEST(Policy, HttpScopeFollowsTheSameHostsInTheSameOrder) {
  auto scope = httpScopePatterns(parseServices(kServices));
  ASSERT_EQ(scope.size(), 11u);
  EXPECT_EQ(scope.front(), "https://app.example.org/*");
  EXPECT_EQ(scope[7], "https://api.example.org/*");
  EXPECT_EQ(scope.back(), "https://*.s3.example/*");
}

TEST(Policy, FileOrderDecidesTheConnectionOrder) {
  std::string swapped = kServices;
  swapped.replace(swapped.find("\"anthropic\""), 11, "\"tmpkey\"");
  swapped.replace(swapped.find("\"openai\""), 8, "\"anthropic\"");
  swapped.replace(swapped.find("\"tmpkey\""), 8, "\"openai\"");
  auto s = parseServices(swapped);
  EXPECT_EQ(s.connect[1].key, "openai");
  EXPECT_EQ(s.connect[2].key, "anthropic");
}

struct BadServices {
  const char* name;
  std::string from, to;  // replace in the fixture
  const char* message;
};

class ServicesRefused : public ::testing::TestWithParam<BadServices> {};

TEST_P(ServicesRefused, WithAMessageNamingTheKey) {
  std::string text = kServices;
  const auto& c = GetParam();
  text.replace(text.find(c.from), c.from.size(), c.to);
  try {
    parseServices(text);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServicesRefused,
    ::testing::Values(
        BadServices{"missing", "\"groq\": \"q.example.org\",", "", "missing \"groq\""},
        BadServices{"injection", "a.example.org", "a.example.org; script-src *", "\"anthropic\""},
        BadServices{"scheme", "o.example.org", "https://o.example.org", "\"openai\""},
        BadServices{"path", "c.example.org", "c.example.org/works", "\"crossref\""},
        BadServices{"upper", "g.example.org", "G.example.org", "\"google\""},
        BadServices{"single", "web.example.org", "localhost", "\"githubWeb\""},
        BadServices{"inner", "*.pub.example", "pub.*.example", "\"r2Public\""},
        BadServices{"number", "\"vm.example.org\"", "42", "\"vimeoPlayer\""},
        BadServices{"json", "\"comment\": \"fixture\",", "\"comment\" \"fixture\",",
                    "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Services, FileMustHoldOneObject) {
  EXPECT_THROW(parseServices("[1, 2]"), std::runtime_error);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GeneratedContext, PolicyIsBuiltFromTheSharedServicesFile) {
  Context c = makeGeneratedContext();
  Services real = parseServices(readFile(VELLUMRY_SERVICES));
  EXPECT_EQ(c.security.policy, buildPolicy(real));
  EXPECT_EQ(c.capability.httpScope, httpScopePatterns(real));
  EXPECT_EQ(c.security.frozenDirectives, (std::vector<std::string>{"style-src", "script-src"}));
  for (const char* forbidden : {"'nonce-", "'sha256-", "'sha384-", "'sha512-", "'unsafe-eval'"})
    EXPECT_EQ(c.security.policy.find(forbidden), std::string::npos) << forbidden;
}

}  // namespace
}  // namespace vellumry
