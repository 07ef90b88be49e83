/*
 * Implements the job record and the registry through which threads share it. Progress and the
 * cancel flag are atomics and the outcome has its own mutex, so a job can be read while it runs.
 * Copies of a Jobs share one list, so a cancel through a copy reaches the same jobs.
 */
#include "speech/jobs/jobs.h"

#include <algorithm>
#include <cmath>

namespace doc::jobs {
namespace {

constexpr float kNotableStep = 0.01F;

}  // namespace

float Job::progress() const { return progress_.load(std::memory_order_acquire); }

JobOutcome Job::outcome() const {
  const std::lock_guard lock(outcome_mutex_);
  return outcome_;
}

void Job::set_progress(const NotifySender& notifier, float value) {
  const float clamped = std::clamp(value, 0.0F, 1.0F);
  progress_.exchange(clamped, std::memory_order_acq_rel);
  // Small steps add up against the last notified value: from 0, 0.004 and 0.008 stay silent and
  // 0.012 notifies.
  const float notified = notified_progress_.load(std::memory_order_acquire);
  if (clamped >= 1.0F || std::abs(clamped - notified) >= kNotableStep) {
    notified_progress_.store(clamped, std::memory_order_release);
    notify(notifier);
  }
}

void Job::finish(JobOutcome outcome) {
  const std::lock_guard lock(outcome_mutex_);
  outcome_ = std::move(outcome);
}

Jobs::Jobs() : list_(std::make_shared<List>()), channel_(NotificationChannel::make()) {}

std::shared_ptr<Job> Jobs::add(std::string name) {
  const std::lock_guard lock(list_->mutex);
  auto job = std::make_shared<Job>(std::move(name), ++list_->next_id);
  list_->jobs.push_back(job);
  return job;
}

void Jobs::cancel(std::uint64_t job_id) {
  const std::lock_guard lock(list_->mutex);
  const auto found = std::ranges::find(list_->jobs, job_id, &Job::id);
  if (found != list_->jobs.end()) {
    (*found)->cancel_.store(true, std::memory_order_release);
  }
}

std::vector<JobSnapshot> Jobs::snapshot() const {
  const std::lock_guard lock(list_->mutex);
  std::vector<JobSnapshot> rows;
  rows.reserve(list_->jobs.size());
  for (const auto& job : list_->jobs) {
    // Outcome and progress are read one after the other, so a row may mix two moments of a running
    // job.
    rows.push_back(JobSnapshot{job->name(), job->outcome(), job->id(), job->progress()});
  }
  return rows;
}

void Jobs::remove_finished() {
  const std::lock_guard lock(list_->mutex);
  // This drops the registry's pointer alone; a job held elsewhere lives on.
  std::erase_if(list_->jobs, [](const auto& job) { return !job->outcome().is_running(); });
}

}  // namespace doc::jobs
