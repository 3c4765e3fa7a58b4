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

}  // namespace
}  // namespace vellumry
