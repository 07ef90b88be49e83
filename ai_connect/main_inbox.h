#pragma once

// The receiving end of a base::Channel as something a main-thread task can
// await: a send from any thread posts the waiting task's resumption to the
// app's main queue. Dropping the inbox (with the task that owns it) drops the
// receiver, so later sends fail and the messages still queued are released.

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include "base/channel.h"
#include "ui/app.h"

namespace sound_app::ai {

template <class T>
class MainInbox {
  struct State {
    explicit State(base::Receiver<T> r) : receiver(std::move(r)) {}
    base::Receiver<T> receiver;
    // Main thread only: the task that waits, and the message taken for it.
    std::coroutine_handle<> waiter;
    std::optional<T> taken;

    bool take() {
      if (!taken) taken = receiver.try_receive();
      return taken.has_value();
    }
  };

 public:
  MainInbox(ui::App& app, base::Receiver<T> receiver)
      : state_(std::make_shared<State>(std::move(receiver))) {
    state_->receiver.set_wake_hook([&app, weak = std::weak_ptr<State>(state_)] {
      app.post([weak](ui::App&) {
        // A wake for a message that an earlier await already took finds nothing.
        if (auto state = weak.lock(); state && state->waiter && state->take()) {
          std::exchange(state->waiter, {}).resume();
        }
      });
    });
  }
  MainInbox(MainInbox&&) noexcept = default;
  MainInbox& operator=(MainInbox&&) = delete;
  ~MainInbox() {
    if (state_) state_->receiver.set_wake_hook(nullptr);
  }

  class [[nodiscard]] Next {
   public:
    explicit Next(State& state) : state_(state) {}
    Next(const Next&) = delete;
    Next& operator=(const Next&) = delete;
    ~Next() {
      if (state_.waiter == handle_) state_.waiter = {};
    }
    bool await_ready() { return state_.take(); }
    void await_suspend(std::coroutine_handle<> handle) { state_.waiter = handle_ = handle; }
    T await_resume() { return *std::exchange(state_.taken, std::nullopt); }

   private:
    State& state_;
    std::coroutine_handle<> handle_;
  };

  // The next message; waits (on the main queue) until one has been sent.
  Next next() { return Next(*state_); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace sound_app::ai
