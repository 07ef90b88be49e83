// The tracks area of a session: the canvas with its drawing instructions, and over it the clip,
// take and lane labels, the empty-area hint, the ruler times, the marker flags, the playhead
// tag and, on top, the track header column.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "document/edits/automation_lanes.h"
#include "editor/area/area_input.h"
#include "editor/area/area_overlays.h"
#include "editor/area/editor_listener.h"
#include "editor/area/tracks_area_scene.h"
#include "editor/area/tracks_geometry.h"
#include "editor/editor.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"
#include "widgets/mode.h"
#include "widgets/text_role.h"

namespace sound_app::editor {
namespace {

constexpr float kClipLabelSize = 12.0f;
constexpr float kClipLabelLine = 16.0f;
constexpr float kLabelWeight = 600.0f;
constexpr float kFlagTop = 4.0f;
constexpr float kFlagMaxWidth = 160.0f;
constexpr float kTagTop = 26.0f;
constexpr float kTracksRulerLabelTop = 24.0f;
constexpr float kHintLeft = 248.0f;
constexpr float kHintRight = 16.0f;
constexpr float kHintHeight = 44.0f;
constexpr float kHintPaddingY = 4.0f;
constexpr float kHintGap = 8.0f;
constexpr float kHintRadius = 8.0f;
constexpr float kHintIcon = 16.0f;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Drops the lanes whose track is gone or no longer offers them.
void prune_open_lanes(document::DocumentTab& tab, const session::Session& session) {
  std::erase_if(tab.automation_lanes, [&](const auto& entry) {
    const auto track = std::ranges::find(session.tracks, entry.first, &session::Track::id);
    if (track == session.tracks.end()) return true;
    // The lanes on offer follow from the track's inserts, so a change to its effects can take away
    // the lane that is open; the entry then goes, and the row falls back to its plain height.
    const std::vector<document::AutomationLane> offered = document::automation_lanes(track->inserts);
    return std::ranges::find(offered, entry.second) == offered.end();
  });
}

// The first fit once the real size is known, and the scroll held within the rows.
void lay_out(document::DocumentTab& tab, const session::Session& session, bool size_known, float height) {
  // The fit happens once per tab, because view_fitted stays set. Fitting to the assumed size would
  // therefore keep a wrong zoom, so it waits until the real bounds are known.
  if (size_known && !tab.view_fitted) {
    tab.view_fitted = true;
    tab.frames_per_pixel = first_fit_frames_per_px(session_length(session), session.sample_rate, tab.view_width);
    tab.view_start = 0;
  }
  // This sum must use the same row heights as pitch_of in the scene; otherwise the scroll limit
  // would not match the rows as drawn.
  float content = 0.0f;
  for (const session::Track& track : session.tracks) {
    content += tab.automation_lanes.contains(track.id) ? kTrackRowWithLaneHeight : kTrackRowHeight;
  }
  tab.track_scroll = limited_track_scroll(tab.track_scroll, content, height);
}

std::optional<TakeInView> take_in_view(const play::PlayState& play, const document::DocumentTab& tab) {
  // A take is shown only in the tab it belongs to, when it goes into a track rather than a new
  // document, and once its capture start is known, since without a start frame it has no place on
  // the time axis.
  if (!play.take || play.take->tab_id != tab.id || play.take->target == play::TakeTarget::NewDocument ||
      !play.take->capture_start) {
    return std::nullopt;
  }
  return TakeInView{play.take->track_id, play.take->capture_start->second, play.take->envelope};
}

ui::CursorStyle area_cursor(document::DragMode mode) {
  if (mode == kDragClipMove) return ui::CursorStyle::ClosedHand;
  // The range test relies on the order of the drag mode constants: the edge and fade drags must
  // stay contiguous from kDragClipStart to kDragFadeOut to get the resize cursor.
  if (mode >= kDragClipStart && mode <= kDragFadeOut) return ui::CursorStyle::ResizeLeftRight;
  return ui::CursorStyle::Arrow;
}

ui::AnyElement row_label(const RowLabel& label, const AreaColours& colours) {
  // The position is relative to the area, as in the scene's items. The Div is a move-only style
  // chain here: each step below consumes it and assigns the result back.
  ui::Div text = ui::div().absolute().left(label.left).top(label.top).whitespace_nowrap();
  switch (label.kind) {
    case RowLabel::Kind::Clip:
    case RowLabel::Kind::MissingClip:
      // Clip labels are the ones with a width limit, so that a long name ends inside its clip; the
      // other kinds leave max_width at 0, which must not be applied to them.
      text = std::move(text)
                 .max_w(label.max_width)
                 .overflow_hidden()
                 .text_ellipsis()
                 .text_size(kClipLabelSize)
                 .line_height(kClipLabelLine)
                 .font_weight(kLabelWeight)
                 .text_color(label.kind == RowLabel::Kind::Clip ? colours.clip_text : colours.missing_text);
      break;
    case RowLabel::Kind::Take:
      // The weight and colour come after the text role so that they override what the role may
      // set.
      text = ui::apply_text_role(std::move(text), ui::TextRole::CAPTION).font_weight(kLabelWeight).text_color(colours.clip_text);
      break;
    case RowLabel::Kind::Lane:
      text = ui::apply_text_role(std::move(text), ui::TextRole::CAPTION).text_color(colours.muted_text);
      break;
  }
  return std::move(text).child(label.text).into_any_element();
}

ui::AnyElement empty_area_hint(const EmptyAreaHint& hint, const AreaColours& colours) {
  const auto& t = texts();
  return ui::apply_text_role(ui::div()
                                 .id("tracks-hint")
                                 .absolute()
                                 .left(kHintLeft)
                                 .right(kHintRight)
                                 .top(hint.top)
                                 .min_h(kHintHeight)
                                 .py(kHintPaddingY)
                                 .overflow_hidden()
                                 .flex()
                                 .flex_row()
                                 .items_center()
                                 .justify_center()
                                 .gap(kHintGap)
                                 .border(1)
                                 .border_dashed()
                                 .border_color(colours.tick)
                                 .rounded(kHintRadius),
                             ui::TextRole::CAPTION)
      .text_color(colours.muted_text)
      .child(ui::svg(ui::IconId("plus").path()).size(kHintIcon).flex_shrink_0())
      // In a narrow lane the text wraps, and the hint grows past its height when two lines are not
      // enough; a word wider than the lane ends in an ellipsis.
      .child(ui::div().min_w(0).text_align(ui::TextAlign::Center).text_ellipsis().child(
          std::string(hint.session_empty ? t.session_empty : t.drop_to_add_track)))
      .into_any_element();
}

// A text that starts near the area's right edge is cut there with an ellipsis.
ui::AnyElement kept_inside(ui::Div element, float left, float area_width) {
  // With an area 1000 px wide and a text starting at 960, 40 px remain. A text starting beyond the
  // right edge gets width 0 instead of a negative one.
  return std::move(element)
      .max_w(std::max(area_width - left, 0.0f))
      .overflow_hidden()
      .text_ellipsis()
      .into_any_element();
}

ui::AnyElement marker_flag(const MarkerFlag& flag, float area_width, const Editor& editor, EditorContext& self) {
  ui::Div element = marker_flag_box(ui::ElementId("session-marker", static_cast<std::int64_t>(flag.index)), flag,
                                    kSessionMarkerOrange, editor, self, &AreaInput::begin_marker_drag_tracks);
  // The limit is added only when less than kFlagMaxWidth remains: in an area of 1000 px, a flag at
  // 900 is held to 100 px, while one at 700 has 300 px left and gets no limit here.
  if (area_width - flag.left < kFlagMaxWidth) element = std::move(element).max_w(std::max(area_width - flag.left, 0.0f));
  return std::move(element).absolute().left(flag.left).top(kFlagTop).into_any_element();
}

}  // namespace

ui::AnyElement Editor::render_tracks_area(ui::ViewContext& cx, EditorContext& self) {
  // 1-3: the session, the colours and the layout of this size.
  document::DocumentTab* tab = active();
  const session::Session* shown = tab ? tab->session() : nullptr;
  // Without an active tab, or with a tab that holds no session, there is nothing to lay out, and
  // an empty element takes the area's place.
  if (!shown) return ui::div().into_any_element();
  const AreaColours colours = area_colours(ui::theme_colors(cx));
  // The bounds come from the cell that the canvas callback below passes to record_area_bounds, so
  // a render works with the size of an earlier layout. Until there is one, the assumed size stands
  // in and lay_out holds back the first fit.
  const std::optional<ui::Bounds> bounds = *area_bounds;
  const float width = bounds ? bounds->size.width : kAssumedTracksWidth;
  const float height = bounds ? bounds->size.height : kAssumedTracksHeight;
  // The lane width must be stored before lay_out runs, because the first fit derives the zoom from
  // it.
  tab->view_width = tracks_lane_width(width);
  lay_out(*tab, *shown, bounds.has_value(), height);
  prune_open_lanes(*tab, *shown);

  // 5: the snapshot.
  TracksFrame frame;
  frame.width = width;
  frame.height = height;
  frame.colours = colours;
  frame.view_start = tab->view_start;
  frame.frames_per_px = tab->frames_per_pixel;
  frame.lane_width = tab->view_width;
  frame.track_scroll = tab->track_scroll;
  // The frame holds its own copy of the session, so the scene and the header column below are
  // built from the same state.
  frame.session = *shown;
  frame.selected_track = tab->view.selected_track;
  frame.selected_clips = tab->view.selected_clips;
  frame.open_lanes = tab->automation_lanes;
  frame.missing_media = tab->missing_media;
  // A find rather than operator[], so that drawing a tab without caches does not create an entry
  // for it.
  if (const auto caches = view_caches.find(tab->id); caches != view_caches.end()) {
    frame.summaries = caches->second.media_summaries;
  }
  frame.play_position = play.play_position;
  frame.take = take_in_view(play, *tab);

  // 7: only the buffers of the rows in view, copied out without waiting for the cache, which a
  // decode or a mix can hold for seconds; a busy cache draws the clips without waveforms now
  // and again once it is free.
  const std::vector<std::uint64_t> media = media_in_view(frame);
  if (!media.empty()) {
    if (auto maps = tab->media_cache->try_lock()) {
      for (const std::uint64_t id : media) {
        // A medium that is not decoded yet gets no entry in buffers; its clips still show box,
        // fades and label, but no waveform.
        if (const auto decoded = (*maps)->decoded.find(id); decoded != (*maps)->decoded.end()) {
          frame.buffers.emplace(id, decoded->second);
        }
      }
    } else {
      retry_when_cache_frees(tab->id, self);
    }
  }
  // By now the cache guard has gone out of scope, so computing missing tiles does not hold up
  // other users of the media cache.
  TracksScene scene = tracks_area_scene(frame, tile_cache);

  // 11, 12: the canvas, the overlays and the header column over them.
  auto items = std::make_shared<const std::vector<TracksPaintItem>>(std::move(scene.items));
  ui::Div root =
      with_pointer_input(ui::div().id("mix").relative_position().size_full().overflow_hidden().cursor(area_cursor(drag_mode)),
                         *this, self, &AreaInput::on_tracks_mouse_down)
          .child(ui::canvas([cell = area_bounds](ui::Bounds b, ui::ViewContext& c) { record_area_bounds(*cell, b, c); },
                            [items, listeners = area_drag_listeners(*this, self)](ui::Bounds b, ui::Painter& painter,
                                                                                   ui::ViewContext& c) {
                              tracks_area_paint(*items, listeners, b, painter, c);
                            })
                     .size_full());
  // Children added later lie over earlier ones, so the order from here on is the stacking order:
  // row labels, hint, ruler times, flags, playhead tag.
  for (const RowLabel& label : scene.row_labels) root = std::move(root).child(row_label(label, colours));
  if (scene.hint) root = std::move(root).child(empty_area_hint(*scene.hint, colours));
  for (const RulerLabel& label : scene.ruler_labels) {
    root = std::move(root).child(kept_inside(ruler_label(label, kTracksRulerLabelTop, colours), label.left, width));
  }
  for (const MarkerFlag& flag : scene.flags) root = std::move(root).child(marker_flag(flag, width, *this, self));
  if (scene.tag) root = std::move(root).child(kept_inside(playhead_tag(*scene.tag, kTagTop, colours), scene.tag->left, width));
  // The header column comes last so that it covers labels and flags that reach under it. It gets
  // the frame's scroll and open lanes, which keeps its rows level with those on the canvas.
  return std::move(root)
      .child(render_track_header(frame.session, frame.open_lanes, ui::mode(cx.app()), cx, self, frame.track_scroll, height))
      .into_any_element();
}

}  // namespace sound_app::editor
