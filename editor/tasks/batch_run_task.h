#pragma once

// The batch sheet's run once the user picked the output folder: the start notice, the batch in
// the background, then its counts, each handed to the editor.

#include <filesystem>

#include "audio/batch/batch_job.h"
#include "editor/editor.h"
#include "editor/sheets/sheet_requests.h"

namespace sound_app::editor {

// The batch of the sheet's settings written into `folder`.
audio::BatchJob batch_job_of(const sheets::BatchRequest& request, const std::filesystem::path& folder);

// Inside an update of `editor`: shows the start of the batch, runs it off the main thread and hands its report to
// `Editor::on_batch_finished` while the editor lives. `steps` stands in for the real
// processing in tests.
void batch_run_task(Editor& editor, const sheets::BatchRequest& request, const std::filesystem::path& folder,
                    EditorContext& cx, audio::BatchSteps steps = {});

}  // namespace sound_app::editor
