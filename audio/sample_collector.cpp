#include "audio/sample_collector.h"

#include <algorithm>
#include <limits>

#include "audio/sample_memory.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

// Frames reserved beyond a declared length: one largest FLAC block.
constexpr std::uint64_t kSpareReservedFrames = 65'536;

}  // namespace

std::uint64_t saturating_samples(std::uint64_t channels, std::uint64_t frames) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(channels, frames, &product)) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return product;
}

std::expected<void, AudioError> check_sample_budget(const session::AudioLimits& limits,
                                                    std::uint64_t channels,
                                                    std::uint64_t frames) {
  if (saturating_samples(channels, frames) > limits.max_samples) {
    return std::unexpected(AudioError::over_limit("too much audio to hold in memory"));
  }
  return {};
}

std::expected<void, AudioError> SampleCollector::count_damaged() {
  ++damaged_in_a_row_;
  ++damaged_in_all_;
  if (damaged_in_a_row_ > limits_.max_bad_packets_in_row ||
      damaged_in_all_ > limits_.max_bad_packets) {
    return std::unexpected(AudioError::damaged("too many damaged packets"));
  }
  return {};
}

std::expected<void, AudioError> SampleCollector::check_packet_format(std::uint32_t sample_rate,
                                                                     std::size_t channels,
                                                                     std::size_t frames) {
  if (!sample_rate_) {
    if (auto format = session::check_audio_format(limits_, sample_rate, channels); !format) {
      return format;
    }
    sample_rate_ = sample_rate;
    channels_.resize(channels);
    if (expected_frames_) {
      // Decoders may give a little more than declared (a last frame's padding),
      // and growing a full vector would copy it whole: leave some room.
      const std::uint64_t room = *expected_frames_ / 128 + kSpareReservedFrames;
      const std::uint64_t reserved =
          std::min({*expected_frames_ + room, most_frames_, limits_.max_samples / channels});
      for (std::vector<float>& channel : channels_) {
        reserve_samples(channel, static_cast<std::size_t>(reserved));
      }
    }
  } else if (channels != channels_.size() || sample_rate != *sample_rate_) {
    return std::unexpected(
        AudioError::damaged("channel count or sample rate changes inside the file"));
  }
  const std::uint64_t added = saturating_samples(channels, frames);
  total_samples_ = added > std::numeric_limits<std::uint64_t>::max() - total_samples_
                       ? std::numeric_limits<std::uint64_t>::max()
                       : total_samples_ + added;
  if (total_samples_ > limits_.max_samples) {
    return std::unexpected(AudioError::over_limit("too much audio to hold in memory"));
  }
  return {};
}

std::expected<dsp::AudioBuffer, AudioError> SampleCollector::finish() && {
  if (!sample_rate_) {
    return std::unexpected(AudioError::damaged("no audio could be decoded"));
  }
  return dsp::AudioBuffer::create(std::move(channels_), *sample_rate_);
}

}  // namespace sound_app::audio
