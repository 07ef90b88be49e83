#pragma once

// The main thread of the tests: posted work waits in a queue until the test runs it.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "speech/jobs/main_thread.h"

namespace ml::testing {

class QueuedMainThread : public virtual doc::jobs::MainThread {
 public:
  void post(std::function<void()> work) override {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(work));
    }
    posted_.notify_all();
  }

  // Runs what is queued, and what that posts, until the queue is empty; how many ran.
  int run_pending() {
    int ran = 0;
    while (auto work = take(false)) {
      work();
      ++ran;
    }
    return ran;
  }

  // Waits (up to 20 s) for work, then runs everything queued; false when none came.
  bool wait_and_run() {
    auto work = take(true);
    if (!work) {
      return false;
    }
    work();
    run_pending();
    return true;
  }

 private:
  std::function<void()> take(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) {
      posted_.wait_for(lock, std::chrono::seconds(20), [&] { return !queue_.empty(); });
    }
    if (queue_.empty()) {
      return nullptr;
    }
    auto work = std::move(queue_.front());
    queue_.pop_front();
    return work;
  }

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace ml::testing
