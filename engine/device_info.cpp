/*
 * Gathers one device's identifier, name, rates, buffer limits and channel count into a single
 * record for display, merging all of its ranges.
 */
#include "engine/device_info.h"

#include <algorithm>

#include "engine/device_streams.h"

namespace sound_app::engine {

std::optional<AudioDeviceInfo> audio_device_info(const AudioDevice& device,
                                                 const std::optional<std::string>& default_id,
                                                 Direction direction) {
  const auto uid = device.uid();
  if (!uid) return std::nullopt;
  AudioDeviceInfo info;
  info.id = device_id(device.host(), *uid);
  info.name = device.name().value_or(info.id);
  const auto ranges = device.ranges(direction);
  if (!ranges) return std::nullopt;
  info.default_rate = device.default_rate(direction).value_or(48000);
  for (const std::uint32_t rate : STANDARD_SAMPLE_RATES) {
    // Looping over rates outside and ranges inside adds a rate once even when several ranges hold
    // it; a single range of 44100 to 96000 gives 44100, 48000, 88200 and 96000.
    if (std::any_of(ranges->begin(), ranges->end(), [rate](const ConfigRange& range) {
          return range.min_rate <= rate && rate <= range.max_rate;
        })) {
      info.sample_rates.push_back(rate);
    }
  }
  for (const ConfigRange& range : *ranges) {
    if (!info.buffer_frames && range.buffer) info.buffer_frames = range.buffer;
    info.max_channels = std::max(info.max_channels, range.channels);
  }
  // Matches only if default_id was also built by device_id, since the comparison is exact.
  info.is_system_default = default_id.has_value() && *default_id == info.id;
  return info;
}

}  // namespace sound_app::engine
