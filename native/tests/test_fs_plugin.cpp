// The file-system plug-in's commands against a real folder tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "plugins/fs.hpp"
#include "support/process.hpp"
#include "support/recording_reply.hpp"

namespace vellumry {
namespace {
namespace fs = std::filesystem;
using testing::Answer;
using testing::readFileText;

// Calls the handlers from makeFsPlugin directly, with no dispatcher or grant between, and then
// looks at the disk to see what they did. Each test gets a new temporary tree in which Downloads
// is in scope, "outside" is not, and the link Downloads/out leads from one to the other. The tests
// share the scope object with the plug-in, so a path allowed through `scope` takes effect in later
// calls. Handles returned by "open" live in the plug-in and are passed back as "rid" to "write".
class FsPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made canonical so that a link in the temporary folder's own path cannot make these paths
    // differ from resolved ones.
    root = fs::canonical(testing::makeTempDir("vellumry-fs-"));
    fs::create_directories(root / "Downloads");
    fs::create_directories(root / "outside");
    fs::create_symlink(root / "outside", root / "Downloads" / "out");
    scope = std::make_shared<PathScope>(std::vector<fs::path>{root / "Downloads"}, fs::path());
    plugin = makeFsPlugin(scope);
  }
  // remove_all deletes the link Downloads/out itself and does not follow it.
  void TearDown() override { fs::remove_all(root); }

  // Finds the handler by its short name and hands it `args` as JSON and `body` as raw bytes. An
  // unknown name runs nothing, and the wait then ends in the "no answer" error.
  Answer call(const std::string& name, nlohmann::json args, std::string body = "") {
    Invocation inv{"main", "fs:" + name, std::move(args), {body.begin(), body.end()}};
    auto reply = testing::RecordingReply::make();
    for (auto& [n, h] : plugin.commands)
      if (n == name) {
        // Handlers may report bad arguments by throwing; without a dispatcher here, the exception
        // has to be turned into a rejection by hand.
        try {
          h(inv, reply);
        } catch (const std::exception& e) {
          reply->reject(e.what());
        }
      }
    return reply->wait().value_or(Answer{Answer::Error, {}, {}, "no answer"});
  }

  fs::path root;
  std::shared_ptr<PathScope> scope;
  Plugin plugin;
};

TEST_F(FsPlugin, WriteFileCreatesAndReplacesWithExactBytes) {
  // The length is given because the text holds a NUL, at which a plain literal would end. The byte
  // 0xff is not valid UTF-8, so any treatment as text would show.
  std::string bytes("a\0b\xff", 4);
  fs::path target = root / "Downloads" / "card.png";
  EXPECT_EQ(call("write_file", {{"path", target.string()}}, bytes).kind, Answer::Value);
  EXPECT_EQ(readFileText(target.string()), bytes);
  // Three bytes over four: if the old content were not cut off first, the stale 0xff would remain
  // at the end.
  EXPECT_EQ(call("write_file", {{"path", target.string()}}, "new").kind, Answer::Value);
  EXPECT_EQ(readFileText(target.string()), "new");
  EXPECT_EQ(
      call("write_file", {{"path", target.string()}, {"options", {{"append", true}}}}, "+").kind,
      Answer::Value);
  EXPECT_EQ(readFileText(target.string()), "new+");
}

TEST_F(FsPlugin, WriteOutsideTheScopeIsRefusedAndWritesNothing) {
  // Three ways out of the scope: a plain path, a climb through "..", and the link inside
  // Downloads. The last two begin with the allowed folder, so comparing the text of the path is
  // not enough.
  for (const fs::path& p :
       {root / "outside" / "a.txt", root / "Downloads" / ".." / "outside" / "b.txt",
        root / "Downloads" / "out" / "c.txt"}) {
    Answer a = call("write_file", {{"path", p.string()}}, "x");
    EXPECT_EQ(a.kind, Answer::Error) << p;
    EXPECT_NE(a.error.find("forbidden path"), std::string::npos) << a.error;
  }
  EXPECT_TRUE(fs::is_empty(root / "outside"));
}

TEST_F(FsPlugin, PickedPathCanBeWrittenOnceChosen) {
  fs::path picked = root / "outside" / "export.json";
  // Refused first, which shows that the later success comes from allowPicked alone.
  EXPECT_EQ(call("write_file", {{"path", picked.string()}}, "{}").kind, Answer::Error);
  scope->allowPicked(picked);
  EXPECT_EQ(call("write_file", {{"path", picked.string()}}, "{}").kind, Answer::Value);
  EXPECT_EQ(readFileText(picked.string()), "{}");
}

