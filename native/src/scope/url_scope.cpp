/*
 * Parses web addresses with libcurl and judges them against two kinds of configured patterns.
 * UrlScope compares the scheme, host and port of the parsed address and returns its normalised
 * form. OpenerScope compares text prefixes, after which prepare() applies further rules by scheme
 * and rebuilds mail and telephone addresses from their decoded parts. Patterns are checked in the
 * constructors, which throw on a bad one. Callers should go on with the returned string rather
 * than their own, since it may differ from what was passed in.
 */
#include "scope/url_scope.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace vellumry {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Expects lower case: capital letters fail here, as do the brackets of an IPv6 address,
// underscores and non-ASCII bytes.
bool isHostChars(std::string_view h) {
  return !h.empty() && std::all_of(h.begin(), h.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  });
}

// Labels separated by single dots, none empty, no leading or trailing dot.
bool isDnsName(std::string_view h) {
  if (!isHostChars(h) || h.front() == '.' || h.back() == '.') return false;
  return h.find("..") == std::string_view::npos;
}

int defaultPort(std::string_view scheme) {
  return scheme == "https" ? 443 : 80;
}

// Owns a libcurl URL handle, which is null when curl_url() fails, so its user tests `u` first.
// Strings from curl_url_get() are libcurl's to free, hence the copy before curl_free().
struct UrlHandle {
  CURLU* u = curl_url();
  ~UrlHandle() { curl_url_cleanup(u); }
  std::optional<std::string> get(CURLUPart part, unsigned flags = 0) const {
    char* out = nullptr;
    if (curl_url_get(u, part, &out, flags) != CURLUE_OK) return std::nullopt;
    std::string s = out;
    curl_free(out);
    return s;
  }
};

}  // namespace

UrlPattern parseUrlPattern(std::string_view pattern) {
  auto fail = [&] { throw std::invalid_argument("bad URL pattern: " + std::string(pattern)); };
  UrlPattern p;
  size_t sep = pattern.find("://");
  if (sep == std::string_view::npos) fail();
  p.scheme = lower(pattern.substr(0, sep));
  if (p.scheme != "https" && p.scheme != "http") fail();
  std::string_view rest = pattern.substr(sep + 3);
  if (rest.size() < 2 || rest.substr(rest.size() - 2) != "/*") fail();
  std::string_view authority = rest.substr(0, rest.size() - 2);
  size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    std::string_view digits = authority.substr(colon + 1);
    // At most five digits keep std::stoi from overflowing; a value such as 70000 still gets
    // through to the range check below.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      fail();
    p.port = std::stoi(std::string(digits));
    if (p.port < 1 || p.port > 65535) fail();
    authority = authority.substr(0, colon);
  }
  // The wildcard is taken off before the name check, so a "*" elsewhere in the host makes the
  // pattern fail.
  if (authority.substr(0, 2) == "*.") {
    p.anySubdomain = true;
    authority.remove_prefix(2);
  }
  p.host = lower(authority);
  if (!isDnsName(p.host)) fail();
  return p;
}

