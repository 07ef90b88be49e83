#pragma once

// A small unbounded channel between threads: any number of senders (copies of
// one Sender), one Receiver, messages first in, first out. A send after the
// receiver is gone is dropped and reported by its result. The receiver may set
// a wake-up hook, called after every accepted send (on the sending thread), so
// that an event loop can be told to look.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace base {

namespace detail {

template <class T>
struct ChannelState {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<T> queue;
  std::function<void()> wake;
  bool receiver_alive = true;
  int sender_count = 0;
};

}  // namespace detail

template <class T>
class Receiver;

template <class T>
class Sender {
 public:
  Sender(const Sender& other) : state_(other.state_) { enlist(); }
  Sender& operator=(Sender other) {
    std::swap(state_, other.state_);
    return *this;
  }
  Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
  ~Sender() {
    if (!state_) {
      return;
    }
    const std::lock_guard lock(state_->mutex);
    if (--state_->sender_count == 0) {
      state_->arrived.notify_all();
    }
  }

  // False when the receiver is gone; the message is dropped then.
  bool send(T message) const {
    std::function<void()> wake;
    {
      const std::lock_guard lock(state_->mutex);
      if (!state_->receiver_alive) {
        return false;
      }
      state_->queue.push_back(std::move(message));
      wake = state_->wake;
    }
    state_->arrived.notify_one();
    if (wake) {
      wake();
    }
    return true;
  }

 private:
  template <class U>
  friend std::pair<Sender<U>, Receiver<U>> make_channel();

  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {
    enlist();
  }
  void enlist() {
    const std::lock_guard lock(state_->mutex);
    ++state_->sender_count;
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&&) = delete;
  Receiver(const Receiver&) = delete;
  ~Receiver() {
    if (!state_) {
      return;
    }
    const std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    state_->queue.clear();
    state_->wake = nullptr;
  }

  // The oldest waiting message, if any.
  std::optional<T> try_receive() {
    const std::lock_guard lock(state_->mutex);
    return take_front();
  }

  // Waits for the next message; nothing once every sender is gone and the
  // queue is empty.
  std::optional<T> receive() {
    std::unique_lock lock(state_->mutex);
    state_->arrived.wait(lock, [&] { return !state_->queue.empty() || state_->sender_count == 0; });
    return take_front();
  }

  void set_wake_hook(std::function<void()> wake) {
    const std::lock_guard lock(state_->mutex);
    state_->wake = std::move(wake);
  }

 private:
  template <class U>
  friend std::pair<Sender<U>, Receiver<U>> make_channel();

  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

  std::optional<T> take_front() {
    if (state_->queue.empty()) {
      return std::nullopt;
    }
    T message = std::move(state_->queue.front());
    state_->queue.pop_front();
    return message;
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto state = std::make_shared<detail::ChannelState<T>>();
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace base
