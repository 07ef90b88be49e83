// The finish handlers of the play module's processing jobs.

#include <algorithm>
#include <string>
#include <utility>

#include "editor/editor_tasks.h"
#include "editor/play/editor_play.h"
#include "texts/lookup.h"

namespace sound_app::editor {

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

// The repaired copy replaces the file's samples; its markers and the selection stay. The
// repair's failure is its processing's message, which its text carries whole.
void EditorFinishHandlers::repair_suggested(play::RepairResult result, play::JobContext context) {
  const document::DocumentTab* tab = editor_.find_tab(context.tab_id);
  if (!tab) return;
  const document::SoundFile* file = tab->sound_file();
  if (!result) {
    std::string reason(result.error().text().value_or(result.error().message()));
    return finish({nullptr, nullptr, std::unexpected(std::move(reason))}, std::move(context));
  }
  // A tab that no longer holds the file fails the revision check.
  if (!file) return finish({nullptr, nullptr, tab->view}, std::move(context));
  const std::uint64_t length = result->channels.empty() ? 0 : result->channels[0].size();
  document::ViewState view = selection_within(tab->view, length);
  finish({std::make_shared<const dsp::AudioBuffer>(std::move(*result)), file->markers, std::move(view)},
         std::move(context));
}

namespace {

// The job's audio as a new step of the tab, with the job's view held within the new length.
play::JobOutcome commit_result(document::DocumentTab& tab, play::JobResult result, std::uint64_t started_at,
                               std::string label, document::Instant now) {
  if (!result.outcome) return std::unexpected(std::move(result.outcome.error()));
  if (tab.document_revision != started_at || !tab.sound_file()) {
    return std::unexpected(std::string(l10n::texts<l10n::EditorTexts>().file_changed_meanwhile));
  }
  const std::uint64_t length = result.samples ? result.samples->frames() : 0;
  document::ViewState view = std::move(*result.outcome);
  view.start = std::min(view.start, length);
  view.end = std::min(std::max(view.end, view.start), length);
  document::Document next = tab.document();
  next.body = document::SoundFile{std::move(result.samples), std::move(result.markers)};
  return tab.commit_named(std::move(next), std::move(label), std::move(view), now);
}

}  // namespace

void EditorFinishHandlers::finish(play::JobResult result, play::JobContext context) {
  document::DocumentTab* tab = editor_.find_tab(context.tab_id);
  if (!tab) return;
  tab->job_label.reset();
  EditorContext& cx = host_.context();
  const play::JobOutcome outcome =
      commit_result(*tab, std::move(result), context.edit_version, std::move(context.label), now(cx));
  if (!outcome) editor_.notify_error(outcome.error());
  if (editor_.active() == tab) editor_.document_changed(cx);
  if (context.continuation) context.continuation(outcome);
  cx.notify();
}

}  // namespace sound_app::editor
