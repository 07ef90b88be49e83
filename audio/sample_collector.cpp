/*
 * Checks each decoded packet against the limits and lays its samples behind the earlier ones, one
 * vector per channel. For a packet, the format and budget check comes first, then the spans to
 * write to, then the filling, which also moves the fill mark on. Between packets the vectors may
 * be longer than the audio, so filled_ and not their size tells how many frames are real, until
 * finish trims them.
 */
#include "audio/sample_collector.h"

#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <limits>

#include "audio/sample_memory.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

// Frames reserved beyond a declared length: one largest FLAC block.
constexpr std::uint64_t kSpareReservedFrames = 65'536;

// Fewer frames are not worth growing the room beside their filling.
constexpr std::size_t kGrownBesideFrames = 65'536;

}  // namespace

std::uint64_t saturating_samples(std::uint64_t channels, std::uint64_t frames) {
  std::uint64_t product = 0;
  // A wrapped product could come out small and pass the budget check.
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
  // The limits themselves are still allowed: with 3 in a row, the fourth damaged packet fails.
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
      // For 1,280,000 declared frames the room is 10,000 + 65,536, so 1,355,536 are asked for,
      // unless the file's size or each channel's share of the budget gives less. append_all has
      // already turned away zero channels, which the division relies on.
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
  // Compares before adding, since the sum itself could wrap.
  total_samples_ = added > std::numeric_limits<std::uint64_t>::max() - total_samples_
                       ? std::numeric_limits<std::uint64_t>::max()
                       : total_samples_ + added;
  if (total_samples_ > limits_.max_samples) {
    return std::unexpected(AudioError::over_limit("too much audio to hold in memory"));
  }
  return {};
}

void SampleCollector::make_room(std::size_t frames) {
  destinations_.clear();
  for (std::vector<float>& channel : channels_) {
    // Often the previous packet's growth has already made this room. Each span is taken after its
    // own channel's resize, which may move the storage.
    if (channel.size() < filled_ + frames) {
      channel.resize(filled_ + frames);
    }
    destinations_.emplace_back(channel.data() + filled_, frames);
  }
}

void SampleCollector::fill_beside_growth(std::size_t frames, const std::function<void()>& fill) {
  // The spans in destinations_ are already set, so the mark can move before they are written. With
  // 100,000 frames held and 100,000 more coming, filled_ becomes 200,000 and grown 300,000.
  filled_ += frames;
  const std::size_t grown = filled_ + frames;
  // A resize past the capacity would move the storage while fill writes into it.
  const bool fits = std::ranges::all_of(channels_, [&](const std::vector<float>& channel) {
    return channel.size() < grown && grown <= channel.capacity();
  });
  if (frames < kGrownBesideFrames || !fits) {
    fill();
    return;
  }
  // Within the reservation the channels' storage stays where it is, and the
  // growth writes only past the frames that fill writes.
  tbb::task_group growth;
  growth.run([&] {
    for (std::vector<float>& channel : channels_) {
      channel.resize(grown);
    }
  });
  fill();
  // The task uses this call's locals and resizes vectors that the next packet touches, so it must
  // end here.
  growth.wait();
}

std::expected<dsp::AudioBuffer, AudioError> SampleCollector::finish() && {
  if (!sample_rate_) {
    return std::unexpected(AudioError::damaged("no audio could be decoded"));
  }
  for (std::vector<float>& channel : channels_) {
    channel.resize(filled_);
  }
  return dsp::AudioBuffer::create(std::move(channels_), *sample_rate_);
}

}  // namespace sound_app::audio
