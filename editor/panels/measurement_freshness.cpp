/*
 * Compares the active tab's stored analysis with its current revision and length, and asks the
 * editor's operations for a new one when they no longer match.
 */
#include "editor/panels/measurement_freshness.h"

namespace sound_app::editor::panels {

bool analysis_covers_whole_file(const document::DocumentTab& tab) {
  const auto& analysis = tab.analysis;
  return analysis && analysis->document_revision == tab.document_revision && analysis->start == 0 &&
         analysis->end == tab.length_frames();
}

void keep_measurements_fresh(Editor& editor, EditorContext& cx) {
  document::DocumentTab* tab = editor.active();
  if (!tab) return;
  if (tab->is_session()) return editor.operations->refresh_session_analysis(editor, cx);
  // An empty file has nothing to measure; a file under analysis or with a job is left for a later
  // call.
  if (tab->length_frames() == 0 || tab->analysis_running || tab->job_label) return;
  if (analysis_covers_whole_file(*tab) || tab->analysis_failed_revision == tab->document_revision) return;
  editor.operations->analyze(editor, true, cx);
}

}  // namespace sound_app::editor::panels
