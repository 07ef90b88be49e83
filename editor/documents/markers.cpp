// The marker edits of the active document: adding one at the play position or over the
// selection, renaming, deleting and dragging one. The document changes are the store's
// (document/edits/marker_edits.h), which the assistant's approved markers share.

#include <string>
#include <utility>

#include "document/edits/marker_edits.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// A missing playback service or a missing player counts as not playing, so add_marker then treats
// a sound file as stopped.
bool transport_playing(const EditorServices& services) {
  Player* player = services.playback ? services.playback->player() : nullptr;
  return player && player->playing();
}

}  // namespace

void Editor::add_marker(EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  const document::Document& current = tab->document();
  // This start at the play position with length 0 stands for a session, and for a sound file whose
  // player is running.
  session::Marker marker{document::next_marker_name(current, texts().history_marker), play.play_position, 0, {}};
  // A stopped sound file takes its marker from the view instead: a view from 1000 to 5000 gives
  // start 1000 and length 4000, while an empty selection gives length 0 at the view's start.
  if (!tab->is_session() && !transport_playing(services)) {
    marker.start = tab->view.start;
    marker.length = tab->view.selection_empty() ? 0 : tab->view.end - tab->view.start;
  }
  const bool recorded =
      record_edit(texts().history_marker, document::with_marker_added(current, std::move(marker)), tab->view, cx);
  // The lesson step counts only when record_edit reports that the edit was recorded.
  if (recorded && services.shell) services.shell->mark_lesson_step("marker");
}

void Editor::rename_marker(std::size_t index, std::string name, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  record_edit(texts().history_rename, document::with_marker_renamed(tab->document(), index, std::move(name)),
              tab->view, cx);
}

void Editor::delete_marker(std::size_t index, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  record_edit(texts().history_delete_marker, document::with_marker_deleted(tab->document(), index), tab->view, cx);
}

void Editor::move_marker(std::size_t index, std::uint64_t start, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  // A drag is committed with its own edit kind and the current time instead of through
  // record_edit, so this method handles the result itself. An error is shown as information, false
  // ends without a notice, and true needs the document_changed call.
  auto committed = tab->commit_merging(document::with_marker_moved(tab->document(), index, start),
                                       document::edit_kind(document::Adjustment::MarkerDrag),
                                       texts().history_move_marker, now(cx));
  if (!committed) return notify_info(std::move(committed.error()));
  if (*committed) document_changed(cx);
}

}  // namespace sound_app::editor
