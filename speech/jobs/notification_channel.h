#pragma once

// The notification channel of a job registry: a bounded queue of job ids between any number of
// senders and receivers. Sending never waits: an id that finds the queue full, or no receiver
// left, is dropped. A receiver may set a hook that runs (on the sending thread) after every
// accepted id, so that the main thread can be told to look.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace doc::jobs {

inline constexpr std::size_t kNotificationSlots = 256;

namespace detail {
struct NotificationState;
}

class NotifySender {
 public:
  // False when the id was dropped: the queue is full or every receiver is gone.
  bool try_send(std::uint64_t job_id) const;

 private:
  friend class NotifyReceiver;
  friend struct NotificationChannel;
  explicit NotifySender(std::shared_ptr<detail::NotificationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::NotificationState> state_;
};

// A receiving end; copies read the same queue, and each id is taken by one of them.
class NotifyReceiver {
 public:
  NotifyReceiver(const NotifyReceiver& other);
  NotifyReceiver& operator=(const NotifyReceiver&) = delete;
  ~NotifyReceiver();

  std::optional<std::uint64_t> try_receive() const;
  // Runs after every accepted id, on the sending thread; replaces an earlier hook. `owner`
  // names whoever set it, for clear_wake_hook.
  void set_wake_hook(std::function<void()> wake, std::uint64_t owner = 0) const;
  // Removes the hook if `owner` set it: a hook that another has set since stays.
  void clear_wake_hook(std::uint64_t owner) const;

 private:
  friend struct NotificationChannel;
  explicit NotifyReceiver(std::shared_ptr<detail::NotificationState> state);
  std::shared_ptr<detail::NotificationState> state_;
};

struct NotificationChannel {
  NotifySender sender;
  NotifyReceiver receiver;

  static NotificationChannel make(std::size_t slots = kNotificationSlots);
};

}  // namespace doc::jobs
