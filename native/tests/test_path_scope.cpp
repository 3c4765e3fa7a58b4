// File-system path scope: the user folders, "..", symbolic links, picked paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "scope/path_scope.hpp"
#include "support/process.hpp"

namespace vellumry {
namespace {
namespace fs = std::filesystem;

class PathScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::canonical(testing::makeTempDir("vellumry-paths-"));
    home = root / "home";
    for (const char* d : {"Downloads", "Documents", "Desktop", "Pictures", "Videos"})
      fs::create_directories(home / d);
    fs::create_directories(root / "outside");
    fs::create_directories(home / "Documents" / "drafts");
    fs::create_symlink(root / "outside", home / "Downloads" / "escape");
    fs::create_symlink(root / "outside" / "target.txt", home / "Pictures" / "link.txt");
    testing::writeFileText((root / "outside" / "target.txt").string(), "x");
    fs::create_symlink(root / "missing.txt", home / "Videos" / "dangling.txt");
    fs::create_symlink(home / "Documents", root / "docs-link");
  }
  void TearDown() override { fs::remove_all(root); }
  PathScope scope() {
    return PathScope({home / "Downloads", home / "Documents", home / "Desktop", home / "Pictures",
                      home / "Videos"},
                     home);
  }
  fs::path root, home;
};

TEST_F(PathScopeTest, EachUserFolderAndBelow) {
  auto s = scope();
  for (const char* p : {"Downloads/export.json", "Documents/drafts/post.md", "Desktop/card.png",
                        "Pictures/flipbook.gif", "Videos/clip.webm"})
    EXPECT_EQ(s.resolveWritable(home / p), home / p) << p;
}

TEST_F(PathScopeTest, RefusedPaths) {
  auto s = scope();
  for (const fs::path& p : {
           root / "outside" / "x.txt",                          // another folder
           home / "notes.txt",                                  // the home folder itself
           home / "Downloads",                                  // the folder, not a file below it
           home / "Downloads" / ".." / "secret.txt",            // ".." back out
           home / "Downloads" / ".." / ".." / "outside" / "x",  // ".." further out
           home / "Downloads" / "escape" / "x.txt",             // a folder link leading out
           home / "Pictures" / "link.txt",                      // a file link leading out
           home / "Videos" / "dangling.txt",                    // a link to nowhere
           home / "Downloads" / "no-such-folder" / "x.txt",     // missing folder
           fs::path("Downloads/relative.txt"),                  // relative
           fs::path(""),
       })
    EXPECT_FALSE(s.resolveWritable(p).has_value()) << p;
}

TEST_F(PathScopeTest, DotDotThatStaysInsideIsAllowedInItsCanonicalForm) {
  auto s = scope();
  EXPECT_EQ(s.resolveWritable(home / "Documents" / "drafts" / ".." / "a.md"),
            home / "Documents" / "a.md");
  EXPECT_EQ(s.resolveWritable(root / "docs-link" / "b.md"), home / "Documents" / "b.md");
}

TEST_F(PathScopeTest, PickedPathBecomesWritableAloneUntilTheEnd) {
  auto s = scope();
  fs::path picked = root / "outside" / "picked.png";
  EXPECT_FALSE(s.resolveWritable(picked));
  s.allowPicked(picked);
  EXPECT_EQ(s.resolveWritable(picked), picked);
  EXPECT_EQ(s.resolveWritable(root / "outside" / "." / "picked.png"), picked);
  EXPECT_FALSE(s.resolveWritable(root / "outside" / "other.png"));
  EXPECT_FALSE(s.resolveWritable(root / "outside" / "picked.png.bak"));
}

TEST_F(PathScopeTest, FoldersThatGrantTooMuchOrDoNotExistGrantNothing) {
  PathScope s({home, fs::path("/"), root / "absent", fs::path("relative")}, home);
  EXPECT_TRUE(s.folders().empty());
  EXPECT_FALSE(s.resolveWritable(home / "Downloads" / "x.txt"));
}

TEST(PathScopeVariables, ExpandsTheFiveFolders) {
  auto folders =
      expandFolderScope({"$DOWNLOAD/**", "$VIDEO/**"},
                        {{"DOWNLOAD", "/h/Downloads"}, {"VIDEO", ""}, {"DESKTOP", "/h/Desktop"}});
  EXPECT_EQ(folders, std::vector<fs::path>{"/h/Downloads"});
  EXPECT_THROW(expandFolderScope({"$HOME/**"}, {{"DOWNLOAD", "/h"}}), std::invalid_argument);
  EXPECT_THROW(expandFolderScope({"/etc/**"}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace vellumry
