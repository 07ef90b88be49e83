#include "speech/transcription/transcription_tasks.h"

#include <algorithm>

namespace ml::speech {
namespace {

std::optional<float> listed_progress(const doc::jobs::Jobs& jobs, std::uint64_t job_id) {
  const std::vector<doc::jobs::JobSnapshot> listed = jobs.snapshot();
  const auto found = std::ranges::find(listed, job_id, &doc::jobs::JobSnapshot::id);
  return found == listed.end() ? std::nullopt : std::optional(found->progress);
}

// Takes every waiting id; false once the editor has gone or stopped following the job.
bool follow(const std::weak_ptr<TranscriptionEditor>& weak, std::uint64_t job_id) {
  const std::shared_ptr<TranscriptionEditor> editor = weak.lock();
  if (!editor) {
    return false;
  }
  doc::jobs::Jobs& jobs = editor->jobs();
  while (jobs.notify_receiver().try_receive()) {
    if (!editor->on_transcription_progress(job_id, listed_progress(jobs, job_id))) {
      jobs.notify_receiver().clear_wake_hook(job_id);
      return false;
    }
  }
  return true;
}

}  // namespace

void job_listener_task(std::weak_ptr<TranscriptionEditor> editor, doc::jobs::MainThread& main_thread,
                       std::uint64_t job_id) {
  const std::shared_ptr<TranscriptionEditor> alive = editor.lock();
  if (!alive) {
    return;
  }
  // The hook is this run's: a follower of an earlier run that stops late leaves it in place.
  alive->jobs().notify_receiver().set_wake_hook(
      [editor, &main_thread, job_id] { main_thread.post([editor, job_id] { follow(editor, job_id); }); }, job_id);
  // Ids sent before the hook was set are waiting already.
  main_thread.post([editor, job_id] { follow(editor, job_id); });
}

void transcription_result_task(std::weak_ptr<TranscriptionEditor> editor, doc::jobs::MainThread& main_thread,
                               doc::jobs::OutcomeReceiver<TranscriptionMessage> receiver, std::uint32_t tab_id,
                               ChangeStamp change_stamp) {
  doc::jobs::recv_outcome<TranscriptionMessage>(
      main_thread, std::move(receiver),
      [editor = std::move(editor), tab_id, change_stamp](TranscriptionMessage message) {
        if (const std::shared_ptr<TranscriptionEditor> alive = editor.lock()) {
          alive->on_transcription_result(std::move(message), tab_id, change_stamp);
        }
      });
}

}  // namespace ml::speech
