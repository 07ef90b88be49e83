#pragma once

// What the editor keeps of playback: the player, the play position and the
// display state the tick writes for the transport and the meters.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/play/player.h"
#include "engine/play/recording_take.h"

namespace sound_app::editor::play {

struct PlayState {
  std::optional<Player> player;
  std::optional<RecordingTake> take;
  std::uint64_t play_position = 0;  // document frames of the active tab
  bool previewing = false;
  // The active document's own playback runs: set once its transport started, cleared where it
  // stops, ends at the selection, gives way to a preview or a take, or loses its output.
  bool playing_document = false;
  bool punch = false;  // flipped by the punch action
  std::array<float, 2> input_level{};
  bool unmonitored_take = false;  // the take runs without monitoring: the rates differ

  std::array<float, 2> master_level{};
  float peak_hold = 0.0f;
  std::chrono::steady_clock::time_point peak_hold_at{};
  std::unordered_map<std::uint64_t, float> track_levels;
  // The latest playback compile started; the results of older ones are dropped.
  std::uint64_t latest_prepare = 0;

  // Something plays that a stop of playback ends: a preview or the active document.
  bool playing() const { return previewing || playing_document; }
};

}  // namespace sound_app::editor::play
