// The moves and the release of a pointer drag in either document area.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/saturating.h"
#include "document/edits/session_edits.h"
#include "editor/area/area_helpers.h"
#include "editor/area/snap_to_edges.h"
#include "editor/area/tracks_geometry.h"
#include "editor/area/wave_geometry.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;

// Frames past the signed maximum are held there; a plain cast would turn them negative.
std::int64_t signed_frame(std::uint64_t frame) {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(frame, std::numeric_limits<std::int64_t>::max()));
}

// A position left of the start, such as -50 after an offset is taken off, becomes frame 0 instead
// of wrapping to a huge one.
std::uint64_t unsigned_frame(std::int64_t frame) { return frame < 0 ? 0 : static_cast<std::uint64_t>(frame); }

std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t d = 0;
  // Subtracting a negative number can only overflow upwards and a positive one only downwards, so
  // the sign of b picks the limit.
  if (__builtin_sub_overflow(a, b, &d)) return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return d;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  // The room left above a is compared with b, because a + b would already have wrapped by the time
  // it could be tested.
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Runs `step` with the payload when it is of the mode's kind; a mode armed without one does nothing.
template <typename Payload, typename Step>
void with_payload(DragPayload& payload, Step&& step) {
  // The step gets the held payload itself, not a copy, so what it writes there (moved, last) is
  // still there at the next move.
  if (auto* held = std::get_if<Payload>(&payload)) step(*held);
}

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The place of pointer y on the spectrogram's axis, 0 at its top and 1 at its bottom.
float spectrogram_place(const WaveAreaLayout& layout, float y) {
  // A height under one pixel counts as 1, which avoids dividing by zero, and a pointer beyond
  // either end stays on the axis.
  return std::clamp((y - layout.spectrogram_top) / std::max(layout.spectrogram_height, 1.0f), 0.0f, 1.0f);
}

// Null when no track holds the id any more; otherwise it points into the session's own clip list
// and owns nothing.
const session::Clip* clip_by_id(const session::Session& session, std::uint64_t id) {
  const auto place = document::find_clip(session.tracks, id);
  return place ? &session.tracks[place->track].clips[place->clip] : nullptr;
}

// A session's drag step at pointer frame `pointer`; `local` is the pointer in the area.
struct SessionDrag {
  Editor& editor;
  const DocumentTab& tab;
  const session::Session& session;
  ui::Point local;
  std::uint64_t pointer;
  SnapSetup snap;
  EditorContext& cx;

  // The excluded id is that of the clip being dragged, so that its own edges do not hold it in
  // place.
  std::uint64_t snapped(std::uint64_t frame, std::optional<std::uint64_t> excluded) const {
    return snap_to_edges(frame, snap, excluded);
  }

  void operator()(const MarkerDrag& drag) const {
    // Taking off the mouse-down offset keeps the marker under the spot where it was grabbed:
    // grabbed 100 frames in, pointer frame 900 puts it at 800 before snapping.
    const std::uint64_t at = unsigned_frame(saturating_sub(signed_frame(pointer), drag.offset));
    editor.move_marker(drag.index, snapped(at, std::nullopt), cx);
  }

  void operator()(ClipMoveDrag& drag) const {
    const session::Clip* clip = clip_by_id(session, drag.clip_id);
    if (!clip) return;
    const std::uint64_t start = unsigned_frame(saturating_sub(signed_frame(pointer), drag.offset));
    std::uint64_t target = snapped(start, drag.clip_id);
    // The start has first call on snapping, and only when it stays put is the end tried. With
    // start 1000 and length 500, an end of 1500 snapped to 1504 moves the clip to 1004.
    if (target == start) {
      const std::uint64_t end = snapped(saturating_add(start, clip->length), drag.clip_id);
      // An end snapped to less than the clip's length would need a start below zero, so the clip
      // goes to 0 and the unsigned subtraction cannot wrap.
      target = end < clip->length ? 0 : end - clip->length;
    }
    const float content_y = local.y - kTracksRulerHeight + tab.track_scroll;
    // Above the first row or below the last there is no row under the pointer, and the clip falls
    // back to the row held in the payload.
    const std::size_t row = track_row_at(session.tracks, tab.automation_lanes, content_y).value_or(drag.row);
    const auto place = document::find_clip(session.tracks, drag.clip_id);
    // A move that changes neither start nor track makes no edit and leaves moved as it was, so a
    // press that only trembles does not count as a move on release.
    if (target == clip->start && place && row == place->track) return;
    drag.moved = true;
    editor.move_clip(texts().history_move_clip, {drag.clip_id, row, target}, cx);
  }

