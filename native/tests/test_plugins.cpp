// The shell's plug-ins: their order, and a handler behind every granted command.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "shell/plugins.hpp"

namespace vellumry {
namespace {

TEST(Plugins, RegisteredInOrderWithTheShellsOwnAfterThem) {
  Context c = makeGeneratedContext();
  Plugins p = registerPlugins(c, std::make_shared<WindowHandle>(), "");
  EXPECT_EQ(p.table.pluginNames(),
            (std::vector<std::string>{"opener", "http", "dialog", "fs", "clipboard", "app", "event",
                                      "window"}));
}

TEST(Plugins, EveryGrantedCommandHasAHandler) {
  Context c = makeGeneratedContext();
  Plugins p = registerPlugins(c, std::make_shared<WindowHandle>(), "");
  for (const auto& command : c.capability.commands)
    EXPECT_NE(p.table.find(command), nullptr) << command;
  // the plug-in can read the clipboard; only the grant stops it
  EXPECT_NE(p.table.find("clipboard:read_text"), nullptr);
  EXPECT_FALSE(c.capability.allows("main", "clipboard:read_text"));
}

TEST(Plugins, ClipboardTextWithANulIsRefusedSayingWhereItIs) {
  Plugin clipboard = makeClipboardPlugin();
  const Handler& write = clipboard.commands.front().second;
  ASSERT_EQ(clipboard.commands.front().first, "write_text");
  auto refusal = [&](std::string text) {
    Invocation call{"main", "clipboard:write_text", {{"text", text}}, {}};
    try {
      write(call, nullptr);
    } catch (const ArgumentError& e) {
      return std::string(e.what());
    }
    return std::string("(written)");
  };
  using namespace std::string_literals;
  EXPECT_EQ(refusal("caf\xC3\xA9\0x"s),
            "the text holds a NUL character (U+0000) at character 5, which the clipboard cannot "
            "carry");
  EXPECT_EQ(refusal("\0"s),
            "the text holds a NUL character (U+0000) at character 1, which the clipboard cannot "
            "carry");
  EXPECT_EQ(refusal("\xC3(\0"s), "the text is not valid UTF-8");
}

}  // namespace
}  // namespace vellumry
