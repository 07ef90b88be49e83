/*
 * Passes job ids through a bounded queue that senders and receivers share behind one mutex. A
 * sender queues the id and then runs the wake hook; receivers poll until the queue is empty.
 * Receivers are counted, and when the last one goes the queue and the hook are dropped and later
 * sends fail.
 */
#include "speech/jobs/notification_channel.h"

#include <deque>
#include <mutex>

namespace doc::jobs {
namespace detail {

struct NotificationState {
  explicit NotificationState(std::size_t slots) : slots(slots) {}
  const std::size_t slots;
  std::mutex mutex;
  std::deque<std::uint64_t> queue;
  std::function<void()> wake;
  std::uint64_t wake_owner = 0;
  int receivers = 0;
};

}  // namespace detail

bool NotifySender::try_send(std::uint64_t job_id) const {
  std::function<void()> wake;
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->receivers == 0 || state_->queue.size() >= state_->slots) {
      return false;
    }
    state_->queue.push_back(job_id);
    // Copied so that it runs after the lock is released: a hook that calls try_receive would
    // otherwise block on the same mutex. A hook cleared in between can still run once more.
    wake = state_->wake;
  }
  if (wake) {
    wake();
  }
  return true;
}

NotifyReceiver::NotifyReceiver(std::shared_ptr<detail::NotificationState> state) : state_(std::move(state)) {
  const std::lock_guard lock(state_->mutex);
  ++state_->receivers;
}

// Delegating counts the copy as a receiver. The class has no move constructor, so a move copies
// too and the destructor always finds a state.
NotifyReceiver::NotifyReceiver(const NotifyReceiver& other) : NotifyReceiver(other.state_) {}

NotifyReceiver::~NotifyReceiver() {
  const std::lock_guard lock(state_->mutex);
  if (--state_->receivers == 0) {
    state_->queue.clear();
    state_->wake = nullptr;
  }
}

std::optional<std::uint64_t> NotifyReceiver::try_receive() const {
  const std::lock_guard lock(state_->mutex);
  if (state_->queue.empty()) {
    return std::nullopt;
  }
  const std::uint64_t id = state_->queue.front();
  state_->queue.pop_front();
  return id;
}

void NotifyReceiver::set_wake_hook(std::function<void()> wake, std::uint64_t owner) const {
  const std::lock_guard lock(state_->mutex);
  state_->wake = std::move(wake);
  state_->wake_owner = owner;
}

void NotifyReceiver::clear_wake_hook(std::uint64_t owner) const {
  const std::lock_guard lock(state_->mutex);
  if (state_->wake_owner == owner) state_->wake = nullptr;
}

NotificationChannel NotificationChannel::make(std::size_t slots) {
  auto state = std::make_shared<detail::NotificationState>(slots);
  return NotificationChannel{NotifySender(state), NotifyReceiver(state)};
}

}  // namespace doc::jobs