  void operator()(const AutomationPointDrag& drag) const {
    // The track is found again by id at each move, and the drag does nothing if it is gone.
    const auto row = std::ranges::find(session.tracks, drag.track_id, &session::Track::id);
    if (row == session.tracks.end()) return;
    const auto index = static_cast<std::size_t>(row - session.tracks.begin());
    // The lane's top in area coordinates: below the ruler, less the vertical scroll, at the row's
    // top plus the lane's offset within the row.
    const float lane_top = kTracksRulerHeight - tab.track_scroll +
                           track_row_top(session.tracks, tab.automation_lanes, index) + kLaneOffsetInRow;
    const document::LaneRange range = document::value_range(row->inserts, drag.lane);
    const float place = std::clamp((local.y - lane_top - kLaneValueInset) / kLaneValueHeight, 0.0f, 1.0f);
    // Screen y grows downwards while values grow upwards, hence 1 - place. A pointer 11 px into
    // the 44 px value height is at place 0.25, which in a range of 0 to 1 gives 0.75.
    const float value = range.min + (range.max - range.min) * (1.0f - place);
    editor.set_automation_point(automation_point_label(static_cast<std::uint8_t>(drag.lane.kind)),
                                {drag.lane, drag.track_id, drag.point, pointer, value}, cx);
  }

  void operator()(const ClipGainDrag& drag) const {
    // Moving up raises the gain, always measured from the mouse-down values so that steps do not
    // add up errors: 30 px up from -6 dB gives -3 dB.
    const float gain = std::clamp((drag.start_y - local.y) * kGainDbPerPixel + drag.start_gain_db, kMinClipGainDb,
                                  kMaxClipGainDb);
    editor.set_clip_gain(texts().history_clip_volume, drag.clip_id, gain, cx);
  }

  // Four modes share this payload, so the mode comes along to tell which handle was grabbed;
  // whatever is not a clip edge or the fade-in is taken as the fade-out. The clip edges snap, the
  // fades follow the pointer frame directly.
  void operator()(const ClipHandleDrag& drag, document::DragMode mode) const {
    if (mode == kDragClipStart) {
      editor.trim_clip_start(texts().history_trim_clip, drag.clip_id, snapped(pointer, drag.clip_id), cx);
      return;
    }
    if (mode == kDragClipEnd) {
      editor.trim_clip_end(texts().history_trim_clip, drag.clip_id, snapped(pointer, drag.clip_id), cx);
      return;
    }
    const session::Clip* clip = clip_by_id(session, drag.clip_id);
    if (!clip) return;
    if (mode == kDragFadeIn) {
      // A pointer before the clip gives no fade and one past its end a fade over the whole clip.
      // For a clip at 1000 of length 400, pointer frame 1100 makes a fade-in of 100; the fade-out
      // below would be 300.
      const std::uint64_t length = std::min(pointer > clip->start ? pointer - clip->start : 0, clip->length);
      editor.set_clip_fade_in(texts().history_clip_fade, drag.clip_id, length, cx);
    } else {
      const std::uint64_t end = saturating_add(clip->start, clip->length);
      const std::uint64_t length = std::min(end > pointer ? end - pointer : 0, clip->length);
      editor.set_clip_fade_out(texts().history_clip_fade, drag.clip_id, length, cx);
    }
  }
};

