// What a session track's header does: its mute and solo buttons, and a press on it.

#include <algorithm>

#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {

void Editor::click_track_mute(std::uint64_t track_id, EditorContext& cx) {
  // The toggle needs a variable to take as `state`; nothing here reads it afterwards.
  bool state = false;
  toggle_track_mute(l10n::texts<l10n::EditorTexts>().history_mute, track_id, state, cx);
}

void Editor::click_track_solo(std::uint64_t track_id, EditorContext& cx) {
  bool state = false;
  toggle_track_solo(l10n::texts<l10n::EditorTexts>().history_solo, track_id, state, cx);
}

void Editor::click_track_header(std::uint64_t track_id, int click_count, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const session::Session* session = tab ? tab->session() : nullptr;
  // Stops on a single file and on an id that is no longer in the session, which would otherwise
  // end up as the selected track.
  if (!session || std::ranges::find(session->tracks, track_id, &session::Track::id) == session->tracks.end()) return;
  document::ViewState view = tab->view;
  view.selected_track = track_id;
  set_selection(std::move(view), cx);
  // The track is selected before the rename starts; a third quick click counts as a rename too.
  if (click_count >= 2) rename_track(track_id, cx);
}

}  // namespace sound_app::editor
