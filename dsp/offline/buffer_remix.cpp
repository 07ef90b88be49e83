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
    for (std::size_t i = 0; i < shared; ++i) mono[i] += channel[i] / count;
  }
  ChannelList channels;
  channels.push_back(std::move(mono));
  return AudioBuffer{std::move(channels), buffer.sample_rate};
}

void insert_silence(AudioBuffer& buffer, std::uint64_t position, std::size_t count) {
  const AudioBuffer silence =
      AudioBuffer::silent(buffer.sample_rate, buffer.channels.size(), count);
  const std::uint64_t at = std::min<std::uint64_t>(position, buffer.frames());
  // The channel counts match, so the splice cannot fail.
  (void)buffer.replace_range(at, at, silence.channels);
}

}  // namespace sound_app::dsp
