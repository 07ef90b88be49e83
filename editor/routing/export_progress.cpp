#include "editor/routing/export_progress.h"

#include <utility>

namespace sound_app::editor {

// Each passes on what the progress callback answers (whether to go on), unchanged.

engine::RenderProgress export_progress_first_half(engine::RenderProgress progress, bool stems) {
  if (!progress || !stems) return progress;
  return [progress = std::move(progress)](float done) { return progress(done / 2.0f); };
}

engine::RenderProgress export_progress_second_half(engine::RenderProgress progress) {
  if (!progress) return progress;
  return [progress = std::move(progress)](float done) { return progress(0.5f + done / 2.0f); };
}

}  // namespace sound_app::editor
