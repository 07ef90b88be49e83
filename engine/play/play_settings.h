#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device_library.h"

namespace sound_app::editor::play {

// The preferences the player, the commands and the takes read; the defaults
// apply when no preferences are set.
struct PlayPreferences {
  std::optional<std::uint64_t> output;  // stored device keys; none: the system's device
  std::optional<std::uint64_t> input;
  bool metronome = false;
  std::uint16_t tempo = 120;  // beats a minute
  std::uint8_t beats_per_bar = 4;
  std::uint8_t count_in = 0;  // bars: 0 off, 1 or 2
  bool monitor = false;
  bool loop_playback = false;
};

// The application's settings as the play module reaches them.
class PlaySettings {
 public:
  virtual ~PlaySettings() = default;
  virtual PlayPreferences preferences() const = 0;
  // The identifier of the device whose stored key is `key`, or none for the
  // system's default device.
  virtual std::optional<std::string> audio_device_choices(std::optional<std::uint64_t> key,
                                                          engine::Direction direction) const = 0;
  // Opens or raises the settings window on a page ("Audio").
  virtual void show_settings(std::string_view page) = 0;
  // Marks a step of the running guide as done ("listen", "record").
  virtual void mark_lesson_step(std::string_view step) = 0;
};

}  // namespace sound_app::editor::play
