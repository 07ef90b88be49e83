#pragma once

// The pointer input of the document areas: what a press, a wheel turn or a pinch in the wave
// area, a press in the tracks area, or a press on one of the marker flags, does. The editor's commands provide it; an
// editor without one registers no pointer listener.

#include <cstddef>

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
};

}  // namespace sound_app::editor
