// The generated context: identity, window record, icon, the grant's commands and scopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/resolve.hpp"
#include "context/context.hpp"

namespace vellumry {
namespace {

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
  ASSERT_EQ(c.windowIcon.size(), 4096u);
  EXPECT_TRUE(std::any_of(c.windowIcon.begin(), c.windowIcon.end(), [](uint8_t b) { return b; }));
}

TEST(GeneratedContext, WindowUrlIsTheAppPageOfTheTable) {
  Context c = makeGeneratedContext();
  ASSERT_NE(c.assets, nullptr);
  EXPECT_EQ(resolveAsset(*c.assets, "/" + c.window.url).name, "/app/index.html");
}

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
  ASSERT_EQ(kGranted.size(), 51u);
  EXPECT_EQ(std::set<std::string>(c.capability.commands.begin(), c.capability.commands.end()),
            std::set<std::string>(kGranted.begin(), kGranted.end()));
  EXPECT_EQ(c.capability.commands.size(), 51u);
  EXPECT_EQ(c.capability.windows, std::vector<std::string>{"main"});
  for (const auto& cmd : kGranted) EXPECT_TRUE(c.capability.allows("main", cmd)) << cmd;
}

TEST(GeneratedContext, RefusesWhatIsNotGranted) {
  Context c = makeGeneratedContext();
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
  EXPECT_FALSE(c.capability.allows("other", "app:name"));
  EXPECT_FALSE(c.capability.allows("", "app:name"));
}

TEST(GeneratedContext, FileAndOpenerScopes) {
  Context c = makeGeneratedContext();
  EXPECT_EQ(c.capability.fsScope,
            (std::vector<std::string>{"$DOWNLOAD/**", "$DOCUMENT/**", "$DESKTOP/**", "$PICTURE/**",
                                      "$VIDEO/**"}));
  EXPECT_EQ(c.capability.openerScope,
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
}

}  // namespace
}  // namespace vellumry
