// What the track header column's controls and the track menu run: the editor's own track
// commands, one step each.

#include <limits>
#include <string_view>

#include "base/log.h"
#include "document/history/edit_kind.h"
#include "editor/actions/editor_area_input.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

void not_built_yet(std::string_view operation) {
  ORV_LOG_DEBUG("sound_app::editor", "{} is not part of this build yet", operation);
}

}  // namespace

void EditorAreaInput::begin_marker_drag_tracks(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                                               EditorContext& cx) {
  editor.begin_marker_drag_tracks(index, event, cx);
}

void EditorAreaInput::click_track_header(Editor& editor, std::uint64_t track_id, std::size_t click_count,
                                         EditorContext& cx) {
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
  editor.set_track_pan(document::edit_kind(document::Adjustment::TrackPan, track_id),
                       l10n::texts<l10n::EditorTexts>().history_pan, static_cast<float>(pan), track_id, cx);
}

void EditorAreaInput::rename_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) {
  editor.rename_track(track_id, cx);
}

void EditorAreaInput::duplicate_track(Editor&, std::uint64_t, EditorContext&) { not_built_yet("duplicate_track"); }

void EditorAreaInput::delete_track(Editor&, std::uint64_t, EditorContext&) { not_built_yet("delete_track"); }

}  // namespace sound_app::editor
