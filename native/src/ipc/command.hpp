// Commands the page can call: an invocation, its one-shot answer, and the table of plug-ins.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellumry {

struct Invocation {
  std::string window;   // label of the calling window
  std::string command;  // "plugin:command"
  nlohmann::json args = nlohmann::json::object();
  std::vector<uint8_t> body;  // raw bytes, when sent through the byte channel
};

// The answer to one invocation. Settles once; later calls are ignored. Any thread may settle.
class Responder {
 public:
  virtual ~Responder() = default;
  void resolve(nlohmann::json value) {
    if (!settled_.exchange(true)) onResolve(std::move(value));
  }
  void resolveBytes(std::vector<uint8_t> bytes) {
    if (!settled_.exchange(true)) onBytes(std::move(bytes));
  }
  void reject(std::string message) {
    if (!settled_.exchange(true)) onReject(std::move(message));
  }
  bool settled() const { return settled_; }

 protected:
  virtual void onResolve(nlohmann::json value) = 0;
  virtual void onBytes(std::vector<uint8_t> bytes) = 0;
  virtual void onReject(std::string message) = 0;

 private:
  std::atomic<bool> settled_{false};
};

using ResponderPtr = std::shared_ptr<Responder>;
using Handler = std::function<void(const Invocation&, ResponderPtr)>;

struct Plugin {
  std::string name;                                       // "http"
  std::vector<std::pair<std::string, Handler>> commands;  // "fetch" -> handler
  std::function<void()> onNewPage;  // the window shows a new document: drop the old page's state
};

class CommandTable {
 public:
  void add(Plugin plugin);
  void newPage() const;
  const Handler* find(const std::string& command) const;
  std::vector<std::string> pluginNames() const;

 private:
  std::vector<Plugin> plugins_;
};

// A bad or missing argument; the page sees its message.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string stringArg(const nlohmann::json& args, const char* key);
uint64_t idArg(const nlohmann::json& args, const char* key);

}  // namespace vellumry
