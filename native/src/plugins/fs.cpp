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

std::runtime_error systemError(const std::string& what, const fs::path& path) {
  return std::runtime_error("failed to " + what + " " + path.string() + ": " +
                            std::strerror(errno));
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

void writeAll(int fd, const std::vector<uint8_t>& bytes, const fs::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw systemError("write", path);
    done += static_cast<size_t>(n);
  }
}

class OpenFiles {
 public:
  uint64_t add(int fd) {
    std::lock_guard<std::mutex> l(m_);
    if (files_.size() >= kMaxOpenFiles) {
      ::close(fd);
      throw std::runtime_error("too many open files");
    }
    files_[next_] = fd;
    return next_++;
  }
  int get(uint64_t rid) {
    std::lock_guard<std::mutex> l(m_);
    auto it = files_.find(rid);
    if (it == files_.end()) throw ArgumentError("unknown file id " + std::to_string(rid));
    return it->second;
  }
  ~OpenFiles() {
    for (auto& [rid, fd] : files_) ::close(fd);
  }

 private:
  std::mutex m_;
  std::map<uint64_t, int> files_;
  uint64_t next_ = 1;
};

fs::path pathArg(const nlohmann::json& args) {
  std::string p = stringArg(args, "path");
  if (p.empty()) throw ArgumentError("the path is empty");
  return fs::path(p);
}

// File work leaves the main thread; the reply settles from the worker.
void onWorker(ResponderPtr reply, std::function<void()> work) {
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
  if (o.contains("mode") && o["mode"].is_number_unsigned())
    w.mode = o["mode"].get<unsigned>() & 0777;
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
  if (o.createNew) flags |= O_EXCL;
  Fd file;
  file.fd = openBeneath(target->folder, target->below, flags, o.mode);
  if (file.fd < 0 && (errno == ELOOP || errno == ENOTDIR || errno == EXDEV))
    throw std::runtime_error(pathNotAllowedMessage(path) + " (a symbolic link is in the way)");
  if (file.fd < 0) throw systemError("open", path);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) throw systemError("inspect", path);
  if (!S_ISREG(st.st_mode))
    throw std::runtime_error("failed to open " + path.string() + ": not a regular file");
  if (st.st_nlink > 1)
    throw std::runtime_error("refused to write " + path.string() + ": the file has " +
                             std::to_string(st.st_nlink) +
                             " hard links, and a write would change the others too");
  if (!o.append && o.truncate && ::ftruncate(file.fd, 0) != 0) throw systemError("empty", path);
  int now = ::fcntl(file.fd, F_GETFL);
  if (now < 0 || ::fcntl(file.fd, F_SETFL, now & ~O_NONBLOCK) != 0) throw systemError("open", path);
  return std::exchange(file.fd, -1);
}

void writeFileWithin(const PathScope& scope, const fs::path& path,
                     const std::vector<uint8_t>& bytes, const WriteOptions& options) {
  Fd file;
  file.fd = openForWriting(scope, path, options);
  writeAll(file.fd, bytes, path);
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
    if (o.value("read", false)) throw ArgumentError("files can be opened for writing only");
    if (!o.value("write", false) && !o.value("append", false))
      throw ArgumentError("open needs the write or append option");
    WriteOptions options = writeOptionsFrom(o);
    if (!o.contains("create")) options.create = false;
    if (!o.contains("truncate")) options.truncate = false;
    onWorker(reply, [scope, files, path, options, reply] {
      reply->resolve(files->add(openForWriting(*scope, path, options)));
    });
  });
  p.commands.emplace_back("write", [files](const Invocation& call, ResponderPtr reply) {
    uint64_t rid = idArg(call.args, "rid");
    int fd = files->get(rid);
    onWorker(reply, [files, fd, rid, body = call.body, reply] {
      writeAll(fd, body, "file " + std::to_string(rid));
      reply->resolve(body.size());
    });
  });
  return p;
}

}  // namespace vellumry
