// Child processes for tests: spawn with a changed environment, read output, wait with a limit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vellumry::testing {

class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  ~Child();

  // Starts argv[0] (searched on PATH) with the current environment plus `set` ("K=V") minus
  // `unset`.
  static Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& set = {},
                     const std::vector<std::string>& unset = {});

  // One line of standard output (without the newline); "" on time-out or end.
  std::string readLine(int timeoutMs);
  // Waits for the exit; the exit status, 128 + signal, or -1 on time-out.
  int wait(int timeoutMs);
  bool running();
  void terminate();
  // Everything written so far to standard output and error (reads what is pending).
  const std::string& out();
  const std::string& err();
  pid_t pid() const { return pid_; }

 private:
  void pump(int timeoutMs);
  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  std::string out_, err_;
  size_t lineAt_ = 0;
  int status_ = -1;
};

std::string makeTempDir(const std::string& prefix);
std::string readFileText(const std::string& path);
void writeFileText(const std::string& path, const std::string& text);

}  // namespace vellumry::testing
