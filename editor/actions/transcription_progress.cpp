// The running transcription's progress as its job reports it.

#include <cstdint>
#include <optional>

#include "editor/editor.h"

namespace sound_app::editor {

bool Editor::on_transcription_progress(std::uint64_t job_id, std::optional<float> progress, EditorContext& cx) {
  if (!transcription_job || !progress || transcription_job->job_id != job_id) return false;
  transcription_job->progress = *progress;
  cx.notify();
  return true;
}

}  // namespace sound_app::editor
