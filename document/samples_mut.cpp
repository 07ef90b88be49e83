#include "document/samples_mut.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace sound_app::document {

dsp::AudioBuffer& samples_mut(SoundFile& file) {
  if (file.audio.use_count() != 1) {
    file.audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
  } else {
    // Order this thread's writes after the last reads of holders that have
    // since let go; they released the buffer with their count decrement.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  // Every buffer a file refers to is made as a changeable object
  // (make_shared<dsp::AudioBuffer>, never make_shared<const ...>), so once no
  // other holder is left the sole holder may change it.
  return const_cast<dsp::AudioBuffer&>(*file.audio);
}

}  // namespace sound_app::document

namespace sound_app::document {

std::expected<void, base::AudioError> replace_samples(SoundFile& file, std::uint64_t start,
                                                      std::uint64_t end,
                                                      const dsp::ChannelList& other) {
  const dsp::AudioBuffer& source = *file.audio;
  if (other.size() != source.channels.size()) {
    return std::unexpected(base::AudioError::invalid_request("channel counts differ"));
  }
  if (file.audio.use_count() == 1) return samples_mut(file).replace_range(start, end, other);
  dsp::AudioBuffer result;
  result.sample_rate = source.sample_rate;
  result.channels.reserve(source.channels.size());
  for (std::size_t c = 0; c < source.channels.size(); ++c) {
    const std::vector<float>& channel = source.channels[c];
    const std::size_t b = static_cast<std::size_t>(std::min<std::uint64_t>(end, channel.size()));
    const std::size_t a = static_cast<std::size_t>(std::min<std::uint64_t>(start, b));
    std::vector<float>& out = result.channels.emplace_back();
    out.reserve(channel.size() - (b - a) + other[c].size());
    out.insert(out.end(), channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(a));
    out.insert(out.end(), other[c].begin(), other[c].end());
    out.insert(out.end(), channel.begin() + static_cast<std::ptrdiff_t>(b), channel.end());
  }
  file.audio = std::make_shared<dsp::AudioBuffer>(std::move(result));
  return {};
}

}  // namespace sound_app::document