TEST_F(FsPlugin, LinkToAMissingFileOutsideIsNotFollowed) {
  fs::path target = root / "Downloads" / "late.txt";
  // The link's target does not exist yet, so an ordinary creating open would follow the link and
  // make the file outside the scope.
  fs::create_symlink(root / "outside" / "victim.txt", target);
  Answer a = call("write_file", {{"path", target.string()}}, "x");
  EXPECT_EQ(a.kind, Answer::Error);
  EXPECT_FALSE(fs::exists(root / "outside" / "victim.txt"));
}

TEST_F(FsPlugin, SystemErrorsReachThePage) {
  fs::path dir = root / "Downloads" / "a-folder";
  fs::create_directories(dir);
  Answer a = call("write_file", {{"path", dir.string()}}, "x");
  EXPECT_EQ(a.kind, Answer::Error);
  EXPECT_NE(a.error.find("Is a directory"), std::string::npos) << a.error;
  fs::path existing = root / "Downloads" / "exists.txt";
  testing::writeFileText(existing.string(), "keep");
  // createNew demands that the file be new, so an existing one gives an error and keeps its
  // content.
  a = call("write_file", {{"path", existing.string()}, {"options", {{"createNew", true}}}}, "x");
  EXPECT_NE(a.error.find("File exists"), std::string::npos) << a.error;
  EXPECT_EQ(readFileText(existing.string()), "keep");
  // A path of the wrong JSON type is reported with the same words as a missing one.
  EXPECT_EQ(call("write_file", {{"path", 5}}, "x").error, "missing text argument \"path\"");
}

TEST_F(FsPlugin, OpenThenWrite) {
  fs::path target = root / "Downloads" / "video.webm";
  Answer opened =
      call("open", {{"path", target.string()}, {"options", {{"write", true}, {"create", true}}}});
  ASSERT_EQ(opened.kind, Answer::Value) << opened.error;
  uint64_t rid = opened.value.get<uint64_t>();
  // The answer is the number of bytes written, 6 and then 5. The second write continues where the
  // first ended, since the handle keeps its position.
  EXPECT_EQ(call("write", {{"rid", rid}}, "part1-").value, 6);
  EXPECT_EQ(call("write", {{"rid", rid}}, "part2").value, 5);
  EXPECT_EQ(readFileText(target.string()), "part1-part2");
  EXPECT_EQ(call("open", {{"path", target.string()}, {"options", {{"read", true}}}}).error,
            "files can be opened for writing only");
  EXPECT_EQ(call("open", {{"path", (root / "outside" / "v.webm").string()},
                          {"options", {{"write", true}, {"create", true}}}})
                .kind,
            Answer::Error);
  EXPECT_EQ(call("write", {{"rid", 999}}, "x").error, "unknown file id 999");
}

TEST_F(FsPlugin, AFileWithOtherHardLinksIsNotWrittenThrough) {
  fs::path victim = root / "outside" / "victim.txt";
  testing::writeFileText(victim.string(), "keep me");
  fs::path planted = root / "Downloads" / "planted.txt";
  // Both names belong to the same file, and the planted one really lies in Downloads, so no check
  // of the path can reveal the other name. The refusal has to come from the file's link count.
  fs::create_hard_link(victim, planted);
  std::string path = planted.string();
  const nlohmann::json writes[] = {
      {{"path", path}},
      {{"path", path}, {"options", {{"append", true}}}},
      {{"path", path}, {"options", {{"truncate", false}}}},
  };
  for (const auto& args : writes) {
    Answer a = call("write_file", args, "changed");
    EXPECT_EQ(a.kind, Answer::Error) << args;
    EXPECT_NE(a.error.find("hard links"), std::string::npos) << a.error;
  }
  for (const nlohmann::json& options :
       {nlohmann::json{{"write", true}, {"truncate", true}}, nlohmann::json{{"append", true}}}) {
    Answer a = call("open", {{"path", path}, {"options", options}});
    EXPECT_NE(a.error.find("hard links"), std::string::npos) << options << a.error;
  }
  // Still complete after five attempts, two of them without truncation or append problems to hide
  // behind; a file emptied before its links were counted would fail here.
  EXPECT_EQ(readFileText(victim.string()), "keep me");
}

