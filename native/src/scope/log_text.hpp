// Text from a page, made fit for one line of the host's log: a page must not write lines of its
// own there, fill it, or leave its secrets in it.
#pragma once

#include <string>
#include <string_view>

namespace vellumry {

// At most `max` bytes of `text` (cut between characters, "…" marking the cut), with every control
// character written as an escape ("\n", "\x1b"), so the text stays on its line.
std::string forLog(std::string_view text, size_t max = 200);

// An address as the log shows it: its scheme, host and path, without the user name and password,
// the query or the fragment (where sign-in codes and tokens travel); then as forLog.
std::string addressForLog(std::string_view uri);

}  // namespace vellumry
