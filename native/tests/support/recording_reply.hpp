// A Responder that records its one answer for the test to wait on.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "ipc/command.hpp"

namespace vellumry::testing {

struct Answer {
  enum Kind { Value, Bytes, Error } kind;
  nlohmann::json value;
  std::vector<uint8_t> bytes;
  std::string error;
};

class RecordingReply : public Responder {
 public:
  static std::shared_ptr<RecordingReply> make() { return std::make_shared<RecordingReply>(); }
  RecordingReply() : future_(promise_.get_future().share()) {}
  // The answer, or nullopt when none came in time.
  std::optional<Answer> wait(int ms = 10000) {
    if (future_.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready)
      return std::nullopt;
    return future_.get();
  }

 protected:
  void onResolve(nlohmann::json v) override {
    promise_.set_value({Answer::Value, std::move(v), {}, {}});
  }
  void onBytes(std::vector<uint8_t> b) override {
    promise_.set_value({Answer::Bytes, {}, std::move(b), {}});
  }
  void onReject(std::string m) override {
    promise_.set_value({Answer::Error, {}, {}, std::move(m)});
  }

 private:
  std::promise<Answer> promise_;
  std::shared_future<Answer> future_;
};

}  // namespace vellumry::testing
