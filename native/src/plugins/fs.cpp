/*
 * Writes files for the page inside a path scope, in one call or through numbered open files.
 * Commands check their arguments and throw at once; the file work then runs on a detached thread
 * that settles the reply. Both routes open files through the same function, which examines a file
 * before any byte is changed. The table of open files is shared by commands and workers, and a new
 * page empties it.
 */
#include "plugins/fs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "scope/open_beneath.hpp"

namespace vellumry {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxOpenFiles = 64;

// Takes the reason from errno, so it must be called straight after the failing system call.
std::runtime_error systemError(const std::string& what, const fs::path& path) {
  return std::runtime_error("failed to " + what + " " + path.string() + ": " +
                            std::strerror(errno));
}

// Closes the descriptor on each way out, exceptions included; setting fd to -1 releases it from
// the guard.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

void writeAll(int fd, const std::vector<uint8_t>& bytes, const fs::path& path) {
  size_t done = 0;
  // One write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers 6
  // from offset 4. A call interrupted by a signal is repeated, and empty input writes nothing.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw systemError("write", path);
    done += static_cast<size_t>(n);
  }
}

// A file opened for writing; its descriptor closes with the last write that holds it.
struct OpenFile {
  // Held for a whole write, so two writes to the same file cannot mix their bytes.
  std::mutex m;
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

class OpenFiles {
 public:
  // A place for one more file, taken before it is opened, so a full table opens nothing.
  void reserve() {
    std::lock_guard<std::mutex> l(m_);
    // Files still being opened count too: 60 open and 4 reserved fill the 64 places. Without that,
    // several opens at once could all pass this test and overrun the limit.
    if (files_.size() + reserved_ >= kMaxOpenFiles)
      throw std::runtime_error("too many open files: " + std::to_string(kMaxOpenFiles) +
                               " are open; end a write with close: true to close one");
    ++reserved_;
  }
  // Gives the place back when an open fails. Each reserve must be followed by one add or one
  // unreserve, or the count drifts.
  void unreserve() {
    std::lock_guard<std::mutex> l(m_);
    --reserved_;
  }
  uint64_t add(int fd) {
    auto file = std::make_shared<OpenFile>();
    file->fd = fd;
    std::lock_guard<std::mutex> l(m_);
    // The place turns from reserved to filled under one lock, so the total does not change in
    // between.
    --reserved_;
    files_[next_] = std::move(file);
    return next_++;
  }
  // The caller shares ownership, so the file stays open for it even if the id is forgotten
  // meanwhile.
  std::shared_ptr<OpenFile> get(uint64_t rid) {
    std::lock_guard<std::mutex> l(m_);
    auto it = files_.find(rid);
    if (it == files_.end()) throw ArgumentError("unknown file id " + std::to_string(rid));
    return it->second;
  }
  void forget(uint64_t rid) {
    std::lock_guard<std::mutex> l(m_);
    files_.erase(rid);
  }
  void forgetAll() {
    std::lock_guard<std::mutex> l(m_);
    files_.clear();
  }

 private:
  std::mutex m_;
  std::map<uint64_t, std::shared_ptr<OpenFile>> files_;
  size_t reserved_ = 0;
  uint64_t next_ = 1;
};

// Stricter than the flags in writeOptionsFrom: a missing or null key means false, but any other
// type throws instead of being ignored.
bool flagArg(const nlohmann::json& object, const char* key) {
  if (!object.contains(key) || object[key].is_null()) return false;
  if (!object[key].is_boolean())
    throw ArgumentError(std::string("\"") + key + "\" must be true or false");
  return object[key].get<bool>();
}

fs::path pathArg(const nlohmann::json& args) {
  std::string p = stringArg(args, "path");
  if (p.empty()) throw ArgumentError("the path is empty");
  return fs::path(p);
}

// File work leaves the main thread; the reply settles from the worker.
void onWorker(ResponderPtr reply, std::function<void()> work) {
  // An exception that left a detached thread would end the process, so it becomes a rejection
  // here. On success the work must resolve the reply itself.
  std::thread([reply, work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& e) {
      reply->reject(e.what());
    } catch (...) {
      reply->reject("the file operation failed");
    }
  }).detach();
}

}  // namespace

// Values of the wrong type leave the defaults in place. Of the page's mode only the read bits for
// group and others count: octal 0777 becomes 0644 and 0700 becomes 0600.
WriteOptions writeOptionsFrom(const nlohmann::json& o) {
  WriteOptions w;
  if (!o.is_object()) return w;
  auto flag = [&](const char* k, bool& out) {
    if (o.contains(k) && o[k].is_boolean()) out = o[k].get<bool>();
  };
  flag("append", w.append);
  flag("truncate", w.truncate);
  flag("create", w.create);
  flag("createNew", w.createNew);
  // the owner reads and writes; others may read; nobody runs a saved file
  if (o.contains("mode") && o["mode"].is_number_integer() && o["mode"].get<int64_t>() >= 0)
    w.mode = 0600 | (static_cast<unsigned>(o["mode"].get<int64_t>()) & 0044);
  return w;
}

