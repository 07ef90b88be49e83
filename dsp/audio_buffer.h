#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <vector>

#include "base/audio_error.h"

namespace sound_app::dsp {

// One sample list per channel.
using ChannelList = std::vector<std::vector<float>>;

// Planar multichannel sound: one list of 32-bit samples per channel, all of the
// same length, and a sample rate above 0. Built with `create`, which checks both;
// copies are deep.
struct AudioBuffer {
  ChannelList channels;
  std::uint32_t sample_rate = 1;

  // Takes the lists over. Fails "sample rate 0" (checked first) or "channels
  // differ in length"; a buffer without channels is fine.
  [[nodiscard]] static std::expected<AudioBuffer, base::AudioError> create(
      ChannelList channels, std::uint32_t sample_rate);

  // Frame-major: frame 0 of every channel in channel order, then frame 1, ...
  static std::vector<float> interleave(const ChannelList& channels);
  static ChannelList clone_channels(const ChannelList& channels);
  // `channel_count` channels of `frames` zeros; the rate is taken as given.
  static AudioBuffer silent(std::uint32_t sample_rate, std::size_t channel_count,
                            std::size_t frames);

  // The length of the first channel, 0 without channels.
  std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }

  // Copies frames [start, end) of every channel, the range clamped to the buffer.
  AudioBuffer slice(std::uint64_t start, std::uint64_t end) const;

  // Replaces frames [start, end) (clamped) of every channel with the whole of the
  // matching channel of `other`. Fails "channel counts differ", changing nothing.
  // The sample rates are not compared.
  [[nodiscard]] std::expected<void, base::AudioError> replace_range(std::uint64_t start,
                                                                    std::uint64_t end,
                                                                    const ChannelList& other);

  // Exactly two channels: a mono buffer doubled, a wider one cut to its first two,
  // no channels as two empty ones.
  AudioBuffer to_stereo() const;
};

}  // namespace sound_app::dsp
