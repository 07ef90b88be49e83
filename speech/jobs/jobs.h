#pragma once

// Background jobs: each `Job` is a small shared record (name, id, progress, cancel flag,
// outcome) that a job thread advances and the main thread reads through its owner's `Jobs`
// registry. The registry's notification channel carries the ids of jobs that changed.
//
// Locks: the registry's list mutex is taken before a job's outcome mutex, never the other way.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/jobs/job_outcome.h"
#include "speech/jobs/notification_channel.h"

namespace doc::jobs {

class Job {
 public:
  Job(std::string name, std::uint64_t id) : name_(std::move(name)), id_(id) {}

  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }
  float progress() const;
  JobOutcome outcome() const;
  bool is_cancelled() const { return cancel_.load(std::memory_order_acquire); }
  // The flag itself, for transfers that poll it while they wait.
  const std::atomic<bool>& cancel_flag() const { return cancel_; }

  // Stores `value` clamped to 0..1 and notifies at 1.0, or when it moved at least 0.01 from
  // the value stored at the last notification (so many small steps still notify).
  void set_progress(const NotifySender& notifier, float value);
  // Replaces the outcome; does not notify.
  void finish(JobOutcome outcome);
  // Offers the id on the channel without waiting; a full or closed channel drops it.
  void notify(const NotifySender& notifier) const { notifier.try_send(id_); }

 private:
  friend class Jobs;

  const std::string name_;
  const std::uint64_t id_;
  mutable std::mutex outcome_mutex_;
  JobOutcome outcome_;
  std::atomic<float> progress_{0.0F};
  std::atomic<float> notified_progress_{0.0F};
  std::atomic<bool> cancel_{false};
};

struct JobSnapshot {
  std::string name;
  JobOutcome outcome;
  std::uint64_t id = 0;
  float progress = 0.0F;

  bool operator==(const JobSnapshot&) const = default;
};

class Jobs {
 public:
  Jobs();

  // Registers a new job with the next id (the first is 1; ids are never reused).
  std::shared_ptr<Job> add(std::string name);
  // Sets the cancel flag of the first job with that id; unknown ids do nothing.
  void cancel(std::uint64_t job_id);
  std::vector<JobSnapshot> snapshot() const;
  // Drops the jobs whose outcome is no longer Running.
  void remove_finished();

  const NotifySender& notify_sender() const { return channel_.sender; }
  const NotifyReceiver& notify_receiver() const { return channel_.receiver; }

 private:
  struct List {
    std::mutex mutex;
    std::uint64_t next_id = 0;
    std::vector<std::shared_ptr<Job>> jobs;
  };

  std::shared_ptr<List> list_;
  NotificationChannel channel_;
};

}  // namespace doc::jobs
