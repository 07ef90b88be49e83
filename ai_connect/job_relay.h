#pragma once

// A tool's background measurement as a task of the main thread whose value is the measurement's
// answer, unchanged. Whoever holds the task holds the job: dropping the task gives the job up
// (a job not yet begun is skipped, the answer of one that runs is dropped).

#include <memory>
#include <utility>

#include "ai_connect/tool_reply.h"
#include "ui/app.h"
#include "ui/task.h"

namespace sound_app::ai {

namespace detail {

template <class Reply>
ui::Task<Reply> relay(ui::BackgroundTask<Reply> job) {
  co_return co_await job;
}

}  // namespace detail

// `job()` runs on the thread pool; the task ends with what it returned.
template <class Job>
auto ai_job_relay_task(ui::App& app, Job job) {
  using Reply = std::invoke_result_t<Job&>;
  auto shared = std::make_shared<Job>(std::move(job));
  return detail::relay<Reply>(ui::background(app, [shared] { return (*shared)(); }));
}

}  // namespace sound_app::ai
