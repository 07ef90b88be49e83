/*
 * Copies the sheet's settings into a job, tells the editor that the batch has started and runs the
 * job in the background. Of the report, the editor receives only the numbers of files written and
 * of failures.
 */
#include "editor/tasks/batch_run_task.h"

#include <utility>

#include "editor/documents/opening.h"
#include "editor/editor_tasks.h"

namespace sound_app::editor {

audio::BatchJob batch_job_of(const sheets::BatchRequest& request, const std::filesystem::path& folder) {
  audio::BatchJob job;
  job.files.assign(request.files.begin(), request.files.end());
  job.items = request.steps;
  job.folder = folder;
  job.name_template = request.name_template;
  job.format = request.format;
  job.match_loudness = request.loudness.match;
  job.target = request.loudness.target_lufs;
  job.ceiling = request.loudness.true_peak_ceiling_db;
  return job;
}

void batch_run_task(Editor& editor, const sheets::BatchRequest& request, const std::filesystem::path& folder,
                    EditorContext& cx, audio::BatchSteps steps) {
  editor.on_batch_started(cx);
  in_background(
      cx,
      [job = batch_job_of(request, folder), steps = std::move(steps)]() mutable {
        return audio::batch_process_file(std::move(job), steps, open_error_message);
      },
      [](Editor& e, EditorContext& c, const audio::BatchReport& report) {
        e.on_batch_finished(report.written.size(), report.failures.size(), c);
      });
}

}  // namespace sound_app::editor