std::optional<ParsedUrl> parseHttpUrl(std::string_view url) {
  // The length 5 is given because the list starts with a NUL, which would otherwise end it at
  // once. A NUL in the address has to be refused here: c_str() below would let libcurl see only
  // the part before it.
  if (url.find_first_of(std::string_view("\0\r\n\t ", 5)) != std::string_view::npos)
    return std::nullopt;
  UrlHandle h;
  if (!h.u || curl_url_set(h.u, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  ParsedUrl out;
  auto scheme = h.get(CURLUPART_SCHEME);
  auto host = h.get(CURLUPART_HOST);
  // The flag makes libcurl report the scheme's own port when the address names none, so the port
  // can be compared as a number.
  auto port = h.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  auto normalized = h.get(CURLUPART_URL);
  if (!scheme || !host || !port || !normalized) return std::nullopt;
  out.scheme = lower(*scheme);
  if (out.scheme != "http" && out.scheme != "https") return std::nullopt;
  out.host = lower(*host);
  out.port = std::stoi(*port);
  out.hasUserInfo = h.get(CURLUPART_USER).has_value() || h.get(CURLUPART_PASSWORD).has_value();
  out.normalized = *normalized;
  return out;
}

bool matchesPattern(const UrlPattern& p, const ParsedUrl& url) {
  if (url.hasUserInfo || url.scheme != p.scheme) return false;
  if (url.port != (p.port ? p.port : defaultPort(p.scheme))) return false;
  if (!isDnsName(url.host)) return false;
  if (!p.anySubdomain) return url.host == p.host;
  // The leading dot keeps "badexample.com" from matching "*.example.com". "a.example.com" matches,
  // but "example.com" itself does not, as the host must be longer than the tail.
  const std::string tail = "." + p.host;
  return url.host.size() > tail.size() &&
         url.host.compare(url.host.size() - tail.size(), tail.size(), tail) == 0;
}

UrlScope::UrlScope(const std::vector<std::string>& patterns) {
  for (const auto& p : patterns) patterns_.push_back(parseUrlPattern(p));
}

std::optional<std::string> UrlScope::allow(std::string_view url) const {
  auto parsed = parseHttpUrl(url);
  if (!parsed) return std::nullopt;
  for (const auto& p : patterns_)
    if (matchesPattern(p, *parsed)) return parsed->normalized;
  return std::nullopt;
}

OpenerScope::OpenerScope(const std::vector<std::string>& patterns) {
  for (const auto& p : patterns) {
    // The first "*" must also be the last character, so a pattern is a plain prefix: "mailto:*" is
    // kept as "mailto:".
    if (p.empty() || p.back() != '*' || p.find(':') == std::string::npos ||
        p.find('*') != p.size() - 1)
      throw std::invalid_argument("bad opener pattern: " + p);
    prefixes_.push_back(lower(std::string_view(p).substr(0, p.size() - 1)));
  }
}

bool OpenerScope::allows(std::string_view url) const {
  if (std::any_of(url.begin(), url.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return false;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string normalized = lower(url.substr(0, colon)) + std::string(url.substr(colon));
  for (const auto& prefix : prefixes_) {
    if (normalized.compare(0, prefix.size(), prefix) != 0) continue;
    // web addresses must name a host as well
    if (prefix.size() >= 2 && prefix.compare(prefix.size() - 2, 2, "//") == 0) {
      auto parsed = parseHttpUrl(normalized);
      if (!parsed || parsed->host.empty()) continue;
    }
    return true;
  }
  return false;
}

namespace {

// Decodes one level of escapes: "%41" becomes 4 * 16 + 1 = 65, the letter "A". An incomplete or
// malformed one such as "%4" or "%zz" is kept as text.
std::string percentDecoded(std::string_view s) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Percent-encodes all but letters, digits, "-._~" and the "@" and "," of mail addresses.
std::string mailEncoded(std::string_view s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::string_view("-._~@,").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

bool isMessageField(const std::string& name) {
  return name == "subject" || name == "body" || name == "cc" || name == "bcc" || name == "to";
}

// A mail program may attach a local file, or take other orders, from an address's header fields:
// only the message's own fields stay, and every part is encoded afresh, so nothing but "?", "&"
// and "=" separates them. A fragment has no meaning in a mail address and is dropped.
std::string mailAddressFields(std::string_view url) {
  std::string_view rest = url.substr(0, url.find('#'));
  size_t colon = rest.find(':');
  size_t question = rest.find('?');
  std::string out(rest.substr(0, colon + 1));
  // When there is no "?", the computed count is still far larger than the text, and substr() stops
  // at the end. The caller has already matched the scheme, so the colon exists.
  out += mailEncoded(percentDecoded(rest.substr(colon + 1, question - colon - 1)));
  if (question == std::string_view::npos) return out;
  std::string_view query = rest.substr(question + 1);
  char separator = '?';
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view field = query.substr(0, amp);
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    size_t eq = field.find('=');
    if (eq == std::string_view::npos) continue;
    // Decoded and lowered before the test, so "%61ttach" is recognised as "attach" and dropped,
    // and "Subject" is kept as "subject".
    std::string name = lower(percentDecoded(field.substr(0, eq)));
    if (!isMessageField(name)) continue;
    out += separator + name + "=" + mailEncoded(percentDecoded(field.substr(eq + 1)));
    // Changes only once a field has been kept, so the first one kept follows "?" even when others
    // were dropped: "?attach=x&subject=A%26B" becomes "?subject=A%26B".
    separator = '&';
  }
  return out;
}

// Anything before the host ends in "@": a user name, or a parser's disagreement about one.
bool namesAUser(std::string_view url) {
  size_t start = url.find("://");
  if (start == std::string_view::npos) return false;
  std::string_view authority = url.substr(start + 3);
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  return authority.find('@') != std::string_view::npos;
}

bool isLocalIpv4(const unsigned char* a) {
  return a[0] == 0 || a[0] == 10 || a[0] == 127 || a[0] >= 224 ||
         (a[0] == 100 && (a[1] & 0xc0) == 64) || (a[0] == 169 && a[1] == 254) ||
         (a[0] == 172 && (a[1] & 0xf0) == 16) || (a[0] == 192 && a[1] == 168) ||
         (a[0] == 192 && a[1] == 0 && a[2] == 0);
}

bool isLocalIpv6(const unsigned char* a) {
  static const unsigned char zero[12] = {};
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(zero, zero + 12, a) || std::equal(mapped, mapped + 12, a))
    return isLocalIpv4(a + 12);  // ::, ::1, and IPv4 addresses written as IPv6
  // The masks ignore the low bits of each prefix: fc and fd are unique local addresses, fe80 to
  // febf link-local ones, and ff is multicast.
  return (a[0] & 0xfe) == 0xfc || (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) || a[0] == 0xff;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// Judges the text of the host without looking up a name, and leans towards true: bracketed text
// that does not parse as IPv6 counts as local.
bool isLocalNetworkHost(std::string_view host) {
  std::string h = lower(host);
  // One trailing dot only marks a name as complete, so "localhost." is judged as "localhost".
  if (!h.empty() && h.back() == '.') h.pop_back();
  unsigned char addr[16];
  if (h.size() > 2 && h.front() == '[' && h.back() == ']')
    return inet_pton(AF_INET6, h.substr(1, h.size() - 2).c_str(), addr) != 1 || isLocalIpv6(addr);
  // inet_pton() takes only four decimal parts. Other spellings go on to the later tests:
  // "2130706433" has no dot, and "0x7f.1" ends in a label that starts with a digit, so both count
  // as local.
  if (inet_pton(AF_INET, h.c_str(), addr) == 1) return isLocalIpv4(addr);
  // a name of one label, or of a domain kept for the local network, is resolved there
  if (h.find('.') == std::string::npos) return true;
  for (const char* tail : {".localhost", ".local", ".lan", ".home.arpa", ".internal"})
    if (endsWith(h, tail)) return true;
  // no top-level domain starts with a digit: an address in a form other than four decimal parts
  return std::isdigit(static_cast<unsigned char>(h[h.rfind('.') + 1])) != 0;
}

namespace {

// Only the number: parameters (";ext=", ";phone-context=") and anything after it are dropped.
std::string telephoneNumber(std::string_view url) {
  std::string_view rest = url.substr(url.find(':') + 1);
  std::string number;
  // The parameters are cut off before decoding, and separators fall away in the loop:
  // "tel:+1-800;ext=5" gives "tel:+1800". A "+" counts only ahead of the first kept character.
  for (char c : percentDecoded(rest.substr(0, rest.find_first_of(";?#")))) {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '*' || (c == '+' && number.empty()))
      number += c;
  }
  if (number.empty() || number == "+")
    throw std::runtime_error("url not allowed: a telephone address without a number is not opened");
  return "tel:" + number;
}

}  // namespace

// Throws for each refusal, so a returned address has passed both the scope and the rules of its
// scheme. The scope comes first, which also guarantees the colon that the scheme is cut at.
// Schemes other than mail and telephone come back exactly as given.
std::string OpenerScope::prepare(std::string_view url) const {
  if (!allows(url)) throw std::runtime_error(notInScopeMessage(url));
  std::string scheme = lower(url.substr(0, url.find(':')));
  if (scheme == "http" || scheme == "https") {
    auto parsed = parseHttpUrl(url);
    // The parsed form and the plain text are both asked about a user name, and either one is
    // enough to refuse.
    if (!parsed || parsed->hasUserInfo || namesAUser(url))
      throw std::runtime_error(
          "url not allowed: an address with a user name or password is not opened");
    if (isLocalNetworkHost(parsed->host))
      throw std::runtime_error(
          "url not allowed: an address on this computer or its local network is not opened");
  }
  if (scheme == "mailto") return mailAddressFields(url);
  if (scheme == "tel") return telephoneNumber(url);
  return std::string(url);
}

std::string notInScopeMessage(std::string_view url) {
  return "url not allowed on the configured scope: " + std::string(url);
}

}  // namespace vellumry
