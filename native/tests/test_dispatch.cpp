// Every call passes the token check, then the grant, then reaches the plug-in; refusals run
// nothing.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "ipc/dispatch.hpp"
#include "ipc/message.hpp"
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
    // read_text is registered although the grant lacks it, so its refusal cannot come from a
    // missing handler. The handlers capture `this` to reach `ran`, so a Fixture must stay where it
    // was built while its table is in use.
    for (const char* name : {"write_text", "read_text"})
      clipboard.commands.emplace_back(name, [this, name](const Invocation& call, ResponderPtr r) {
        ran.push_back(call.command);
        r->resolve(name);
      });
    table.add(clipboard);
    Plugin failing{"fs", {}};
    // Throws instead of answering, to show that the dispatcher turns an exception into a reply.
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
    // Not fatal, since gtest's ASSERT macros cannot be used in a function that returns a value;
    // the fallback answer below lets the caller's checks go on.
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
  // Empty, one character short, one character long, and different only in case: the token must
  // match exactly.
  for (const char* token : {"", "secret-toke", "secret-tokenX", "SECRET-TOKEN"}) {
    Answer a = f.call("clipboard:write_text", token);
    EXPECT_EQ(a.kind, Answer::Error) << token;
    // The grant's own message says "not allowed", so the word "refused" tells the token check
    // apart from it.
    EXPECT_NE(a.error.find("refused"), std::string::npos) << a.error;
  }
  EXPECT_TRUE(f.ran.empty());
}

TEST(Dispatch, GrantedButUnregisteredCommandIsNotFound) {
  Fixture f;
  // dialog:save is in the generated grant, but the fixture registers no dialog plug-in, so the
  // call passes the grant and fails at the lookup.
  EXPECT_EQ(f.call("dialog:save", "secret-token").error, "command dialog:save not found");
}

TEST(Dispatch, HandlerFailureBecomesARejection) {
  Fixture f;
  // The exception's text arrives unchanged as the error, with no prefix added.
  EXPECT_EQ(f.call("fs:write_file", "secret-token").error, "missing text argument \"path\"");
}

TEST(Dispatch, SecretComparison) {
  EXPECT_TRUE(sameSecret("abc", "abc"));
  EXPECT_FALSE(sameSecret("abc", "abd"));
  // A matching prefix of another length is not equal.
  EXPECT_FALSE(sameSecret("abc", "ab"));
  EXPECT_FALSE(sameSecret("", "a"));
}

TEST(CommandMessages, WellFormedCallsAreRead) {
  auto read = readCommandCall(nlohmann::json::parse(R"({"cmd":"app:name","args":{"a":1}})"));
  // Fatal, because std::get throws when the variant holds the refusal text instead.
  ASSERT_TRUE(std::holds_alternative<CommandMessage>(read));
  const auto& m = std::get<CommandMessage>(read);
  EXPECT_EQ(m.command, "app:name");
  EXPECT_EQ(m.args, nlohmann::json({{"a", 1}}));
  // Missing and null arguments both become an empty object, so later code sees one shape for a
  // call without arguments.
  for (const char* noArgs : {R"({"cmd":"app:name"})", R"({"cmd":"app:name","args":null})"}) {
    auto r = readCommandCall(nlohmann::json::parse(noArgs));
    ASSERT_TRUE(std::holds_alternative<CommandMessage>(r)) << noArgs;
    EXPECT_EQ(std::get<CommandMessage>(r).args, nlohmann::json::object()) << noArgs;
  }
}

TEST(CommandMessages, EveryWrongShapeIsRefusedWithItsReason) {
  // Each row pairs a message with the end of its refusal; the loop puts the common prefix in
  // front. An empty command name counts as no name, and an unknown field is refused by name
  // instead of being ignored.
  const std::pair<const char*, const char*> table[] = {
      {R"({"cmd":5})", "\"cmd\" must be a command name"},
      {R"({"cmd":""})", "\"cmd\" must be a command name"},
      {R"({"cmd":null})", "\"cmd\" must be a command name"},
      {R"({"args":{}})", "\"cmd\" must be a command name"},
      {R"({"cmd":"app:name","args":"x"})", "\"args\" must be an object"},
      {R"({"cmd":"app:name","args":[1]})", "\"args\" must be an object"},
      {R"({"cmd":"app:name","args":7})", "\"args\" must be an object"},
      {R"({"cmd":"app:name","extra":true})", "unknown field \"extra\""},
      // the token travels beside the call, never in it
      {R"({"cmd":"app:name","token":"t"})", "unknown field \"token\""},
      {R"("app:name")", "not an object"},
      {R"(["app:name","t"])", "not an object"},
      {R"(null)", "not an object"},
      {R"(3)", "not an object"},
  };
  for (const auto& [text, reason] : table) {
    auto read = readCommandCall(nlohmann::json::parse(text));
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << text;
    EXPECT_EQ(std::get<std::string>(read),
              std::string("IPC call refused: malformed message: ") + reason)
        << text;
  }
}

}  // namespace
}  // namespace vellumry
