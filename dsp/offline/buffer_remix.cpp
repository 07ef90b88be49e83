/*
 * Builds new buffers from existing ones, either with another channel count or with a silent gap.
 * Channels may differ in length, so copying and mixing are bounded by each channel's own size. The
 * in-place insertion is the copying version assigned back.
 */
#include "dsp/offline/buffer_remix.h"

#include <algorithm>

namespace sound_app::dsp {

std::expected<AudioBuffer, base::AudioError> remix(const AudioBuffer& buffer,
                                                   std::size_t channel_count) {
  if (channel_count == 2) return buffer.to_stereo();
  if (channel_count != 1) {
    return std::unexpected(base::AudioError::invalid_request("mono or stereo only"));
  }
  std::vector<float> mono(buffer.frames(), 0.0f);
  const auto count = static_cast<float>(buffer.channels.size());
  for (const auto& channel : buffer.channels) {
    const std::size_t shared = std::min(mono.size(), channel.size());
    // A shorter channel adds nothing past its end, yet the divisor stays the full channel count.
    // Samples 0.8 and 0.4 mix to 0.6.
    for (std::size_t i = 0; i < shared; ++i) mono[i] += channel[i] / count;
  }
  ChannelList channels;
  channels.push_back(std::move(mono));
  return AudioBuffer{std::move(channels), buffer.sample_rate};
}

void insert_silence(AudioBuffer& buffer, std::uint64_t position, std::size_t count) {
  // A grown channel moves to new room anyway, so building it there costs no more.
  buffer = with_silence(buffer, position, count);
}

AudioBuffer with_silence(const AudioBuffer& buffer, std::uint64_t position, std::size_t count) {
  const std::uint64_t at = std::min<std::uint64_t>(position, buffer.frames());
  AudioBuffer out{{}, buffer.sample_rate};
  out.channels.reserve(buffer.channels.size());
  for (const std::vector<float>& channel : buffer.channels) {
    // A channel that ends before the position gets its silence at its own end.
    const auto gap = channel.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(at, channel.size()));
    std::vector<float>& grown = out.channels.emplace_back();
    // Reserving the final length lets the three insertions fill one allocation without moving
    // samples.
    grown.reserve(channel.size() + count);
    grown.insert(grown.end(), channel.begin(), gap);
    grown.insert(grown.end(), count, 0.0f);
    grown.insert(grown.end(), gap, channel.end());
  }
  return out;
}

}  // namespace sound_app::dsp
