// The wave area's press, the wheel and the pinch of both areas.

#include "editor/actions/editor_area_input.h"

#include <algorithm>
#include <cmath>

#include "editor/actions/area_pointer.h"
#include "editor/actions/view_zoom.h"
#include "editor/area/area_helpers.h"
#include "editor/area/tracks_geometry.h"
#include "editor/area/wave_geometry.h"

namespace sound_app::editor {
namespace {

constexpr float kWheelLinePixels = 24.0f;
// Used as an exponent, so equal turns up and down cancel out: 24 pixels give exp(0.24), about
// 1.27, and -24 pixels give about 0.79.
constexpr double kWheelZoomPerPixel = 0.01;
constexpr float kBrushPixels = 12.0f;

float timeline_start(const document::DocumentTab& tab) { return tab.is_session() ? kTrackHeaderWidth : 0.0f; }

// Zooms the active tab by `factor` about the window point, or about the middle of the view
// before the area was laid out.
void zoom_about_pointer(Editor& editor, double factor, ui::Point at, EditorContext& cx) {
  document::DocumentTab* tab = editor.active();
  if (!tab) return;
  const std::optional<ui::Point> local = local_point(editor, at);
  // The anchor counts pixels from where the timeline starts, so a session's track header width is
  // taken off the pointer's x.
  const double anchor = local ? local->x - timeline_start(*tab) : 0.5 * tab->view_width;
  zoom_view(*tab, factor, anchor);
  cx.notify();
}

// A press in the spectrogram starts the spectral tool's drawing at (frame, place).
void start_spectral_drawing(Editor& editor, document::ViewState& view, const WaveAreaLayout& layout, ui::Point local,
                            std::uint64_t frame, std::uint32_t rate, double frames_per_px) {
  // The floor of one pixel keeps the divisions by the height here and in the brush size from
  // dividing by zero.
  const float height = std::max(layout.spectrogram_height, 1.0f);
  // Zero is the top edge and one the bottom: with the top at 300 and a height of 200, a press at y
  // 350 gives 0.25.
  const float place = std::clamp((local.y - layout.spectrogram_top) / height, 0.0f, 1.0f);
  const dsp::SpectralPoint point{frame, place};
  switch (editor.spectral_tool) {
    case SpectralTool::Box: {
      const auto frequency = static_cast<float>(spectrogram_frequency_at(place, rate));
      // The box replaces any drawn shape and starts empty, both in time and in frequency; the
      // payload keeps this first corner for the drag.
      view.spectral.reset();
      view.start = view.end = frame;
      view.band = std::pair{frequency, frequency};
      editor.drag_mode = kDragSpectralBox;
      editor.drag_payload = SpectralBoxDrag{frame, frequency};
      return;
    }
    case SpectralTool::Paint:
      // The brush size is given in frames and as a share of the height: at 100 frames per pixel
      // and a height of 240, 12 pixels become 1200 frames and 0.05.
      view.spectral = std::make_shared<const dsp::SpectralSelection>(
          dsp::SpectralSelection{dsp::SpectralStroke{{point}, kBrushPixels * frames_per_px, kBrushPixels / height}});
      break;
    case SpectralTool::Outline:
      view.spectral =
          std::make_shared<const dsp::SpectralSelection>(dsp::SpectralSelection{dsp::SpectralPolygon{{point}}});
      break;
  }
  // Reached by the paint and outline tools only, with their one-point shape already in the view;
  // the box has set its own range and band and returned.
  editor.drag_mode = kDragSpectralStroke;
  editor.drag_payload = SpectralStrokeDrag{local};
  fit_to_spectral_stroke(view, rate);
}

// A press in the waveform lanes: a fresh cursor, or with Command the selection stretched from
// its farther end.
void start_range(Editor& editor, document::ViewState& view, std::uint64_t frame, bool extend) {
  std::uint64_t anchor = frame;
  if (extend && !view.selection_empty()) {
    const double middle = (static_cast<double>(view.start) + static_cast<double>(view.end)) / 2.0;
    // The end farther from the press stays fixed. With 1000 to 5000 selected the middle is 3000,
    // so a press at 2000 keeps 5000 and selects 2000 to 5000, while one at 4000 keeps 1000. A
    // press exactly on the middle keeps the start.
    anchor = static_cast<double>(frame) < middle ? view.end : view.start;
    view.start = std::min(anchor, frame);
    view.end = std::max(anchor, frame);
  } else {
    view.start = view.end = frame;
    view.band.reset();
    view.spectral.reset();
  }
  editor.drag_mode = kDragRange;
  editor.drag_payload = RangeDrag{anchor};
}

}  // namespace

EditorAreaInput& editor_area_input() {
  static EditorAreaInput input;
  return input;
}

void EditorAreaInput::on_wave_mouse_down(Editor& editor, const ui::MouseDownEvent& event, EditorContext& cx) {
  take_focus(editor, cx);
  const std::optional<WaveAreaLayout> layout = wave_area_layout(editor, cx.app());
  const std::optional<ui::Point> local = local_point(editor, event.position);
  document::DocumentTab* tab = editor.active();
  if (!layout || !local || !tab) return;
  const std::uint64_t length = tab->length_frames();
  // Held to the length, so a press beyond the end of the audio counts as its last position.
  const std::uint64_t frame = std::min(frame_at(*tab, local->x, 0.0f), length);
  // The bands are tested from the top down and each one returns, so the later tests can rely on
  // the press lying below the earlier bands.
  if (local->y < kOverviewBandHeight) {
    editor.drag_mode = kDragOverview;
    editor.drag_payload = {};
    editor.scroll_to_overview_point(local->x, cx);
    return;
  }
  if (local->y < kLanesTop) {
    editor.drag_mode = kDragPlayPosition;
    editor.drag_payload = {};
    editor.set_play_position(frame, true, cx);
    return;
  }
  if (event.click_count >= 2) {
    editor.set_selection(document::plain_view(0, length), cx);
    return;
  }
  // The helpers change this copy and arm the drag; the tab's selection changes only through the
  // call at the end.
  document::ViewState view = tab->view;
  if (layout->spectrum_shown && local->y >= layout->spectrogram_top) {
    start_spectral_drawing(editor, view, *layout, *local, frame, tab->sample_rate(), tab->frames_per_pixel);
  } else {
    start_range(editor, view, frame, event.modifiers.command);
  }
  editor.set_selection(std::move(view), cx);
}

void EditorAreaInput::on_scroll_wheel(Editor& editor, const ui::ScrollWheelEvent& event, EditorContext& cx) {
  document::DocumentTab* tab = editor.active();
  const ui::Point delta = event.delta.pixels(kWheelLinePixels);
  // A NaN or infinite delta is dropped before it can reach the zoom factor or a scroll position.
  if (!tab || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
  const ui::Modifiers& keys = event.modifiers;
  if (keys.command || keys.control || keys.alt) {
    zoom_about_pointer(editor, std::exp(kWheelZoomPerPixel * delta.y), event.position, cx);
    return;
  }
  // Tracks scroll vertically only when the vertical movement is the larger one and Shift is up; a
  // delta of -24 moves them on by 24, and the position never drops below zero.
  if (tab->is_session() && std::abs(delta.y) > std::abs(delta.x) && !keys.shift) {
    tab->track_scroll = std::max(0.0f, tab->track_scroll - delta.y);
  } else {
    // Shift turns a purely vertical wheel into horizontal scrolling; if there is horizontal
    // movement already, that is used as it is.
    scroll_view(*tab, keys.shift && delta.x == 0.0f ? delta.y : delta.x);
  }
  cx.notify();
}

void EditorAreaInput::on_pinch_zoom(Editor& editor, const ui::PinchEvent& event, EditorContext& cx) {
  // The pinch delta is a relative change: 0.1 zooms by a factor of 1.1.
  zoom_about_pointer(editor, 1.0 + static_cast<double>(event.delta), event.position, cx);
}

void EditorAreaInput::begin_marker_drag_wave(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                                             EditorContext& cx) {
  // The editor's method works out the frame with no header offset, unlike its counterpart for the
  // tracks.
  editor.begin_marker_drag_wave(index, event, cx);
}

}  // namespace sound_app::editor
