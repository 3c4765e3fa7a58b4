// The generated context: identity, window record, icon, the grant's commands and scopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/resolve.hpp"
#include "context/context.hpp"

namespace vellumry {
namespace {

// Pins the values that makeGeneratedContext() returns, so a changed setting fails here until the
// expected value changes with it. Each GeneratedContext test builds a Context of its own, and the
// only data at file level is the constant list of granted commands. The grant is checked both as
// stored lists and through capability.allows(), which decides on a window label and a command
// together. The last test leaves the context alone: it reads icon files from VELLUMRY_ICON_DIR and
// walks the icon container chunk by chunk with readBytes and be32.
TEST(GeneratedContext, IdentityAndWindow) {
  Context c = makeGeneratedContext();
  EXPECT_EQ(c.identity.productName, "Vellumry");
  EXPECT_EQ(c.identity.version, "1.0.9");
  EXPECT_EQ(c.window.label, "main");
  EXPECT_EQ(c.window.title, "Vellumry");
  EXPECT_EQ(c.window.url, "app/index.html");
  EXPECT_EQ(c.window.width, 1200);
  EXPECT_EQ(c.window.height, 820);
  EXPECT_EQ(c.window.minWidth, 720);
  EXPECT_EQ(c.window.minHeight, 480);
  EXPECT_EQ(c.windowIconSize, 32);
  // 32 x 32 pixels at four bytes each make 4096 bytes, so this size must change together with
  // windowIconSize.
  ASSERT_EQ(c.windowIcon.size(), 4096u);
  // A buffer of the right size that was never filled would pass the size check; one non-zero byte
  // is enough to rule that out.
  EXPECT_TRUE(std::any_of(c.windowIcon.begin(), c.windowIcon.end(), [](uint8_t b) { return b; }));
}

TEST(GeneratedContext, WindowUrlIsTheAppPageOfTheTable) {
  Context c = makeGeneratedContext();
  // A fatal check, because the next line dereferences the table.
  ASSERT_NE(c.assets, nullptr);
  // The window's url has no leading slash while names in the table do, so "app/index.html" is
  // looked up as "/app/index.html".
  EXPECT_EQ(resolveAsset(*c.assets, "/" + c.window.url).name, "/app/index.html");
}

// The expected grant, written out as "plugin:command" so that it does not depend on the generated
// list it is compared with. A command added to or taken from the grant needs the same change here
// and in the two counts of 51 below.
const std::vector<std::string> kGranted = {"app:bundle_type",
                                           "app:identifier",
                                           "app:name",
                                           "app:version",
                                           "app:shell_version",
                                           "app:supports_multiple_windows",
                                           "app:register_listener",
                                           "app:remove_listener",
                                           "event:emit",
                                           "event:emit_to",
                                           "event:listen",
                                           "event:unlisten",
                                           "window:activity_name",
                                           "window:available_monitors",
                                           "window:current_monitor",
                                           "window:cursor_position",
                                           "window:get_all_windows",
                                           "window:inner_position",
                                           "window:inner_size",
                                           "window:is_always_on_top",
                                           "window:is_closable",
                                           "window:is_decorated",
                                           "window:is_enabled",
                                           "window:is_focused",
                                           "window:is_fullscreen",
                                           "window:is_maximizable",
                                           "window:is_maximized",
                                           "window:is_minimizable",
                                           "window:is_minimized",
                                           "window:is_resizable",
                                           "window:is_visible",
                                           "window:monitor_from_point",
                                           "window:outer_position",
                                           "window:outer_size",
                                           "window:primary_monitor",
                                           "window:scale_factor",
                                           "window:scene_identifier",
                                           "window:theme",
                                           "window:title",
                                           "window:internal_toggle_maximize",
                                           "clipboard:write_text",
                                           "dialog:save",
                                           "fs:open",
                                           "fs:write",
                                           "fs:write_file",
                                           "http:fetch",
                                           "http:fetch_send",
                                           "http:fetch_read_body",
                                           "http:fetch_cancel",
                                           "http:fetch_cancel_body",
                                           "opener:open_url"};

TEST(GeneratedContext, GrantsExactlyTheFiftyOneCommandsToMain) {
  Context c = makeGeneratedContext();
  // Guards the expected list itself: an entry lost from both lists would otherwise go unnoticed.
  ASSERT_EQ(kGranted.size(), 51u);
  // Compared as sets, so the order of the grant does not matter. Sets also hide duplicates, which
  // is why the plain size is checked as well: 51 distinct commands plus one repeated would give
  // equal sets but a size of 52.
  EXPECT_EQ(std::set<std::string>(c.capability.commands.begin(), c.capability.commands.end()),
            std::set<std::string>(kGranted.begin(), kGranted.end()));
  EXPECT_EQ(c.capability.commands.size(), 51u);
  EXPECT_EQ(c.capability.windows, std::vector<std::string>{"main"});
  for (const auto& cmd : kGranted) EXPECT_TRUE(c.capability.allows("main", cmd)) << cmd;
}

TEST(GeneratedContext, RefusesWhatIsNotGranted) {
  Context c = makeGeneratedContext();
  // Besides real commands outside the grant, the list ends with near misses:
  // "http:fetch_everything" starts with the granted "http:fetch", and "app:name " differs from a
  // granted name by one trailing space. Matching by prefix or after trimming would let them
  // through.
  for (const char* cmd : {"clipboard:read_text",
                          "clipboard:read_image",
                          "clipboard:write_image",
                          "clipboard:write_html",
                          "dialog:open",
                          "dialog:message",
                          "dialog:ask",
                          "dialog:confirm",
                          "fs:read_file",
                          "fs:read_dir",
                          "fs:mkdir",
                          "fs:remove",
                          "fs:rename",
                          "fs:stat",
                          "fs:watch",
                          "opener:open_path",
                          "opener:reveal_item_in_dir",
                          "window:set_title",
                          "window:close",
                          "window:set_size",
                          "window:set_focus",
                          "webview:create_webview",
                          "menu:new",
                          "tray:new",
                          "log:log",
                          "path:resolve_directory",
                          "http:fetch_everything",
                          "",
                          ":",
                          "app:name "})
    EXPECT_FALSE(c.capability.allows("main", cmd)) << cmd;
  // The command is granted to "main", so only the window label can cause these two refusals.
  EXPECT_FALSE(c.capability.allows("other", "app:name"));
  EXPECT_FALSE(c.capability.allows("", "app:name"));
}

TEST(GeneratedContext, FileAndOpenerScopes) {
  Context c = makeGeneratedContext();
  // Vectors are compared element by element, so the order of the scopes counts too. The
  // parentheses around the expected vector keep the commas inside its braces from being read as
  // further macro arguments.
  EXPECT_EQ(c.capability.fsScope,
            (std::vector<std::string>{"$DOWNLOAD/**", "$DOCUMENT/**", "$DESKTOP/**", "$PICTURE/**",
                                      "$VIDEO/**"}));
  EXPECT_EQ(c.capability.openerScope,
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
}

// A file that cannot be opened gives an empty vector instead of an error, so callers notice it
// through a size check or a failed comparison.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes with the highest first: 00 00 01 00 gives 256. Each byte is widened before its
// shift so that a high first byte does not shift into the sign of an int. There is no bounds
// check; the caller must know that at + 3 lies inside the vector.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The Apple icon set read back: chunks that tile the file, each a PNG of its type's size, the same
// bytes as the host's PNG icon it comes from.
TEST(BundleIcons, TheIconSetHoldsEachPngSize) {
  const std::string dir = VELLUMRY_ICON_DIR;
  const std::vector<uint8_t> icns = readBytes(dir + "/icon.icns");
  // Eight bytes cover the file's tag and length, which the next two checks read without looking at
  // the size again.
  ASSERT_GE(icns.size(), 8u) << "icons/icon.icns is missing";
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  EXPECT_EQ(be32(icns, 4), icns.size());

  std::vector<std::pair<std::string, uint32_t>> listed;
  size_t at = 8;
  // Goes on only while a whole chunk header, four bytes of type and four of length, is left to
  // read.
  while (at + 8 <= icns.size()) {
    const std::string type(icns.begin() + at, icns.begin() + at + 4);
    const uint32_t length = be32(icns, at + 4);
    // The length includes the chunk's own 8-byte header. The other 24 bytes reach to the end of
    // the PNG's height field, so the reads at 16 and 20 stay in range. The minimum also keeps the
    // loop moving, since a length of 0 would never advance it.
    ASSERT_GE(length, 8u + 24u) << type;
    // Must hold before the copy below, whose end iterator would otherwise run past the file.
    ASSERT_LE(at + length, icns.size()) << type;
    const std::vector<uint8_t> png(icns.begin() + at + 8, icns.begin() + at + length);
    ASSERT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << type;
    const uint32_t w = be32(png, 16), h = be32(png, 20);
    EXPECT_EQ(w, h) << type;
    listed.emplace_back(type, w);
    // Any width other than 32 or 128 is compared with the double-density file, so an unexpected
    // size shows up as a byte mismatch.
    const std::string source = w == 32    ? "/32x32.png"
                               : w == 128 ? "/128x128.png"
                                          : "/128x128@2x.png";
    EXPECT_EQ(png, readBytes(dir + source)) << type;
    at += length;
  }
  // The loop also stops when one to seven stray bytes remain, and then this comparison fails.
  EXPECT_EQ(at, icns.size()) << "the chunks tile the file";
  // Order counts here. Three PNG files fill five chunks, because the 32 and 256 pixel images each
  // appear under two types.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, uint32_t>>{
                        {"icp5", 32}, {"ic11", 32}, {"ic07", 128}, {"ic08", 256}, {"ic13", 256}}));
}

}  // namespace
}  // namespace vellumry
