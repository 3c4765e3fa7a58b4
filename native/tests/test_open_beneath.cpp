// Opening below a granted folder: links on the way are refused, whether they were there before
// or are swapped in while the file is opened; by the kernel's resolver and by the walk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "plugins/fs.hpp"
#include "scope/open_beneath.hpp"
#include "support/process.hpp"

namespace vellumry {
namespace {
namespace fs = std::filesystem;

class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::canonical(testing::makeTempDir("vellumry-beneath-"));
    granted = root / "Downloads";
    fs::create_directories(granted / "drafts");
    fs::create_directories(root / "outside");
    fs::create_symlink(root / "outside", granted / "out");
    fs::create_symlink(root / "outside" / "victim.txt", granted / "late.txt");
    fs::create_symlink(granted, root / "granted-link");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root, granted;
};

// Swaps a folder below the grant with a link to a folder outside, over and over.
class Swapper {
 public:
  Swapper(fs::path folder, fs::path link) : folder_(std::move(folder)), link_(std::move(link)) {
    thread_ = std::thread([this] {
      while (!stop_) {
        if (renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE) != 0) {
          failure_ = errno;
          return;
        }
        ++swaps_;
      }
    });
  }
  // Stops; the number of swaps made (0 with a failure when the system could not swap).
  int stop() {
    stop_ = true;
    thread_.join();
    EXPECT_EQ(failure_, 0) << std::strerror(failure_);
    return swaps_;
  }

 private:
  fs::path folder_, link_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swaps_{0};
  int failure_ = 0;
  std::thread thread_;
};

class OpenBeneath : public Tree, public ::testing::WithParamInterface<Resolver> {
 protected:
  int open(const fs::path& folder, const fs::path& below) {
    int fd = openBeneath(folder, below, O_WRONLY | O_CREAT, 0644, GetParam());
    int error = errno;
    if (fd >= 0) ::close(fd);
    return fd >= 0 ? 0 : error;
  }
};

TEST_P(OpenBeneath, PlainNamesBelowTheFolderOpen) {
  EXPECT_EQ(open(granted, "card.png"), 0);
  EXPECT_EQ(open(granted, "drafts/post.md"), 0);
  EXPECT_TRUE(fs::exists(granted / "drafts" / "post.md"));
}

TEST_P(OpenBeneath, LinksOnTheWayAndPathsOfTheWrongFormAreRefused) {
  const std::pair<fs::path, fs::path> refused[] = {
      {granted, "out/x.txt"},            // a folder link leading out
      {granted, "late.txt"},             // a file link to a missing file outside
      {root / "granted-link", "x.txt"},  // a link in the folder's own path
  };
  for (const auto& [folder, below] : refused) {
    int error = open(folder, below);
    EXPECT_TRUE(error == ELOOP || error == ENOTDIR) << folder / below << ": " << error;
  }
  for (const char* below : {"../outside/x.txt", "drafts/../x.txt", "./x.txt", "", "/tmp/x"})
    EXPECT_EQ(open(granted, below), EINVAL) << below;
  EXPECT_EQ(open("relative", "x.txt"), EINVAL);
  EXPECT_TRUE(fs::is_empty(root / "outside"));
}

TEST_P(OpenBeneath, AFolderSwappedForALinkWhileOpeningLetsNothingOutside) {
  fs::create_symlink(root / "outside", granted / "swap");
  Swapper swapper(granted / "drafts", granted / "swap");
  int opened = 0;
  for (int i = 0; i < 3000; ++i) opened += open(granted, "drafts/note.txt") == 0;
  EXPECT_GT(swapper.stop(), 0);
  EXPECT_TRUE(fs::is_empty(root / "outside"));
  EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Resolvers, OpenBeneath,
                         ::testing::Values(Resolver::Kernel, Resolver::Walk), [](const auto& info) {
                           return info.param == Resolver::Kernel ? "Kernel" : "Walk";
                         });

// The file plug-in's own writes, between the scope check and the open.
TEST_F(Tree, WritesWithinTheScopeWhileAFolderIsSwappedLetNothingOutside) {
  PathScope scope({granted}, fs::path());
  fs::create_symlink(root / "outside", granted / "swap");
  Swapper swapper(granted / "drafts", granted / "swap");
  int written = 0;
  for (int i = 0; i < 3000; ++i) {
    try {
      writeFileWithin(scope, granted / "drafts" / ("note-" + std::to_string(i % 10) + ".txt"),
                      {'x'}, {});
      ++written;
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_GT(swapper.stop(), 0);
  EXPECT_TRUE(fs::is_empty(root / "outside"));
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace vellumry
