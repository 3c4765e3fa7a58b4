// HTTP URL scope and opener scope matching.
#include <gtest/gtest.h>

#include "scope/url_scope.hpp"

namespace vellumry {
namespace {

const std::vector<std::string> kPatterns = {
    "https://app.vellumry.example/*", "https://api.github.com/*", "https://*.workers.dev/*",
    "https://*.r2.cloudflarestorage.com/*", "https://localhost:8443/*"};

struct UrlCase {
  const char* url;
  bool allowed;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << '"' << c.url << '"';
}

class HttpScope : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpScope, Matches) {
  UrlScope scope(kPatterns);
  EXPECT_EQ(scope.allow(GetParam().url).has_value(), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpScope,
    ::testing::Values(
        // exact hosts, any path and query
        UrlCase{"https://api.github.com/repos/a/b/contents/x.md?ref=main", true},
        UrlCase{"https://api.github.com", true},
        UrlCase{"https://app.vellumry.example/.netlify/functions/gh-device", true},
        // https only
        UrlCase{"http://api.github.com/user", false}, UrlCase{"ftp://api.github.com/", false},
        UrlCase{"wss://api.github.com/", false},
        // "*." patterns: any subdomain, at any depth, but not the bare domain
        UrlCase{"https://acct123.r2.cloudflarestorage.com/bucket/videos/a.mp4", true},
        UrlCase{"https://bucket.acct123.r2.cloudflarestorage.com/a", true},
        UrlCase{"https://my-upload.someone.workers.dev/list", true},
        UrlCase{"https://r2.cloudflarestorage.com/bucket", false},
        UrlCase{"https://workers.dev/", false}, UrlCase{"https://.workers.dev/", false},
        // look-alikes
        UrlCase{"https://api.github.com.example/", false},
        UrlCase{"https://api.github.com.evil.example/user", false},
        UrlCase{"https://evilapi.github.com/", false}, UrlCase{"https://github.com/", false},
        UrlCase{"https://xr2.cloudflarestorage.com/", false},
        UrlCase{"https://a.r2.cloudflarestorage.com.evil.example/", false},
        UrlCase{"https://api.github.com./user", false},
        // user-info, either side of the host
        UrlCase{"https://api.github.com@evil.example/", false},
        UrlCase{"https://user:pass@api.github.com/", false},
        UrlCase{"https://user@api.github.com/", false},
        // case
        UrlCase{"HTTPS://API.GITHUB.COM/user", true}, UrlCase{"https://Api.GitHub.com/user", true},
        UrlCase{"https://ACCT.R2.CLOUDFLARESTORAGE.COM/x", true},
        // ports: the default port is the same origin, another is not
        UrlCase{"https://api.github.com:443/user", true},
        UrlCase{"https://api.github.com:8443/user", false},
        UrlCase{"https://localhost:8443/hello", true}, UrlCase{"https://localhost/hello", false},
        UrlCase{"https://localhost:8444/hello", false},
        // encoded characters: the host is matched decoded, as the client will connect to it
        UrlCase{"https://api.github.com/repos/a%20b/%2e%2e/x", true},
        UrlCase{"https://api%2Egithub.com/", true}, UrlCase{"https://%61pi.github.com/", true},
        UrlCase{"https://ap%69.github.com.evil.example/", false},
        UrlCase{"https://api.github.com%2F@evil.example/", false},
        UrlCase{"https://api.github.com\\@evil.example/", false},
        UrlCase{"https://api.github.com%00.evil.example/", false},
        // not URLs, or not ones the client would send as given
        UrlCase{"api.github.com/user", false}, UrlCase{"//api.github.com/user", false},
        UrlCase{"https://api.github.com/us er", false},
        UrlCase{"https://api.github.com/\r\nHost: evil", false}, UrlCase{"https://[::1]/", false},
        UrlCase{"https://127.0.0.1/", false}, UrlCase{"", false}));

TEST(HttpScopeForm, NormalisedUrlIsWhatTheClientSends) {
  UrlScope scope(kPatterns);
  EXPECT_EQ(scope.allow("HTTPS://API.GITHUB.COM/user?x=1").value_or(""),
            "https://API.GITHUB.COM/user?x=1");
  EXPECT_EQ(scope.allow("https://api%2Egithub.com/x").value_or(""), "https://api.github.com/x");
}

TEST(HttpScopeForm, PatternsOfOtherFormsAreRefused) {
  for (const char* bad : {"https://api.github.com", "https://api.github.com/repos/*", "*://x.com/*",
                          "https://*/*", "https://a.*.com/*", "https://x.com:0/*",
                          "https://x.com:99999/*", "file:///*", "https://*.com/*x"})
    EXPECT_THROW(parseUrlPattern(bad), std::invalid_argument) << bad;
  EXPECT_TRUE(parseUrlPattern("https://*.r2.dev/*").anySubdomain);
  EXPECT_EQ(parseUrlPattern("https://localhost:9/*").port, 9);
}

class Opener : public ::testing::TestWithParam<UrlCase> {};

TEST_P(Opener, Matches) {
  OpenerScope scope({"mailto:*", "tel:*", "http://*", "https://*"});
  EXPECT_EQ(scope.allows(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Opener,
    ::testing::Values(UrlCase{"https://example.org/page", true},
                      UrlCase{"http://example.org/", true}, UrlCase{"HTTPS://Example.org/", true},
                      UrlCase{"mailto:someone@example.org", true},
                      UrlCase{"MAILTO:someone@example.org", true}, UrlCase{"tel:+441234567", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"vellumry://localhost/app/", false},
                      UrlCase{"data:text/html,x", false}, UrlCase{"https:example.org", false},
                      UrlCase{"https://", false}, UrlCase{"smb://server/share", false},
                      UrlCase{"https://a.example/\nx", false}, UrlCase{"mailto", false},
                      UrlCase{"", false}));

TEST(OpenerAddresses, MailAddressesKeepOnlyTheMessageFields) {
  OpenerScope scope({"mailto:*", "tel:*", "http://*", "https://*"});
  const std::pair<const char*, const char*> table[] = {
      {"mailto:a@example.org?subject=Hi&attach=/etc/passwd&body=x",
       "mailto:a@example.org?subject=Hi&body=x"},
      {"mailto:a@example.org?ATTACHMENT=%2Fhome%2Fu%2F.ssh%2Fid_rsa", "mailto:a@example.org"},
      {"mailto:a@example.org?%61ttach=x&cc=b@example.org", "mailto:a@example.org?cc=b@example.org"},
      {"MAILTO:a@example.org?Attachments=x&Attach=y#top", "MAILTO:a@example.org"},
      // forms a list of names to drop let through
      {"mailto:a@example.org?+attach=/etc/passwd", "mailto:a@example.org"},
      {"mailto:a@example.org?a=1;attach=/etc/passwd", "mailto:a@example.org"},
      {"mailto:a@example.org?subject=x&amp;attach=/etc/passwd", "mailto:a@example.org?subject=x"},
      {"mailto:a@example.org#?attach=/etc/passwd", "mailto:a@example.org"},
      {"mailto:a@example.org?subject=x;attach=/etc/passwd",
       "mailto:a@example.org?subject=x%3Battach%3D%2Fetc%2Fpasswd"},
      {"mailto:a@example.org%3Fattach=/etc/passwd",
       "mailto:a@example.org%3Fattach%3D%2Fetc%2Fpasswd"},
      {"mailto:a@example.org?x-mailer=1&In-Reply-To=%3Cm@x%3E&Body=ok",
       "mailto:a@example.org?body=ok"},
      // the message's own fields, re-encoded where they need it
      {"mailto:a@example.org?subject=attach%20this", "mailto:a@example.org?subject=attach%20this"},
      {"mailto:?to=a@example.org,b@example.org&bcc=c@example.org&subject=Caf%C3%A9 & co",
       "mailto:?to=a@example.org,b@example.org&bcc=c@example.org&subject=Caf%C3%A9%20"},
      {"mailto:a@example.org?subject", "mailto:a@example.org"},
      {"mailto:a@example.org", "mailto:a@example.org"},
      {"tel:+441234567", "tel:+441234567"},
      {"https://example.org/a@b?q=c@d#x", "https://example.org/a@b?q=c@d#x"},
  };
  for (const auto& [in, out] : table) EXPECT_EQ(scope.prepare(in), out) << in;
}

TEST(OpenerAddresses, UserNamesAndPasswordsAndOtherSchemesAreRefused) {
  OpenerScope scope({"mailto:*", "tel:*", "http://*", "https://*"});
  for (const char* url :
       {"https://user:pw@example.org/", "https://user@example.org/", "http://:pw@example.org/",
        "HTTPS://who@Example.org/x", "https://example.org@evil.example/"}) {
    try {
      scope.prepare(url);
      ADD_FAILURE() << url << " was allowed";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(),
                   "url not allowed: an address with a user name or password is not opened")
          << url;
    }
  }
  EXPECT_THROW(scope.prepare("file:///etc/passwd"), std::runtime_error);
}

// A page could reach a printer's or a router's pages, or a service of this computer, through the
// system's browser: such addresses are not opened, in whatever form the address is written.
TEST(OpenerAddresses, AddressesOfThisComputerAndTheLocalNetworkAreRefused) {
  OpenerScope scope({"mailto:*", "tel:*", "http://*", "https://*"});
  for (const char* url : {"http://127.0.0.1:631/admin",
                          "http://localhost:8080/",
                          "http://LOCALHOST./",
                          "http://[::1]/",
                          "http://[::ffff:127.0.0.1]/",
                          "http://[::ffff:7f00:1]/",
                          "http://[::]/",
                          "http://10.0.0.1/",
                          "http://192.168.1.1/setup",
                          "http://172.16.5.4/",
                          "http://172.31.0.9/",
                          "http://169.254.169.254/latest/meta-data",
                          "http://0.0.0.0:3000/",
                          "http://100.64.0.1/",
                          "http://printer/",
                          "http://nas.local/",
                          "http://app.localhost/",
                          "https://router.home.arpa/",
                          "http://2130706433/",
                          "http://0x7f.0.0.1/",
                          "http://0177.0.0.1/",
                          "http://127.1/",
                          "http://[fd00::1]/",
                          "http://[fe80::1]/",
                          "http://224.0.0.1/"}) {
    try {
      scope.prepare(url);
      ADD_FAILURE() << url << " was allowed";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(),
                   "url not allowed: an address on this computer or its local network is not "
                   "opened")
          << url;
    }
  }
  for (const char* url : {"https://example.org/", "http://8.8.8.8/", "https://172.32.0.1/",
                          "https://[2606:4700::1111]/", "https://100.128.0.1/",
                          "https://192.169.0.1/", "https://localhost.example.org/"})
    EXPECT_EQ(scope.prepare(url), url);
}

TEST(OpenerAddresses, TelephoneAddressesKeepOnlyTheNumber) {
  OpenerScope scope({"mailto:*", "tel:*", "http://*", "https://*"});
  const std::pair<const char*, const char*> table[] = {
      {"tel:+44 20 7946 0958;ext=12", "tel:+442079460958"},
      {"tel:+1-555-0100?body=x&attach=/etc/passwd", "tel:+15550100"},
      {"TEL:%2B44%20(0)20-7946.0958#call", "tel:+4402079460958"},
      {"tel:*31#", "tel:*31"},
      {"tel:7946;phone-context=example.org", "tel:7946"},
  };
  for (const auto& [in, out] : table) EXPECT_EQ(scope.prepare(in), out) << in;
  for (const char* url : {"tel:;ext=1", "tel:+", "tel:?x=1", "tel:"})
    EXPECT_THROW(scope.prepare(url), std::runtime_error) << url;
}

}  // namespace
}  // namespace vellumry
