// The author's clicks in the window's main frame, each good for handing at most one refused
// navigation to the system's browser, and only soon after it. The webview may report a
// navigation before the click that started it (a new window is asked for ahead of other
// messages), so such a navigation can wait a moment for its click.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace vellumry {

class GestureGate {
 public:
  using Clock = std::chrono::steady_clock;

  explicit GestureGate(std::function<Clock::time_point()> now = Clock::now,
                       Clock::duration lifetime = std::chrono::seconds(5),
                       Clock::duration wait = std::chrono::seconds(1))
      : now_(std::move(now)), lifetime_(lifetime), wait_(wait) {}

  // A click of the author's in the main frame (the event was the user's, not the page's): it
  // hands on the navigation waiting for it, if there is one, and is spent by that.
  void clicked() {
    if (waiting_ && now_() - waitingSince_ <= wait_) {
      auto handOn = std::move(waiting_);
      waiting_ = nullptr;
      last_.reset();
      return handOn();
    }
    waiting_ = nullptr;
    last_ = now_();
  }
  // True once per click, for a navigation the webview also counts as the user's, within the
  // click's lifetime.
  bool spend(bool userStarted) {
    if (!userStarted || !last_ || now_() - *last_ > lifetime_) return false;
    last_.reset();
    spent_ = now_();
    return true;
  }
  // A navigation the webview counts as the user's, before any click: `handOn` runs should the
  // click come within the wait, and true is answered. The first one waiting keeps its place.
  // Right after a click was spent, a navigation is that click's too (a second window its handler
  // opens): it waits for no other click, and false is answered.
  bool await(std::function<void()> handOn) {
    if (spent_ && now_() - *spent_ <= wait_) return false;
    if (waiting_ && now_() - waitingSince_ <= wait_) return true;
    waiting_ = std::move(handOn);
    waitingSince_ = now_();
    return true;
  }
  // A new page: clicks on the old one count no more, and nothing of it waits.
  void reset() {
    last_.reset();
    spent_.reset();
    waiting_ = nullptr;
  }

 private:
  std::function<Clock::time_point()> now_;
  Clock::duration lifetime_, wait_;
  std::optional<Clock::time_point> last_, spent_;
  std::function<void()> waiting_;
  Clock::time_point waitingSince_{};
};

}  // namespace vellumry
