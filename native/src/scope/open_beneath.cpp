/*
 * Opens a file by holding a descriptor for a folder and resolving the rest of the way from it,
 * refusing symbolic links throughout. The kernel is asked first unless the caller chooses the
 * walk, which enters one component at a time. Only ENOSYS leads from the first way to the second;
 * another error, such as a refused link, is the final answer.
 */
#include "scope/open_beneath.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vellumry {
namespace fs = std::filesystem;

namespace {

// Owns a descriptor and keeps errno across close(), because the caller reads errno after these
// objects have been destroyed.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) {
      int saved = errno;
      ::close(fd);
      errno = saved;
    }
  }
};

constexpr int kFolder = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A trailing slash is refused too: iterating "a/b/" yields "a", "b" and an empty part.
bool isPlainRelative(const fs::path& below) {
  if (below.empty() || below.is_absolute()) return false;
  for (const auto& part : below)
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

int openat2(int at, const char* path, int flags, mode_t mode, unsigned long long resolve) {
  open_how how{};
  how.flags = static_cast<unsigned long long>(flags);
  // openat2 fails with EINVAL when a mode comes without O_CREAT, whereas openat ignores it.
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = resolve;
  return static_cast<int>(::syscall(SYS_openat2, at, path, &how, sizeof how));
}

// The kernel resolves the whole way; -1 with errno ENOSYS when it cannot be asked.
int openByKernel(const fs::path& folder, const fs::path& below, int flags, mode_t mode) {
  constexpr unsigned long long noLinks = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  Fd top(::open("/", kFolder));
  if (top.fd < 0) return -1;
  fs::path way = folder.relative_path();
  // For the folder "/" the relative way is empty, and an empty path cannot be opened, so the root
  // descriptor is duplicated instead.
  Fd dir(way.empty() ? ::dup(top.fd) : openat2(top.fd, way.c_str(), kFolder, 0, noLinks));
  if (dir.fd < 0) {
    // no openat2 here (an old kernel, or a sandbox that filters it)
    if (errno == EPERM || errno == E2BIG || errno == EINVAL) errno = ENOSYS;
    return -1;
  }
  return openat2(dir.fd, below.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode,
                 noLinks | RESOLVE_BENEATH);
}

int openByWalking(const fs::path& folder, const fs::path& below, int flags, mode_t mode) {
  Fd dir(::open("/", kFolder));
  if (dir.fd < 0) return -1;
  auto enter = [&](const fs::path& name) {
    Fd next(::openat(dir.fd, name.c_str(), kFolder | O_NOFOLLOW));
    if (next.fd < 0) return false;
    // After the swap `next` holds the folder just left and closes it on return, so the walk keeps
    // one folder open between steps.
    std::swap(dir.fd, next.fd);
    return true;
  };
  for (const auto& part : folder.relative_path())
    if (!enter(part)) return -1;
  fs::path name = below.filename();
  for (const auto& part : below.parent_path())
    if (!enter(part)) return -1;
  return ::openat(dir.fd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace

int openBeneath(const fs::path& folder, const fs::path& below, int flags, mode_t mode,
                Resolver resolver) {
  if (!folder.is_absolute() || !isPlainRelative(below)) {
    errno = EINVAL;
    return -1;
  }
  if (resolver == Resolver::Kernel) {
    int fd = openByKernel(folder, below, flags, mode);
    if (fd >= 0 || errno != ENOSYS) return fd;
  }
  return openByWalking(folder, below, flags, mode);
}

}  // namespace vellumry
