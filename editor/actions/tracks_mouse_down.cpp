// A press in the session's tracks area: the ruler seeks, an automation lane edits its points,
// a clip is selected and grabbed by the part under the pointer, empty space places the cursor.

#include <algorithm>

#include "editor/actions/area_pointer.h"
#include "editor/actions/editor_area_input.h"
#include "editor/area/area_helpers.h"
#include "editor/area/tracks_geometry.h"

namespace sound_app::editor {
namespace {

// Command adds the clip to the selection; a plain press on an unselected clip selects it alone
// and leaves a selected group as it is, so that the group drags together.
void select_clip(std::vector<std::uint64_t>& selected, std::uint64_t clip_id, bool add) {
  const bool held = std::ranges::find(selected, clip_id) != selected.end();
  // A held clip stays held even with Command. From {4, 7}, pressing 7 changes nothing, pressing 9
  // gives {9}, and Command with 9 gives {4, 7, 9}.
  if (held) return;
  if (!add) selected.clear();
  selected.push_back(clip_id);
}

void grab_clip(Editor& editor, const ClipHit& hit, const session::Clip& clip, std::uint64_t frame, float y,
               bool shift) {
  switch (hit.part) {
    case ClipPart::LeftEdge: editor.drag_mode = kDragClipStart; break;
    case ClipPart::RightEdge: editor.drag_mode = kDragClipEnd; break;
    case ClipPart::FadeIn: editor.drag_mode = kDragFadeIn; break;
    case ClipPart::FadeOut: editor.drag_mode = kDragFadeOut; break;
    case ClipPart::Body:
      // The body sets a payload of its own and returns inside the switch, so that the handle
      // payload at the end does not replace it.
      if (shift) {
        editor.drag_mode = kDragClipGain;
        editor.drag_payload = ClipGainDrag{clip.id, y, clip.gain_db, hit.row};
      } else {
        // The offset is how far into the clip the press fell: frame 1500 in a clip starting at
        // 1000 gives 500. Both sides are made signed first, since a press just before the start
        // would wrap around in unsigned arithmetic.
        const auto offset = static_cast<std::int64_t>(frame) - static_cast<std::int64_t>(clip.start);
        editor.drag_mode = kDragClipMove;
        editor.drag_payload = ClipMoveDrag{clip.id, offset, hit.row, false};
      }
      return;
  }
  // The two edges and two fades share this payload; only drag_mode tells them apart.
  editor.drag_payload = ClipHandleDrag{clip.id, hit.row};
}

}  // namespace

void EditorAreaInput::on_tracks_mouse_down(Editor& editor, const ui::MouseDownEvent& event, EditorContext& cx) {
  // Focus is taken before the checks below, so a press in the header column moves it too.
  take_focus(editor, cx);
  const std::optional<ui::Point> local = local_point(editor, event.position);
  document::DocumentTab* tab = editor.active();
  const session::Session* session = tab ? tab->session() : nullptr;
  if (!local || !session || local->x < kTrackHeaderWidth) return;
  const std::uint64_t frame = frame_at(*tab, local->x, kTrackHeaderWidth);
  if (local->y < kTracksRulerHeight) {
    editor.drag_mode = kDragPlayPosition;
    editor.drag_payload = {};
    editor.set_play_position(frame, true, cx);
    return;
  }

  // From here on y counts from the top of the first row, scrolled part included: with a ruler of
  // 30 px and a scroll of 100, a press at 50 lies at 120.
  const float content_y = local->y - kTracksRulerHeight + tab->track_scroll;
  const std::optional<std::size_t> row = track_row_at(session->tracks, tab->automation_lanes, content_y);
  if (row) {
    const std::uint64_t track_id = session->tracks[*row].id;
    const float row_top = track_row_top(session->tracks, tab->automation_lanes, *row);
    const auto lane = tab->automation_lanes.find(track_id);
    if (lane != tab->automation_lanes.end() && content_y - row_top >= kLaneOffsetInRow) {
      // Turns the lane's top back into the coordinates of local->y, the reverse of content_y.
      const float lane_top = kTracksRulerHeight - tab->track_scroll + row_top + kLaneOffsetInRow;
      // A copy, so that the edit does not depend on an entry of automation_lanes that it may
      // change.
      const document::AutomationLane open = lane->second;
      editor.edit_automation_point(track_id, open, event.click_count, local->x, local->y, lane_top, cx);
      return;
    }
  }

  document::ViewState view = tab->view;
  if (const std::optional<ClipHit> hit = editor.clip_at_point(local->x, local->y)) {
    const session::Track& track = session->tracks[hit->row];
    const auto clip = std::ranges::find(track.clips, hit->clip_id, &session::Clip::id);
    view.selected_track = track.id;
    select_clip(view.selected_clips, hit->clip_id, event.modifiers.command);
    // `track` and `clip` still point into the session after this call, so it must leave the tracks
    // as they are.
    editor.set_selection(std::move(view), cx);
    if (event.click_count >= 2) {
      editor.open_clip_source(hit->clip_id, cx);
    } else {
      grab_clip(editor, *hit, *clip, frame, local->y, event.modifiers.shift);
    }
    return;
  }
  view.selected_clips.clear();
  // Below the last track there is no row, and the press clears the selected track as well.
  view.selected_track = row ? std::optional(session->tracks[*row].id) : std::nullopt;
  view.start = view.end = frame;
  editor.set_selection(std::move(view), cx);
  editor.drag_mode = kDragPlayPosition;
  editor.drag_payload = {};
  editor.set_play_position(frame, false, cx);
}

}  // namespace sound_app::editor