void drag_session(Editor& editor, const DocumentTab& tab, const session::Session& session, ui::Point local,
                  const ui::MouseMoveEvent& event, EditorContext& cx) {
  // The track header column lies left of frame view_start, so its width comes off first; positions
  // before the session's start are held to 0.
  const std::uint64_t pointer = base::saturating_truncate<std::uint64_t>(
      std::max((local.x - kTrackHeaderWidth) * tab.frames_per_pixel + tab.view_start, 0.0));
  // Holding the command modifier turns snapping off for this move. The reach is 8 pixels turned
  // into frames, 800 at 100 frames per pixel, so it feels the same at every zoom.
  const SnapSetup snap{::shell::prefs::Preferences::current(cx.app()).snap && !event.modifiers.command, &session,
                       base::saturating_truncate<std::uint64_t>(kSnapPixels * tab.frames_per_pixel),
                       editor.play.play_position};
  const SessionDrag step{editor, tab, session, local, pointer, snap, cx};
  // The mode picks the payload type and that type picks the SessionDrag overload. Modes that
  // belong to sound files, such as the range, do nothing here.
  switch (editor.drag_mode) {
    case kDragPlayPosition: editor.set_play_position(pointer, true, cx); return;
    case kDragMarker: return with_payload<MarkerDrag>(editor.drag_payload, step);
    case kDragClipMove: return with_payload<ClipMoveDrag>(editor.drag_payload, step);
    case kDragClipStart:
    case kDragClipEnd:
    case kDragFadeIn:
    case kDragFadeOut:
      return with_payload<ClipHandleDrag>(editor.drag_payload,
                                          [&](const ClipHandleDrag& drag) { step(drag, editor.drag_mode); });
    case kDragClipGain: return with_payload<ClipGainDrag>(editor.drag_payload, step);
    case kDragVolumePoint:
    case kDragPanPoint:
    case kDragEffectPoint: return with_payload<AutomationPointDrag>(editor.drag_payload, step);
    default: return;
  }
}

void drag_file(Editor& editor, const DocumentTab& tab, const document::SoundFile& file, ui::Point local,
               EditorContext& cx) {
  const std::uint64_t length = file.audio ? file.audio->frames() : 0;
  const double at = std::clamp(local.x * tab.frames_per_pixel + tab.view_start, 0.0, static_cast<double>(length));
  // The length as a double can round up for very large values, so the frame is held to the integer
  // length once more. Without audio the length is 0 and so is every frame.
  const std::uint64_t frame = std::min(base::saturating_truncate<std::uint64_t>(at), length);
  const std::uint32_t rate = tab.sample_rate();
  const auto layout = wave_area_layout(editor, cx.app());
  const bool spectrum = layout && layout->spectrum_shown;
  switch (editor.drag_mode) {
    case kDragRange:
      return with_payload<RangeDrag>(editor.drag_payload, [&](const RangeDrag& range) {
        document::ViewState view = tab.view;
        // The anchor stays fixed and the ends are sorted, so dragging left works too: anchor 5000
        // and pointer frame 3000 select 3000 to 5000.
        view.start = std::min(range.anchor, frame);
        view.end = std::max(range.anchor, frame);
        editor.set_selection(std::move(view), cx);
        editor.autoscroll_near_edge(local.x, cx);
      });
    case kDragSpectralBox:
      if (!spectrum) return;
      return with_payload<SpectralBoxDrag>(editor.drag_payload, [&](const SpectralBoxDrag& box) {
      const auto f = static_cast<float>(spectrogram_frequency_at(spectrogram_place(*layout, local.y), rate));
      document::ViewState view = tab.view;
      view.start = std::min(box.anchor_frame, frame);
      view.end = std::max(box.anchor_frame, frame);
      // The frequency is NaN when the sample rate is 0, and comparing with NaN would depend on
      // argument order, so the band then collapses to the anchor frequency.
      view.band = std::isnan(f) ? std::pair{box.anchor_frequency, box.anchor_frequency}
                                : std::pair{std::min(box.anchor_frequency, f), std::max(box.anchor_frequency, f)};
      editor.set_selection(std::move(view), cx);
      });
    case kDragSpectralStroke:
      return with_payload<SpectralStrokeDrag>(editor.drag_payload, [&](SpectralStrokeDrag& stroke) {
      // Distance is measured from the last point taken, not from the last event, so slow moves add
      // up: three moves of 0.8 px in one direction pass the 2 px step at the third.
      if (std::hypot(local.x - stroke.last.x, local.y - stroke.last.y) < kStrokeStepPixels || !spectrum) return;
      document::ViewState view = tab.view;
      if (view.spectral) {
        dsp::SpectralSelection& drawing = document::make_mut(view.spectral);
        drawing.push_point(frame, spectrogram_place(*layout, local.y));
      }
      // The range and band must be fitted after the point is added, since they are worked out from
      // the points.
      fit_to_spectral_stroke(view, rate);
      editor.set_selection(std::move(view), cx);
      stroke.last = local;
      });
    case kDragPlayPosition: editor.set_play_position(frame, true, cx); return;
    case kDragOverview: editor.scroll_to_overview_point(local.x, cx); return;
    case kDragMarker:
      return with_payload<MarkerDrag>(editor.drag_payload, [&](const MarkerDrag& marker) {
        const std::int64_t target =
            clamp_position(saturating_sub(signed_frame(frame), marker.offset), signed_frame(length));
        editor.move_marker(marker.index, static_cast<std::uint64_t>(target), cx);
      });
    default: return;
  }
}

}  // namespace

