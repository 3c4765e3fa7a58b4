// Asset resolution, decoding and content typing over a small table built by the embedder.
#include <gtest/gtest.h>

#include "assets/mime.hpp"
#include "assets/resolve.hpp"

namespace vellumry {
// The tests rely on what sets these tables apart: the first has "/index.html" as its last resort,
// the second has entries but no such page, and the third has none.
const AssetTable& assetTable_site();
const AssetTable& assetTable_noindex();
const AssetTable& assetTable_empty();

namespace {

struct Resolution {
  const char* request;
  const char* found;
};

// googletest finds this overload through the type's namespace and prints the request in place of
// the struct's raw bytes.
void PrintTo(const Resolution& c, std::ostream* os) {
  *os << '"' << c.request << '"';
}

class Resolve : public ::testing::TestWithParam<Resolution> {};

TEST_P(Resolve, FindsTheEntry) {
  EXPECT_EQ(resolveAsset(assetTable_site(), GetParam().request).name, GetParam().found)
      << GetParam().request;
}

// A request is cut at "?" or "#", percent-decoded and looked up as it stands, with ".html" or as a
// folder's "index.html", and at last as "/index.html". So "/app//" loses one slash, matches
// nothing as "/app/" and ends at the home page. In "/caf%E9.txt" the lone byte E9 is not valid
// UTF-8, so the decoded name differs from "/café.txt". A decoded zero byte stays part of the name,
// which keeps "/studio.js%00" from matching "/studio.js".
INSTANTIATE_TEST_SUITE_P(
    Table, Resolve,
    ::testing::Values(
        Resolution{"/", "/index.html"}, Resolution{"", "/index.html"},
        Resolution{"/index.html", "/index.html"}, Resolution{"/app", "/app/index.html"},
        Resolution{"/app/", "/app/index.html"}, Resolution{"/app/index.html", "/app/index.html"},
        Resolution{"/app/index.html?x=1&y=2", "/app/index.html"},
        Resolution{"/app/index.html#top", "/app/index.html"}, Resolution{"/themes", "/themes.html"},
        Resolution{"/themes/", "/themes.html"}, Resolution{"/studio.js", "/studio.js"},
        // no match: the marketing home page, never the app page
        Resolution{"/no/such/page", "/index.html"}, Resolution{"/blog/my-post/", "/index.html"},
        Resolution{"/app/missing.js", "/index.html"},
        // only one trailing "/" is dropped
        Resolution{"/app//", "/index.html"},
        // percent-decoding
        Resolution{"/themes-css/themes/air%2Dx.css", "/themes-css/themes/air-x.css"},
        Resolution{"/themes-css/themes/air%2dx.css", "/themes-css/themes/air-x.css"},
        Resolution{"/caf%C3%A9.txt", "/café.txt"},
        Resolution{"/notes%20here.txt", "/notes here.txt"},
        Resolution{"%2Fstudio.js", "/studio.js"},
        Resolution{"/app%2Findex.html", "/app/index.html"},
        Resolution{"/caf%E9.txt", "/index.html"}, Resolution{"/studio.js%00", "/index.html"},
        Resolution{"/app/index.html%", "/index.html"}));

// Without a home page the last fallback misses too, and the exception's text carries the requested
// path. "/only.txt" shows that the same table still serves what it has.
TEST(Resolve, NothingFoundWithoutAHomePage) {
  try {
    resolveAsset(assetTable_noindex(), "/missing");
    FAIL() << "found something";
  } catch (const AssetNotFound& e) {
    EXPECT_STREQ(e.what(), "asset not found: /missing");
  }
  EXPECT_EQ(resolveAsset(assetTable_noindex(), "/only.txt").name, "/only.txt");
  EXPECT_THROW(resolveAsset(assetTable_empty(), "/"), AssetNotFound);
  EXPECT_EQ(assetTable_empty().count, 0u);
}

TEST(Resolve, EntriesDecompressToTheFile) {
  // The request reaches "/app/index.html" through the fallback, so lookup and decompression are
  // checked together.
  auto served = serveAsset(assetTable_site(), "/app/");
  EXPECT_EQ(std::string(served.bytes.begin(), served.bytes.end()),
            "<!doctype html><title>Studio</title><h1>App page</h1>\n");
  EXPECT_EQ(served.kind, AnswerKind::Page);
  // A file of zero bytes is a found entry with an empty body, not a missing one.
  EXPECT_TRUE(serveAsset(assetTable_site(), "/empty.js").bytes.empty());
}

TEST(Resolve, DamagedStreamFails) {
  auto entry = *assetTable_site().find("/studio.js");
  std::vector<uint8_t> broken(entry.data, entry.data + entry.size);
  // Flipping all bits guarantees that the byte changes, and the stream also loses its last byte,
  // while rawSize below keeps the size of the intact file.
  broken[broken.size() / 2] ^= 0xFF;
  broken.resize(broken.size() - 1);
  // The entry only points at the bytes of `broken`, which must stay alive and unresized until the
  // call is done.
  AssetEntry bad{entry.name, broken.data(), broken.size(), entry.rawSize};
  EXPECT_THROW(decompressEntry(bad), std::runtime_error);
}

TEST(Resolve, OnlyEntriesNamedAsPagesAndServedAsHtmlArePages) {
  // a page by its ".html" name, reached directly or through the fallbacks
  for (const char* p : {"/", "/themes", "/no/such/page", "/app", "/app/index.html?x=1"}) {
    EXPECT_EQ(serveAsset(assetTable_site(), p).kind, AnswerKind::Page) << p;
    // namesAPage() takes the raw request and must agree with the kind that serving it gives, also
    // when a fallback picks the entry: "/no/such/page" counts as a page because "/index.html"
    // answers it.
    EXPECT_TRUE(namesAPage(assetTable_site(), p)) << p;
  }
  // scripts and modules, whatever the case of their extension
  for (const char* p :
       {"/studio.js", "/UPPER.MJS", "/app/vendor/stt/ort-wasm-simd-threaded.asyncify.mjs"})
    EXPECT_EQ(serveAsset(assetTable_site(), p).kind, AnswerKind::Script) << p;
  // HTML by a missing or unknown extension, SVG, and everything else
  for (const char* p : {"/icon.svg", "/sitemap.xml", "/app/models/encoder.onnx", "/manifest.json",
                        "/_redirects", "/robots.txt", "/mislabelled.txt", "/favicon.ico"}) {
    // "/sitemap.xml" is served as text/html only because its extension is unknown. Its name does
    // not end in ".html", so it must not count as a page.
    EXPECT_EQ(serveAsset(assetTable_site(), p).kind, AnswerKind::Other) << p;
    EXPECT_FALSE(namesAPage(assetTable_site(), p)) << p;
  }
  // With nothing to find the answer is false, where resolveAsset() would throw.
  EXPECT_FALSE(namesAPage(assetTable_empty(), "/"));
}

// A page needs both the name and the type. The type is compared without regard to case or
// parameters, and only the last extension counts, so "/a.html.svg" is no page. "/.html" has
// nothing before its extension and fails as well. A script needs the type alone: "/a.html" sent as
// text/javascript is one.
TEST(ContentTypeRules, PagesAreHtmlByNameAndByType) {
  EXPECT_EQ(answerKindOf("/a.html", "TEXT/HTML; charset=utf-8"), AnswerKind::Page);
  EXPECT_EQ(answerKindOf("/a.html", "image/png"), AnswerKind::Other);
  EXPECT_EQ(answerKindOf("/a", "text/html"), AnswerKind::Other);
  EXPECT_EQ(answerKindOf("/.html", "text/html"), AnswerKind::Other);
  EXPECT_EQ(answerKindOf("/a.html.svg", "image/svg+xml"), AnswerKind::Other);
  EXPECT_EQ(answerKindOf("/a.html", "text/javascript"), AnswerKind::Script);
}

struct Typing {
  const char* request;
  const char* type;
};

void PrintTo(const Typing& c, std::ostream* os) {
  *os << '"' << c.request << '"';
}

class ContentType : public ::testing::TestWithParam<Typing> {};

TEST_P(ContentType, ByNameAndSignature) {
  EXPECT_EQ(serveAsset(assetTable_site(), GetParam().request).contentType, GetParam().type)
      << GetParam().request;
}

// The bytes' signature decides first, then the extension in any case, as "/UPPER.MJS" shows, and
// text/html is the default. "/_redirects" has no extension and would get that default without its
// own rule.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentType,
    ::testing::Values(
        Typing{"/app/vendor/stt/ort-wasm-simd-threaded.asyncify.wasm", "application/wasm"},
        Typing{"/app/vendor/stt/ort-wasm-simd-threaded.asyncify.mjs", "text/javascript"},
        Typing{"/studio.js", "text/javascript"}, Typing{"/empty.js", "text/javascript"},
        Typing{"/UPPER.MJS", "text/javascript"}, Typing{"/icon.svg", "image/svg+xml"},
        Typing{"/icon-192.png", "image/png"}, Typing{"/media/poster.jpg", "image/jpeg"},
        Typing{"/media/dot.gif", "image/gif"}, Typing{"/media/dot.webp", "image/webp"},
        Typing{"/media/loop.mp4", "video/mp4"}, Typing{"/media/loop.webm", "video/webm"},
        Typing{"/fonts/inter-400.woff2", "font/woff2"},
        Typing{"/favicon.ico", "image/vnd.microsoft.icon"},
        Typing{"/themes-css/themes/air.css", "text/css"}, Typing{"/style.less", "text/css"},
        Typing{"/table.csv", "text/csv"}, Typing{"/index.html", "text/html"},
        Typing{"/manifest.json", "application/json"}, Typing{"/doc.jsonld", "application/ld+json"},
        Typing{"/robots.txt", "text/plain"}, Typing{"/blob.bin", "application/octet-stream"},
        // signature before name
        Typing{"/mislabelled.txt", "image/png"},
        // no signature: the name's extension, even when it claims a media type
        Typing{"/fake.mp4", "video/mp4"},
        // the static host's rules are text
        Typing{"/_redirects", "text/plain"},
        // unknown or no extension: text/html
        Typing{"/sitemap.xml", "text/html"}, Typing{"/app/models/encoder.onnx", "text/html"}));

// Only the name is given here, so no signature can interfere. In "dir.v2/file" the dot belongs to
// the folder and leaves no extension; "a.tar.gz" is judged by "gz" alone, which is not in the
// table; "a." has an empty extension. All three fall to text/html.
TEST(ContentTypeRules, ExtensionTable) {
  const std::pair<const char*, const char*> table[] = {
      {"a.css", "text/css"},        {"a.sass", "text/css"},    {"a.styl", "text/css"},
      {"a.rtf", "application/rtf"}, {"a.mp4", "video/mp4"},    {"a.txt", "text/plain"},
      {"dir.v2/file", "text/html"}, {"a.tar.gz", "text/html"}, {"noext", "text/html"},
      {"a.", "text/html"}};
  for (const auto& [name, type] : table) EXPECT_EQ(typeForExtension(name), type) << name;
}

// An empty result means that no signature matched. A PNG mark is eight bytes long, so its first
// three are not enough, and text that happens to start with "BM" must not pass for a bitmap. The
// null pointer comes with length 0, so nothing may be read through it.
TEST(ContentTypeRules, SignaturesNeedTheirWholeMark) {
  const uint8_t shortPng[] = {0x89, 'P', 'N'};
  EXPECT_EQ(sniffContentType(shortPng, sizeof shortPng), "");
  const uint8_t textBm[] = {'B', 'M', ' ', 'i', 's', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'b',
                            'i', 't', 'm', 'a', 'p', ' ', 'a', 't', ' ', 'a', 'l', 'l', '!'};
  EXPECT_EQ(sniffContentType(textBm, sizeof textBm), "");
  EXPECT_EQ(sniffContentType(nullptr, 0), "");
}

struct Decoding {
  const char* in;
  const char* out;
};

// EF BF BD is U+FFFD, the replacement for bytes that are not UTF-8. In "/%C3%28" the byte C3 needs
// a continuation byte and 28 is "(", so C3 is replaced and the bracket survives. F0 9F 98 is a
// valid start cut short and gives one replacement, whereas in ED A0 80 the second byte is already
// not allowed after ED, so each byte gets its own. A "%" without two hex digits stays as written.
TEST(PercentDecode, Table) {
  const Decoding table[] = {
      {"/a%20b", "/a b"},
      {"/%e2%9c%93", "/\xE2\x9C\x93"},
      {"/%zz", "/%zz"},
      {"/%2", "/%2"},
      {"/%", "/%"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/%C3", "/\xEF\xBF\xBD"},
      {"/%C3%28", "/\xEF\xBF\xBD("},
      {"/%F0%9F%98", "/\xEF\xBF\xBD"},  // one truncated sequence, one replacement
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogates are not UTF-8
      {"/%C0%AF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong form
      {"/plain", "/plain"}};
  for (const auto& [in, out] : table) EXPECT_EQ(percentDecode(in), out) << in;
}

}  // namespace
}  // namespace vellumry
