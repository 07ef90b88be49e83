// The finish handlers of the play module's processing jobs.

#include <utility>

#include "editor/editor_play.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {

// Commits the result of a finished processing job to the tab it was started for. Five handlers
// pass their result straight to finish; a repair is first turned into the same kind of result.
// finish looks the tab up again by id, since it may have closed meanwhile, checks the revision the
// job started from, swaps in the new sound file as one named commit and then runs the
// continuation.
void EditorFinishHandlers::first_approved_change(play::JobResult result, play::JobContext context) {
  finish(std::move(result), std::move(context));
}

void EditorFinishHandlers::second_approved_change(play::JobResult result, play::JobContext context) {
  finish(std::move(result), std::move(context));
}

void EditorFinishHandlers::rack_applied(play::JobResult result, play::JobContext context) {
  finish(std::move(result), std::move(context));
}

void EditorFinishHandlers::converted(play::JobResult result, play::JobContext context) {
  finish(std::move(result), std::move(context));
}

void EditorFinishHandlers::spectral_edited(play::JobResult result, play::JobContext context) {
  finish(std::move(result), std::move(context));
}

// The repaired copy replaces the file's samples; its markers and the selection stay.
void EditorFinishHandlers::repair_suggested(play::RepairResult result, play::JobContext context) {
  const document::DocumentTab* tab = editor_.find_tab(context.tab_id);
  if (!tab) return;
  const document::SoundFile* file = tab->sound_file();
  // A failed repair goes through finish without samples, so its error is shown even when the tab
  // holds no sound file by now.
  if (!result) return finish({nullptr, nullptr, std::unexpected(result.error().message())}, std::move(context));
  if (!file) return;
  const std::uint64_t length = result->channels.empty() ? 0 : result->channels[0].size();
  document::ViewState view = selection_within(tab->view, length);
  finish({std::make_shared<const dsp::AudioBuffer>(std::move(*result)), file->markers, std::move(view)},
         std::move(context));
}

void EditorFinishHandlers::finish(play::JobResult result, play::JobContext context) {
  document::DocumentTab* tab = editor_.find_tab(context.tab_id);
  if (!tab) return;
  if (!result.outcome) return editor_.notify_error(std::move(result.outcome.error()));
  // The result replaces the whole body, so an edit made while the job ran would be lost: a job
  // started at revision 7 is refused at revision 8.
  if (tab->document_revision != context.edit_version || !tab->sound_file()) {
    return editor_.notify_error(std::string(l10n::texts<l10n::EditorTexts>().file_changed_meanwhile));
  }
  EditorContext& cx = host_.context();
  document::Document next = tab->document();
  next.body = document::SoundFile{std::move(result.samples), std::move(result.markers)};
  auto committed = tab->commit_named(std::move(next), std::move(context.label), std::move(*result.outcome), now(cx));
  if (!committed) return editor_.notify_error(std::move(committed.error()));
  if (editor_.active() == tab) editor_.document_changed(cx);
  // Reached only after a successful commit; each earlier return drops the continuation.
  if (context.continuation) context.continuation();
}

}  // namespace sound_app::editor