void Editor::drag_in_area(const ui::MouseMoveEvent& event, EditorContext& cx) {
  DocumentTab* tab = active();
  // Without the left button, a drag mode, an active tab or known area bounds, a move does nothing
  // and the gesture stays armed.
  if (event.pressed != ui::MouseButton::Left || drag_mode == document::kNoDrag || !tab || !area_bounds->has_value()) {
    return;
  }
  const ui::Bounds& area = **area_bounds;
  const ui::Point local{event.position.x - area.left(), event.position.y - area.top()};
  if (const session::Session* session = tab->session()) {
    drag_session(*this, *tab, *session, local, event, cx);
  } else if (const document::SoundFile* file = tab->sound_file()) {
    drag_file(*this, *tab, *file, local, cx);
  }
}

void Editor::end_area_drag(EditorContext& cx) {
  // Mode and payload are cleared before anything else runs, so the calls below already see an
  // editor with no drag in progress, and a second release stops at the check that follows.
  const document::DragMode mode = std::exchange(drag_mode, document::kNoDrag);
  const DragPayload payload = std::exchange(drag_payload, {});
  if (mode == document::kNoDrag) return;
  DocumentTab* tab = active();
  if (tab && tab->is_session()) {
    const auto* move = std::get_if<ClipMoveDrag>(&payload);
    // A press on a clip without a real move does not complete the lesson step; the clip must also
    // now lie on a music track.
    if (mode == kDragClipMove && move && move->moved && !tab->view.selected_clips.empty() && services.shell) {
      const auto place = document::find_clip(tab->session()->tracks, tab->view.selected_clips.front());
      if (place && tab->session()->tracks[place->track].kind == session::TrackKind::Music) {
        services.shell->mark_lesson_step("music");
      }
    }
  } else {
    switch (mode) {
      case kDragRange:
        if (!tab) {
          set_play_position(0, false, cx);
        } else if (!tab->view.selection_empty()) {
          // A range left empty was a click, and moves the play position to that spot instead, or
          // to 0 without a tab.
          if (services.shell) services.shell->mark_lesson_step("select");
        } else {
          set_play_position(tab->view.start, false, cx);
        }
        break;
      case kDragSpectralBox:
        // A box without any frames selects nothing, so its leftover frequency band is dropped as
        // well.
        if (tab && tab->view.selection_empty()) {
          document::ViewState view = tab->view;
          view.band.reset();
          set_selection(std::move(view), cx);
        }
        break;
      case kDragSpectralStroke:
        if (tab) {
          const auto* polygon = tab->view.spectral ? std::get_if<dsp::SpectralPolygon>(&tab->view.spectral->shape) : nullptr;
          // A polygon needs at least three points to enclose an area; other shapes only need a
          // selection that is not empty. Whatever fails this is wiped, range and band included.
          const bool kept = !tab->view.selection_empty() && (!polygon || polygon->points.size() > 2);
          if (!kept) {
            document::ViewState view = tab->view;
            view.spectral.reset();
            view.band.reset();
            view.end = view.start;
            set_selection(std::move(view), cx);
          }
        }
        break;
      default: break;
    }
  }
  // The next merging edit starts a step of its own, even within the merge interval.
  if (tab) tab->end_drag();
  cx.notify();
}

}  // namespace sound_app::editor
