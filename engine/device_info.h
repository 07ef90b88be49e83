#pragma once

// What the settings' device menus show of one device in one direction.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/device_library.h"

namespace sound_app::engine {

inline constexpr std::array<std::uint32_t, 11> STANDARD_SAMPLE_RATES = {
    8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};

struct AudioDeviceInfo {
  std::string id;    // the identifier find_device takes
  std::string name;  // the id when the name cannot be read
  std::vector<std::uint32_t> sample_rates;   // standard rates some range holds, ascending
  std::optional<BufferRange> buffer_frames;  // of the first range that reports one
  std::uint32_t default_rate = 48000;
  std::uint16_t max_channels = 0;
  bool is_system_default = false;
};

// None when the device's UID or its ranges cannot be read.
std::optional<AudioDeviceInfo> audio_device_info(const AudioDevice& device,
                                                 const std::optional<std::string>& default_id,
                                                 Direction direction);

}  // namespace sound_app::engine
