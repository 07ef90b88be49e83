#pragma once

// The outcome channel of one job: room for one result. The sender waits while the slot is
// full and drops the result when the receiver is gone; a channel whose senders are all gone
// without a result is closed. `recv_outcome` delivers the one result on the main thread, or a
// failure "the job ended without a result" when the channel closed empty.

#include <concepts>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "speech/jobs/main_thread.h"

namespace doc::jobs {

inline constexpr const char* kEndedWithoutResult = "the job ended without a result";

namespace detail {

template <class T>
struct OutcomeState {
  std::mutex mutex;
  std::condition_variable slot_freed;
  std::optional<T> slot;
  std::function<void()> wake;
  bool receiver_alive = true;
  int senders = 0;

  // Called with the mutex held; returns the hook to run once it is released.
  std::function<void()> take_wake() { return std::exchange(wake, nullptr); }
};

}  // namespace detail

template <class T>
class OutcomeReceiver;

template <class T>
class OutcomeSender {
 public:
  OutcomeSender(const OutcomeSender& other) : OutcomeSender(other.state_) {}
  OutcomeSender(OutcomeSender&& other) noexcept : state_(std::move(other.state_)) {}
  OutcomeSender& operator=(const OutcomeSender&) = delete;
  ~OutcomeSender() {
    if (!state_) {
      return;
    }
    std::function<void()> wake;
    {
      const std::lock_guard lock(state_->mutex);
      if (--state_->senders == 0 && !state_->slot) {
        wake = state_->take_wake();
      }
    }
    if (wake) {
      wake();
    }
  }

  // Waits while the slot is full; false when the receiver is gone and the result dropped.
  bool send(T result) const {
    std::function<void()> wake;
    {
      std::unique_lock lock(state_->mutex);
      state_->slot_freed.wait(lock, [&] { return !state_->slot || !state_->receiver_alive; });
      if (!state_->receiver_alive) {
        return false;
      }
      state_->slot.emplace(std::move(result));
      wake = state_->take_wake();
    }
    if (wake) {
      wake();
    }
    return true;
  }

 private:
  template <class U>
  friend std::pair<OutcomeSender<U>, OutcomeReceiver<U>> make_outcome_channel();

  explicit OutcomeSender(std::shared_ptr<detail::OutcomeState<T>> state) : state_(std::move(state)) {
    const std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }

  std::shared_ptr<detail::OutcomeState<T>> state_;
};

template <class T>
class OutcomeReceiver {
 public:
  OutcomeReceiver(OutcomeReceiver&& other) noexcept : state_(std::move(other.state_)) {}
  OutcomeReceiver& operator=(OutcomeReceiver&&) = delete;
  OutcomeReceiver(const OutcomeReceiver&) = delete;
  ~OutcomeReceiver() {
    if (!state_) {
      return;
    }
    {
      const std::lock_guard lock(state_->mutex);
      state_->receiver_alive = false;
      state_->wake = nullptr;
    }
    state_->slot_freed.notify_all();
  }

  // The result when it has come; nothing while the job runs or when the channel closed empty.
  std::optional<T> try_take() {
    std::optional<T> taken;
    {
      const std::lock_guard lock(state_->mutex);
      taken = std::exchange(state_->slot, std::nullopt);
    }
    state_->slot_freed.notify_all();
    return taken;
  }
  bool is_closed() const {
    const std::lock_guard lock(state_->mutex);
    return state_->senders == 0 && !state_->slot;
  }

  // Runs `ready` (on the sending thread) once a result is there or the channel closed empty;
  // at once when that is so already.
  void when_ready(std::function<void()> ready) {
    {
      const std::lock_guard lock(state_->mutex);
      if (!state_->slot && state_->senders > 0) {
        state_->wake = std::move(ready);
        return;
      }
    }
    ready();
  }

 private:
  template <class U>
  friend std::pair<OutcomeSender<U>, OutcomeReceiver<U>> make_outcome_channel();

  explicit OutcomeReceiver(std::shared_ptr<detail::OutcomeState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::OutcomeState<T>> state_;
};

template <class T>
std::pair<OutcomeSender<T>, OutcomeReceiver<T>> make_outcome_channel() {
  auto state = std::make_shared<detail::OutcomeState<T>>();
  return {OutcomeSender<T>(state), OutcomeReceiver<T>(state)};
}

// A result type that can stand for a job that ended without one.
template <class T>
concept FailableOutcome = requires(std::string message) {
  { T::failed(std::move(message)) } -> std::same_as<T>;
};

// Hands the one result of `receiver` to `deliver` on the main thread; a channel that closed
// empty delivers T::failed("the job ended without a result").
template <FailableOutcome T>
void recv_outcome(MainThread& main_thread, OutcomeReceiver<T> receiver, std::function<void(T)> deliver) {
  auto shared = std::make_shared<OutcomeReceiver<T>>(std::move(receiver));
  shared->when_ready([&main_thread, shared, deliver = std::move(deliver)] {
    main_thread.post([shared, deliver] {
      std::optional<T> result = shared->try_take();
      deliver(result ? std::move(*result) : T::failed(kEndedWithoutResult));
    });
  });
}

}  // namespace doc::jobs
