// What the convert, export and batch sheets hand on when they are confirmed: a conversion of
// the active file as a background job, an export of the active document, and a batch into a
// folder the user picks.

#include <string>
#include <utility>

#include "document/history/job_slot.h"
#include "editor/actions/export_request_of.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/play/editor_play.h"
#include "editor/tasks/batch_run_task.h"
#include "engine/play/job_runners.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

}  // namespace

// Flattens the sheet's nested choices and tags into the request that the other start_export
// overload takes. The fields are copied, so the sheet's own request stays intact.
ExportRequest export_request_of(const sheets::ExportRequest& chosen) {
  ExportRequest request;
  request.loudness_target = chosen.choices.loudness_target;
  request.title = chosen.tags.title;
  request.artist = chosen.tags.artist;
  request.album = chosen.tags.album;
  request.comment = chosen.tags.comment;
  request.picture = chosen.picture;
  request.format = chosen.format;
  request.stems = chosen.choices.stems;
  request.marker_list = chosen.choices.marker_list;
  request.chapters = chosen.choices.chapters;
  return request;
}

// Does nothing without an active sound file or play links, so a session is not converted here. The
// job gets the tab's id and the revision it started from along with its own copy of the view and
// the file.
void Editor::convert_document(std::uint64_t channels, std::uint32_t sample_rate, EditorContext& cx) {
  document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file || !play_links) return;
  // Asked before job_label is written, so a refused conversion leaves the label of the job already
  // running in place.
  if (auto busy = document::busy_refusal(*tab)) return notify_info(std::move(*busy));
  std::string label(texts().history_convert);
  tab->job_label = label;
  cx.notify();
  const PlayCall call(*this, cx);
  // Two or more channels ask for stereo, zero or one for mono: 6 becomes 2 and 0 becomes 1.
  play::start_convert_job(play_links->executor, play_links->finish_handlers,
                          {tab->view, *file, channels >= 2 ? 2u : 1u, sample_rate},
                          {tab->id, tab->document_revision, std::move(label), nullptr});
}

void Editor::start_export(sheets::ExportRequest request, ExportAnswer answered, EditorContext& cx) {
  start_export(export_request_of(request), std::move(answered), cx);
}

void Editor::start_batch(sheets::BatchRequest request, EditorContext& cx) {
  ui::OpenPanelOptions one_folder;
  one_folder.files = false;
  one_folder.folders = true;
  // The request moves into the callback because the panel may answer after this method has
  // returned.
  ask_open_panel(cx, window, std::move(one_folder),
                 [request = std::move(request)](Editor& e, EditorContext& c,
                                                const std::optional<std::vector<std::filesystem::path>>& chosen) {
                   // A cancelled panel gives no list, and an empty list names no folder; either
                   // way no batch starts.
                   if (!chosen || chosen->empty()) return;
                   batch_run_task(e, request, chosen->front(), c);
                 });
}

}  // namespace sound_app::editor
