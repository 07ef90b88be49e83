/*
 * Runs one detached thread that lets go of values taken from a mutex-guarded queue. Two growing
 * counters, of values handed over and values released, let a waiter tell when everything queued
 * before its call is gone.
 */
#include "base/background_release.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace base {
namespace {

class ReleaseThread {
 public:
  ReleaseThread() {
    // Started in the body, when all members are already initialised, because run() uses them at
    // once.
    std::thread([this] { run(); }).detach();
  }

  void hand_over(std::shared_ptr<void> value) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(value));
      ++handed_over_;
    }
    work_.notify_one();
  }

  void wait() {
    std::unique_lock lock(mutex_);
    // An empty queue would not prove the values gone, as a batch leaves it before being destroyed.
    // With 5 handed over and 3 released, this waits for 5, even if a sixth arrives.
    const std::uint64_t target = handed_over_;
    released_cv_.wait(lock, [&] { return released_ >= target; });
  }

 private:
  void run() {
#ifdef __APPLE__
    pthread_setname_np("release");
#else
    pthread_setname_np(pthread_self(), "release");
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return !queue_.empty(); });
      std::vector<std::shared_ptr<void>> batch = std::exchange(queue_, {});
      // Destructors run unlocked, so senders don't wait for them and a destructor may itself hand
      // over a value.
      lock.unlock();
      const std::uint64_t count = batch.size();
      batch.clear();
      lock.lock();
      released_ += count;
      released_cv_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable released_cv_;
  std::vector<std::shared_ptr<void>> queue_;
  std::uint64_t handed_over_ = 0;
  std::uint64_t released_ = 0;
};

// Never destroyed: values may be handed over while the program's statics go,
// and the thread may still be freeing when it exits.
ReleaseThread& release_thread() {
  static ReleaseThread* const thread = new ReleaseThread;
  return *thread;
}

}  // namespace

void release_in_background(std::shared_ptr<void> value) {
  if (value) release_thread().hand_over(std::move(value));
}

void wait_for_background_release() { release_thread().wait(); }

}  // namespace base
