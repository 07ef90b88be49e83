// What the track header column's controls and the track menu run: the editor's own track
// commands, one step each.

#include <limits>
#include <string_view>

#include "editor/actions/editor_area_input.h"
#include "editor/editor.h"

namespace sound_app::editor {
void EditorAreaInput::begin_marker_drag_tracks(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                                               EditorContext& cx) {
  editor.begin_marker_drag_tracks(index, event, cx);
}

void EditorAreaInput::click_track_header(Editor& editor, std::uint64_t track_id, std::size_t click_count,
                                         EditorContext& cx) {
  // The count is capped before it is narrowed to int: 2147483648 becomes 2147483647 and still
  // counts as a double click, where a plain cast would make it negative and click_track_header
  // would only select.
  constexpr std::size_t kMostCounted = std::numeric_limits<int>::max();
  editor.click_track_header(track_id, static_cast<int>(click_count < kMostCounted ? click_count : kMostCounted), cx);
}

void EditorAreaInput::click_track_mute(Editor& editor, std::uint64_t track_id, EditorContext& cx) {
  editor.click_track_mute(track_id, cx);
}

void EditorAreaInput::click_track_solo(Editor& editor, std::uint64_t track_id, EditorContext& cx) {
  editor.click_track_solo(track_id, cx);
}

void EditorAreaInput::set_track_pan_live(Editor& editor, std::uint64_t track_id, double pan, EditorContext& cx) {
  editor.set_track_pan_live(track_id, static_cast<float>(pan), cx);
}

void EditorAreaInput::rename_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) {
  editor.rename_track(track_id, cx);
}

void EditorAreaInput::duplicate_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) {
  // Editor::duplicate_track looks the id up when the edit runs; an id the session no longer holds
  // adds no track.
  editor.duplicate_track(track_id, cx);
}

void EditorAreaInput::delete_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) {
  // Editor::delete_track walks the tracks from last to first, so that an erase does not shift the
  // ones still to be looked at.
  editor.delete_track(track_id, cx);
}

}  // namespace sound_app::editor
