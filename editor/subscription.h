/*
 * Holds a cancel function and runs it when the object is destroyed or assigned over. Moving passes
 * that duty on and leaves the source empty.
 */
#pragma once

#include <functional>
#include <utility>

namespace sound_app::editor {

// Ends a registration when dropped: an observer, a timer, a listener.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      end();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { end(); }

 private:
  void end() {
    // Taken out before the call, so a cancel function that gets back to this object finds nothing
    // to run again.
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

  std::function<void()> cancel_;
};

}  // namespace sound_app::editor
