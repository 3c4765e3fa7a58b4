/*
 * Runs child processes and captures their output through two pipes. spawn() builds the environment
 * and starts the child in a process group of its own; pump() reads the pipes into out_ and err_ on
 * behalf of readLine(), wait(), out() and err(). No thread reads in the background, so output is
 * collected only during those calls. wait() and running() reap the child, keep its result in
 * status_ and set pid_ to -1.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vellumry::testing {

Child::Child(Child&& o) noexcept {
  *this = std::move(o);
}

// Swapping hands the old child to `o`, whose destructor then ends it. After a move construction
// `o` holds the default values, so nothing is killed or closed twice.
Child& Child::operator=(Child&& o) noexcept {
  std::swap(pid_, o.pid_);
  std::swap(outFd_, o.outFd_);
  std::swap(errFd_, o.errFd_);
  std::swap(out_, o.out_);
  std::swap(err_, o.err_);
  std::swap(lineAt_, o.lineAt_);
  std::swap(status_, o.status_);
  return *this;
}

Child::~Child() {
  terminate();
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

Child Child::spawn(const std::vector<std::string>& argv, const std::vector<std::string>& set,
                   const std::vector<std::string>& unset) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e, key = kv.substr(0, kv.find('='));
    bool drop = false;
    for (const auto& u : unset) drop = drop || key == u;
    // Whole keys are compared, so an inherited "A=0" gives way to a set "A=1" while "AB=0" stays;
    // the child never sees the old and new value side by side.
    for (const auto& s : set) drop = drop || key == s.substr(0, s.find('='));
    if (!drop) env.push_back(kv);
  }
  env.insert(env.end(), set.begin(), set.end());
  std::vector<char*> envp, args;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The spawn call wants writable char pointers, so they point into this copy and into env, which
  // must both outlive the call.
  std::vector<std::string> argCopy = argv;
  for (auto& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);

  int out[2], err[2];
  // The close-on-exec flag keeps the original pipe ends out of the child; the duplicates made
  // below as descriptors 1 and 2 do not inherit it.
  if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group whose id is the child's pid, which is what lets terminate() signal
  // the child's own descendants through -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  Child c;
  int rc = posix_spawnp(&c.pid_, args[0], &fa, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  // While the parent held a write end, the pipe could never report its end.
  close(out[1]);
  close(err[1]);
  c.outFd_ = out[0];
  c.errFd_ = err[0];
  if (rc != 0) {
    // No process exists to signal; the destructor of `c` still closes the two read ends when this
    // throws.
    c.pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  return c;
}

void Child::pump(int timeoutMs) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) <= 0) return;
  char buf[4096];
  for (int i = 0; i < 2; ++i) {
    // A hang-up can leave unread data behind, so it is read too; at the end of the stream read()
    // returns 0 and nothing is appended.
    if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
    ssize_t n = read(fds[i].fd, buf, sizeof buf);
    if (n > 0) (i == 0 ? out_ : err_).append(buf, static_cast<size_t>(n));
  }
}

std::string Child::readLine(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    // lineAt_ is the start of the first unread line. out_ itself is not shortened, so out() still
    // returns lines already read here.
    size_t nl = out_.find('\n', lineAt_);
    if (nl != std::string::npos) {
      std::string line = out_.substr(lineAt_, nl - lineAt_);
      lineAt_ = nl + 1;
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return "";
    pump(static_cast<int>(std::min<long long>(left, 100)));
  }
}

int Child::wait(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pid_ > 0) {
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // A child ended by SIGTERM (15) gives 143.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      pid_ = -1;
      break;
    }
    if (std::chrono::steady_clock::now() > end) return -1;
    // Reading while waiting keeps a child with much output from blocking on a full pipe and never
    // exiting.
    pump(20);
  }
  pump(0);
  pump(0);
  return status_;
}

bool Child::running() {
  if (pid_ <= 0) return false;
  int st = 0;
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pid_ = -1;
    return false;
  }
  return true;
}

void Child::terminate() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  // The group has three seconds to act on SIGTERM before it is killed.
  if (wait(3000) == -1) {
    kill(-pid_, SIGKILL);
    wait(3000);
  }
}

const std::string& Child::out() {
  pump(0);
  return out_;
}

const std::string& Child::err() {
  pump(0);
  return err_;
}

std::string makeTempDir(const std::string& prefix) {
  std::string tmpl = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/") +
                     prefix + "XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

std::string readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFileText(const std::string& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o << text;
}

}  // namespace vellumry::testing
