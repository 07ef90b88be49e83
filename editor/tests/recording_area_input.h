/*
 * Lets a test see which input handler an event reached without any editing taking place. The
 * handlers leave the editor and context they are given alone and append one line to `log`, with
 * ids and indices in the text. The log is not cleared here, so a test that reuses the object also
 * finds the earlier lines.
 */
#pragma once

// An area input that writes down what reaches it, in order, with the last press and wheel turn.

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "editor/area/area_input.h"

namespace sound_app::editor::testing {

class RecordingAreaInput : public AreaInput {
 public:
  void on_wave_mouse_down(Editor&, const ui::MouseDownEvent& event, EditorContext&) override {
    log.push_back("down");
    last_down = event;
  }
  void on_tracks_mouse_down(Editor&, const ui::MouseDownEvent& event, EditorContext&) override {
    log.push_back("tracks down");
    // Shares `last_down` with the waveform handler; the log's last press line tells which of the
    // two it came from.
    last_down = event;
  }
  void on_scroll_wheel(Editor&, const ui::ScrollWheelEvent& event, EditorContext&) override {
    log.push_back("scroll");
    last_scroll = event;
  }
  void on_pinch_zoom(Editor&, const ui::PinchEvent&, EditorContext&) override { log.push_back("pinch"); }
  // Keeps only the index. The press that began the drag is dropped, so `last_down` still holds an
  // earlier one.
  void begin_marker_drag_wave(Editor&, std::size_t index, const ui::MouseDownEvent&, EditorContext&) override {
    log.push_back(fmt::format("marker {}", index));
  }
  void begin_marker_drag_tracks(Editor&, std::size_t index, const ui::MouseDownEvent&, EditorContext&) override {
    log.push_back(fmt::format("session marker {}", index));
  }
  void click_track_header(Editor&, std::uint64_t track, std::size_t clicks, EditorContext&) override {
    // A double click on track 3 reads "header 3 x2".
    log.push_back(fmt::format("header {} x{}", track, clicks));
  }
  void click_track_mute(Editor&, std::uint64_t track, EditorContext&) override { log.push_back(fmt::format("mute {}", track)); }
  void click_track_solo(Editor&, std::uint64_t track, EditorContext&) override { log.push_back(fmt::format("solo {}", track)); }
  void set_track_pan_live(Editor&, std::uint64_t track, double pan, EditorContext&) override {
    log.push_back(fmt::format("pan {} {}", track, pan));
  }
  void rename_track(Editor&, std::uint64_t track, EditorContext&) override { log.push_back(fmt::format("rename {}", track)); }
  void duplicate_track(Editor&, std::uint64_t track, EditorContext&) override {
    log.push_back(fmt::format("duplicate {}", track));
  }
  void delete_track(Editor&, std::uint64_t track, EditorContext&) override { log.push_back(fmt::format("delete {}", track)); }

  std::vector<std::string> log;
  // Default values until a first press arrives, so check the log before trusting its position.
  ui::MouseDownEvent last_down;
  ui::ScrollWheelEvent last_scroll;
};

}  // namespace sound_app::editor::testing
