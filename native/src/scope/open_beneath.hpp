// Opening a file below a granted folder without following a symbolic link anywhere on the way,
// the folder's own path included, so a link planted, or a folder swapped for one while we open,
// cannot lead outside.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace vellumry {

enum class Resolver {
  Kernel,  // openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, walking where the kernel lacks it
  Walk,    // openat with O_NOFOLLOW, one component at a time
};

// `folder` is absolute, `below` relative and made of plain names (no "", "." or ".."). Returns
// the descriptor, or -1 with errno set: ELOOP or ENOTDIR where a link stood in the way, EINVAL
// for a path of the wrong form.
int openBeneath(const std::filesystem::path& folder, const std::filesystem::path& below, int flags,
                mode_t mode, Resolver resolver = Resolver::Kernel);

}  // namespace vellumry