TEST_F(FsPlugin, NewFilesAreNeverExecutableNorWritableByOthers) {
  // Requested options against the resulting mode. The rows fit (mode & 0644) | 0600: 0777 gives
  // 0644, 0640 stays, and 0 becomes 0600 so that the owner can still read and write. Without a
  // mode the result is 0644.
  const std::pair<nlohmann::json, unsigned> table[] = {
      {nlohmann::json::object(), 0644}, {{{"mode", 0777}}, 0644}, {{{"mode", 0755}}, 0644},
      {{{"mode", 0600}}, 0600},         {{{"mode", 0640}}, 0640}, {{{"mode", 0}}, 0600},
  };
  // With the process mask cleared, the bits seen on disk are those the plug-in asked for, not what
  // the mask left of them.
  mode_t before = ::umask(0);
  int n = 0;
  for (const auto& [options, mode] : table) {
    fs::path target = root / "Downloads" / ("mode-" + std::to_string(n++) + ".txt");
    EXPECT_EQ(call("write_file", {{"path", target.string()}, {"options", options}}, "x").kind,
              Answer::Value);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // 07777 keeps the permission, set-id and sticky bits and drops the file type.
    EXPECT_EQ(st.st_mode & 07777, mode) << options;
  }
  ::umask(before);
}

TEST_F(FsPlugin, RewritingAFileDropsItsExecuteAndSpecialBits) {
  // Mode before and after a rewrite, which fits before & 0666: 04755 becomes 0644 and 02775
  // becomes 0664. Unlike a new file, an existing one keeps write access for group and others.
  const std::pair<unsigned, unsigned> table[] = {{0755, 0644},  {0700, 0600},  {04755, 0644},
                                                 {02775, 0664}, {01777, 0666}, {0640, 0640}};
  int n = 0;
  for (const auto& [before, after] : table) {
    // through write_file, and through open with each way of writing
    for (const nlohmann::json& how :
         {nlohmann::json(nullptr), nlohmann::json{{"write", true}, {"truncate", true}},
          nlohmann::json{{"append", true}}}) {
      // The counter gives each of the 18 combinations its own file, so no case starts from a mode
      // that an earlier one already reduced.
      fs::path target = root / "Downloads" / ("tool-" + std::to_string(n++) + ".sh");
      testing::writeFileText(target.string(), "#!/bin/sh\necho old\n");
      // Set with chmod because the process mask does not apply to it.
      ASSERT_EQ(::chmod(target.c_str(), before), 0);
      if (how.is_null()) {
        ASSERT_EQ(call("write_file", {{"path", target.string()}}, "data").kind, Answer::Value);
      } else {
        Answer opened = call("open", {{"path", target.string()}, {"options", how}});
        ASSERT_EQ(opened.kind, Answer::Value) << opened.error;
        ASSERT_EQ(call("write", {{"rid", opened.value}, {"close", true}}, "data").kind,
                  Answer::Value);
      }
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, after) << std::oct << before << " " << how;
    }
  }
}

TEST_F(FsPlugin, HandlesCloseWhenTheirWriteSaysSoAndTheTableHasALimit) {
  auto open = [&](const std::string& name) {
    return call("open", {{"path", (root / "Downloads" / name).string()},
                         {"options", {{"write", true}, {"create", true}}}});
  };
  // more files than the table holds, each closed by its last write
  for (int i = 0; i < 100; ++i) {
    Answer opened = open("part-" + std::to_string(i));
    ASSERT_EQ(opened.kind, Answer::Value) << i << ": " << opened.error;
    uint64_t rid = opened.value.get<uint64_t>();
    ASSERT_EQ(call("write", {{"rid", rid}, {"close", true}}, "last").kind, Answer::Value);
    // The id is dead as soon as the closing write has been answered.
    EXPECT_EQ(call("write", {{"rid", rid}}, "more").error,
              "unknown file id " + std::to_string(rid));
  }
  EXPECT_EQ(readFileText((root / "Downloads" / "part-99").string()), "last");

  std::vector<uint64_t> open64;
  for (int i = 0; i < 64; ++i) open64.push_back(open("held-" + std::to_string(i)).value);
  Answer refused = open("one-too-many");
  EXPECT_EQ(refused.error,
            "too many open files: 64 are open; end a write with close: true to close one");
  // The limit is applied before the file is created, so a refused open leaves no empty file
  // behind.
  EXPECT_FALSE(fs::exists(root / "Downloads" / "one-too-many"));
  // A closing write may have an empty body; it frees the one place the next open needs.
  EXPECT_EQ(call("write", {{"rid", open64[0]}, {"close", true}}).kind, Answer::Value);
  EXPECT_EQ(open("one-too-many").kind, Answer::Value);
  EXPECT_EQ(call("write", {{"rid", open64[1]}, {"close", "yes"}}).error,
            "\"close\" must be true or false");

  // a new page drops the handles of the old one
  plugin.onNewPage();
  // This handle was never closed by a write, so only onNewPage can have dropped it.
  EXPECT_EQ(call("write", {{"rid", open64[2]}}, "x").error,
            "unknown file id " + std::to_string(open64[2]));
  EXPECT_EQ(open("after-reload").kind, Answer::Value);
}

}  // namespace
}  // namespace vellumry
