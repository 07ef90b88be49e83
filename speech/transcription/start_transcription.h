#pragma once

// Starting the transcription of the active sound file: one at a time per editor, with the
// best downloaded speech model, on a job thread of its own.

#include <functional>
#include <memory>
#include <string_view>

#include "speech/jobs/job_thread.h"
#include "speech/jobs/main_thread.h"
#include "speech/transcription/transcription_editor.h"
#include "speech/transcription/transcription_job.h"

namespace ml::speech {

// What the start reads from the models and the settings, and where the job gets its recogniser.
struct TranscriptionServices {
  std::function<bool(std::string_view model_id)> is_model_downloaded = [](std::string_view model_id) {
    return ml::is_model_downloaded(model_id);
  };
  std::function<bool()> gpu;  // the models' GPU setting
  RecogniserSource recogniser{};
  doc::jobs::ThreadStarter start_thread = &pthread_create;
};

// "speech-best", "speech-small" or "speech-base", the first that is downloaded; "speech-small"
// when none is.
std::string_view choose_speech_model(const std::function<bool(std::string_view)>& is_model_downloaded);

// Does nothing while a transcription runs or when the active tab holds no single sound file.
// The editor's slot is set even when the job thread cannot start: the result task then hands
// the closed channel to the editor.
void start_transcription(const std::shared_ptr<TranscriptionEditor>& editor, doc::jobs::MainThread& main_thread,
                         const TranscriptionServices& services);

}  // namespace ml::speech
