#pragma once

// The pointer input of the document areas: what a press, a wheel turn or a pinch in the wave
// area or the tracks area, or a press on one of their marker flags, does; and what the track
// header column's controls and the track menu run. The editor's commands provide it; an
// editor without one registers no pointer listener.

#include <cstddef>
#include <cstdint>

#include "ui/app.h"
#include "ui/input/pointer_events.h"

namespace sound_app::editor {

struct Editor;
using EditorContext = ui::Context<Editor>;

class AreaInput {
 public:
  virtual ~AreaInput() = default;
  virtual void on_wave_mouse_down(Editor& editor, const ui::MouseDownEvent& event, EditorContext& cx) = 0;
  virtual void on_tracks_mouse_down(Editor& editor, const ui::MouseDownEvent& event, EditorContext& cx) = 0;
  virtual void on_scroll_wheel(Editor& editor, const ui::ScrollWheelEvent& event, EditorContext& cx) = 0;
  virtual void on_pinch_zoom(Editor& editor, const ui::PinchEvent& event, EditorContext& cx) = 0;
  virtual void begin_marker_drag_wave(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                                      EditorContext& cx) = 0;
  virtual void begin_marker_drag_tracks(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                                        EditorContext& cx) = 0;
  // The track header column.
  virtual void click_track_header(Editor& editor, std::uint64_t track_id, std::size_t click_count,
                                  EditorContext& cx) = 0;
  virtual void click_track_mute(Editor& editor, std::uint64_t track_id, EditorContext& cx) = 0;
  virtual void click_track_solo(Editor& editor, std::uint64_t track_id, EditorContext& cx) = 0;
  // `pan` is -1 … +1.
  virtual void set_track_pan_live(Editor& editor, std::uint64_t track_id, double pan, EditorContext& cx) = 0;
  // The track menu.
  virtual void rename_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) = 0;
  virtual void duplicate_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) = 0;
  virtual void delete_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) = 0;
};

}  // namespace sound_app::editor
