// Every call passes the token check, then the grant, then reaches the plug-in; refusals run
// nothing.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "ipc/dispatch.hpp"
#include "support/recording_reply.hpp"

namespace vellumry {
namespace {

using testing::Answer;
using testing::RecordingReply;

struct Fixture {
  Context context = makeGeneratedContext();
  CommandTable table;
  std::vector<std::string> ran;
  Fixture() {
    Plugin clipboard{"clipboard", {}};
    for (const char* name : {"write_text", "read_text"})
      clipboard.commands.emplace_back(name, [this, name](const Invocation& call, ResponderPtr r) {
        ran.push_back(call.command);
        r->resolve(name);
      });
    table.add(clipboard);
    Plugin failing{"fs", {}};
    failing.commands.emplace_back("write_file", [](const Invocation&, ResponderPtr) {
      throw ArgumentError("missing text argument \"path\"");
    });
    table.add(failing);
  }
  Answer call(const std::string& cmd, const std::string& token,
              const std::string& window = "main") {
    Dispatcher d(context.capability, table, "secret-token");
    auto reply = RecordingReply::make();
    Invocation inv;
    inv.window = window;
    inv.command = cmd;
    d.dispatch(inv, token, reply);
    auto a = reply->wait(1000);
    EXPECT_TRUE(a.has_value());
    return a.value_or(Answer{Answer::Error, {}, {}, "no answer"});
  }
};

TEST(Dispatch, GrantedCommandRuns) {
  Fixture f;
  Answer a = f.call("clipboard:write_text", "secret-token");
  EXPECT_EQ(a.kind, Answer::Value);
  EXPECT_EQ(a.value, "write_text");
  EXPECT_EQ(f.ran, std::vector<std::string>{"clipboard:write_text"});
}

TEST(Dispatch, CommandOutsideTheGrantIsRefusedByNameAndNotRun) {
  Fixture f;
  Answer a = f.call("clipboard:read_text", "secret-token");
  EXPECT_EQ(a.kind, Answer::Error);
  EXPECT_EQ(a.error, "command clipboard:read_text not allowed on window \"main\"");
  EXPECT_TRUE(f.ran.empty());
}

TEST(Dispatch, OtherWindowIsRefused) {
  Fixture f;
  Answer a = f.call("clipboard:write_text", "secret-token", "preview");
  EXPECT_EQ(a.error, "command clipboard:write_text not allowed on window \"preview\"");
  EXPECT_TRUE(f.ran.empty());
}

TEST(Dispatch, CallerWithoutTheTokenIsRefusedBeforeTheGrant) {
  Fixture f;
  for (const char* token : {"", "secret-toke", "secret-tokenX", "SECRET-TOKEN"}) {
    Answer a = f.call("clipboard:write_text", token);
    EXPECT_EQ(a.kind, Answer::Error) << token;
    EXPECT_NE(a.error.find("refused"), std::string::npos) << a.error;
  }
  EXPECT_TRUE(f.ran.empty());
}

TEST(Dispatch, GrantedButUnregisteredCommandIsNotFound) {
  Fixture f;
  EXPECT_EQ(f.call("dialog:save", "secret-token").error, "command dialog:save not found");
}

TEST(Dispatch, HandlerFailureBecomesARejection) {
  Fixture f;
  EXPECT_EQ(f.call("fs:write_file", "secret-token").error, "missing text argument \"path\"");
}

TEST(Dispatch, SecretComparison) {
  EXPECT_TRUE(sameSecret("abc", "abc"));
  EXPECT_FALSE(sameSecret("abc", "abd"));
  EXPECT_FALSE(sameSecret("abc", "ab"));
  EXPECT_FALSE(sameSecret("", "a"));
}

}  // namespace
}  // namespace vellumry
