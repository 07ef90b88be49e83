#pragma once

// The editor's pointer input of both document areas: the press that selects, seeks and arms a
// drag, the wheel that scrolls or zooms, and the pinch that zooms, all about the pointer; and
// what the track header column's controls and the track menu run.

#include "editor/area/area_input.h"

namespace sound_app::editor {

class EditorAreaInput final : public AreaInput {
 public:
  void on_wave_mouse_down(Editor& editor, const ui::MouseDownEvent& event, EditorContext& cx) override;
  void on_tracks_mouse_down(Editor& editor, const ui::MouseDownEvent& event, EditorContext& cx) override;
  void on_scroll_wheel(Editor& editor, const ui::ScrollWheelEvent& event, EditorContext& cx) override;
  void on_pinch_zoom(Editor& editor, const ui::PinchEvent& event, EditorContext& cx) override;
  void begin_marker_drag_wave(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                              EditorContext& cx) override;
  void begin_marker_drag_tracks(Editor& editor, std::size_t index, const ui::MouseDownEvent& event,
                                EditorContext& cx) override;
  void click_track_header(Editor& editor, std::uint64_t track_id, std::size_t click_count,
                          EditorContext& cx) override;
  void click_track_mute(Editor& editor, std::uint64_t track_id, EditorContext& cx) override;
  void click_track_solo(Editor& editor, std::uint64_t track_id, EditorContext& cx) override;
  void set_track_pan_live(Editor& editor, std::uint64_t track_id, double pan, EditorContext& cx) override;
  void rename_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) override;
  void duplicate_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) override;
  void delete_track(Editor& editor, std::uint64_t track_id, EditorContext& cx) override;
};

// The one input every editor window shares; it holds no state of its own.
EditorAreaInput& editor_area_input();

}  // namespace sound_app::editor
