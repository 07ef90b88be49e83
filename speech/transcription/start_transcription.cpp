/*
 * Runs on the editor's side: it gathers what the job needs, starts the job thread and sets up the
 * two tasks that follow it. One follows the job by its id, the other waits on the outcome channel
 * for the result. The editor's slot ties them together and blocks a second start while it is
 * filled.
 */
#include "speech/transcription/start_transcription.h"

#include <array>
#include <string>

#include "texts/lookup.h"
#include "speech/transcription/transcription_tasks.h"

namespace ml::speech {

std::string_view choose_speech_model(const std::function<bool(std::string_view)>& is_model_downloaded) {
  constexpr std::array<std::string_view, 3> kBestFirst = {"speech-best", "speech-small", "speech-base"};
  for (const std::string_view model : kBestFirst) {
    if (is_model_downloaded(model)) {
      return model;
    }
  }
  return "speech-small";
}

void start_transcription(const std::shared_ptr<TranscriptionEditor>& editor, doc::jobs::MainThread& main_thread,
                         const TranscriptionServices& services) {
  if (editor->transcription()) {
    return;
  }
  const std::string model(choose_speech_model(services.is_model_downloaded));
  const bool gpu = services.gpu();
  std::optional<TranscribedFile> file = editor->active_sound_file();
  if (!file) {
    // Returning before the job is added leaves no entry in the job list when there is nothing to
    // transcribe.
    return;
  }
  const std::string name(l10n::texts<l10n::EditorTexts>().transcribe_label);
  doc::jobs::Jobs& jobs = editor->jobs();
  const std::shared_ptr<doc::jobs::Job> job = jobs.add(name);

  auto [sender, receiver] = doc::jobs::make_outcome_channel<TranscriptionMessage>();
  TranscriptionRequest request{
      .audio = std::move(file->audio),
      .markers = std::move(file->markers),
      .view_state = std::move(file->view_state),
      .model = model,
      .gpu = gpu,
      .job = job,
      .notify_sender = jobs.notify_sender(),
      .result_sender = std::move(sender),
  };
  doc::jobs::spawn_job_thread(
      name,
      [request = std::move(request), source = services.recogniser]() mutable {
        transcription_job(std::move(request), source);
      },
      services.start_thread);

  editor->transcription() = TranscriptionSlot{.model = model, .job_id = job->id(), .tab_id = file->tab_id};
  job_listener_task(editor, main_thread, job->id());
  // The tab id and change stamp travel with the result, so the editor can tell which tab it
  // belongs to and whether that tab changed meanwhile.
  transcription_result_task(editor, main_thread, std::move(receiver), file->tab_id, file->change_stamp);
  editor->redraw();
}

}  // namespace ml::speech