int openForWriting(const PathScope& scope, const fs::path& path, const WriteOptions& o) {
  auto target = scope.locateWritable(path);
  if (!target) throw std::runtime_error(pathNotAllowedMessage(path));
  // Truncating waits until the file is known to be ours alone; O_NONBLOCK keeps a FIFO from
  // holding the open.
  int flags = O_WRONLY | O_NONBLOCK;
  if (o.append) flags |= O_APPEND;
  if (o.create || o.createNew) flags |= O_CREAT;
  // With O_EXCL the open fails if the name already exists, so createNew does not touch an existing
  // file.
  if (o.createNew) flags |= O_EXCL;
  Fd file;
  file.fd = openBeneath(target->folder, target->below, flags, o.mode);
  if (file.fd < 0 && (errno == ELOOP || errno == ENOTDIR || errno == EXDEV))
    throw std::runtime_error(pathNotAllowedMessage(path) + " (a symbolic link is in the way)");
  if (file.fd < 0) throw systemError("open", path);
  struct stat st {};
  // The checks read the open descriptor, not the path, so they concern the very file that will be
  // written even if the name is replaced meanwhile.
  if (::fstat(file.fd, &st) != 0) throw systemError("inspect", path);
  if (!S_ISREG(st.st_mode))
    throw std::runtime_error("failed to open " + path.string() + ": not a regular file");
  if (st.st_nlink > 1)
    throw std::runtime_error("refused to write " + path.string() + ": the file has " +
                             std::to_string(st.st_nlink) +
                             " hard links, and a write would change the others too");
  // a file the page rewrites is data from then on: no execute, set-id or sticky bits
  if ((st.st_mode & 07111) != 0 && ::fchmod(file.fd, st.st_mode & 0666) != 0)
    throw systemError("change the mode of", path);
  // Append wins over truncate. This matters because truncate is true by default, and a write_file
  // call that sets only append must keep the old contents.
  if (!o.append && o.truncate && ::ftruncate(file.fd, 0) != 0) throw systemError("empty", path);
  // Non-blocking mode served the open alone. Clearing that one bit leaves flags such as O_APPEND
  // as they were.
  int now = ::fcntl(file.fd, F_GETFL);
  if (now < 0 || ::fcntl(file.fd, F_SETFL, now & ~O_NONBLOCK) != 0) throw systemError("open", path);
  // Ownership passes to the caller; the guard is left with -1 and closes nothing.
  return std::exchange(file.fd, -1);
}

void writeFileWithin(const PathScope& scope, const fs::path& path,
                     const std::vector<uint8_t>& bytes, const WriteOptions& options) {
  Fd file;
  file.fd = openForWriting(scope, path, options);
  writeAll(file.fd, bytes, path);
  // Closed by hand because some file systems report a failed write only at close. The guard is set
  // to -1 either way, since a second close could hit a descriptor another thread has just been
  // given.
  if (::close(file.fd) != 0) {
    file.fd = -1;
    throw systemError("write", path);
  }
  file.fd = -1;
}

Plugin makeFsPlugin(std::shared_ptr<PathScope> scope) {
  auto files = std::make_shared<OpenFiles>();
  Plugin p{"fs", {}};
  p.commands.emplace_back("write_file", [scope](const Invocation& call, ResponderPtr reply) {
    fs::path path = pathArg(call.args);
    WriteOptions options = writeOptionsFrom(call.args.value("options", nlohmann::json::object()));
    onWorker(reply, [scope, path, options, body = call.body, reply] {
      writeFileWithin(*scope, path, body, options);
      reply->resolve(nullptr);
    });
  });
  p.commands.emplace_back("open", [scope, files](const Invocation& call, ResponderPtr reply) {
    fs::path path = pathArg(call.args);
    auto o = call.args.value("options", nlohmann::json::object());
    if (!o.is_object()) throw ArgumentError("open needs its options");
    if (flagArg(o, "read")) throw ArgumentError("files can be opened for writing only");
    if (!flagArg(o, "write") && !flagArg(o, "append"))
      throw ArgumentError("open needs the write or append option");
    WriteOptions options = writeOptionsFrom(o);
    // Here a missing key means false, unlike in write_file. The JSON has to be asked, because
    // options already holds the default true.
    if (!o.contains("create")) options.create = false;
    if (!o.contains("truncate")) options.truncate = false;
    // Reserved before the thread starts, so a full table throws from the command itself.
    files->reserve();
    onWorker(reply, [scope, files, path, options, reply] {
      int fd = -1;
      try {
        fd = openForWriting(*scope, path, options);
      } catch (...) {
        files->unreserve();
        throw;
      }
      reply->resolve(files->add(fd));
    });
  });
  // {rid, close?}: writes the body; with close, the file is closed once it is written. A failed
  // write closes the file as well.
  p.commands.emplace_back("write", [files](const Invocation& call, ResponderPtr reply) {
    uint64_t rid = idArg(call.args, "rid");
    bool close = flagArg(call.args, "close");
    auto file = files->get(rid);
    // The id goes at once, so later writes with it are refused, while this one keeps the file
    // through its own pointer.
    if (close) files->forget(rid);
    onWorker(reply, [files, file, rid, close, body = call.body, reply] {
      std::string name = "file " + std::to_string(rid);
      std::lock_guard<std::mutex> l(file->m);
      // Another write may have closed the file while this one waited for the lock.
      if (file->fd < 0) throw std::runtime_error("failed to write " + name + ": it is closed");
      try {
        writeAll(file->fd, body, name);
      } catch (...) {
        files->forget(rid);
        throw;
      }
      // The number is cleared as it is closed, so the destructor does not close it again.
      if (close && ::close(std::exchange(file->fd, -1)) != 0) throw systemError("write", name);
      reply->resolve(body.size());
    });
  });
  // The ids of the old page stop working, but a write under way holds its file until it ends.
  p.onNewPage = [files] { files->forgetAll(); };
  return p;
}

}  // namespace vellumry
