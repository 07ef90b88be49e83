#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "session/limits.h"

namespace sound_app::audio {

// Gathers the decoded samples of one stream, packet by packet, under the
// limits of an AudioLimits: the damaged-packet counters, the rule that the
// channel count and rate never change, and the sample budget.
class SampleCollector {
 public:
  explicit SampleCollector(const session::AudioLimits& limits) : limits_(limits) {}

  // The length the track declares, reserved per channel at the first packet,
  // with a little room, but never more than `most_frames`: what the file's
  // size can hold, so that a false declaration cannot claim much memory.
  void expect_frames(std::uint64_t frames, std::uint64_t most_frames) {
    expected_frames_ = frames;
    most_frames_ = most_frames;
  }

  // A packet that did not decode. Fails "too many damaged packets" past the
  // limit in a row or in all.
  [[nodiscard]] std::expected<void, base::AudioError> count_damaged();
  // A packet that decoded ends a run of damaged ones.
  void count_decoded() { damaged_in_a_row_ = 0; }

  // Adds `frames` frames of `channels` channels at `sample_rate`: checks them
  // against the first packet's format and the budget, then lets
  // fill(channel, destination) write each channel's new samples. A packet
  // without channels or frames adds nothing.
  template <typename Fill>
  [[nodiscard]] std::expected<void, base::AudioError> append(std::uint32_t sample_rate, std::size_t channels,
                                                             std::size_t frames, Fill&& fill) {
    return append_all(sample_rate, channels, frames, [&](std::span<const std::span<float>> destinations) {
      for (std::size_t c = 0; c < destinations.size(); ++c) {
        fill(c, destinations[c]);
      }
    });
  }

  // As append, with fill_all(destinations) writing every channel's new
  // samples at once (so that it may share the work out).
  template <typename FillAll>
  [[nodiscard]] std::expected<void, base::AudioError> append_all(std::uint32_t sample_rate, std::size_t channels,
                                                                 std::size_t frames, FillAll&& fill_all) {
    if (channels == 0 || frames == 0) {
      return {};
    }
    if (auto checked = check_packet_format(sample_rate, channels, frames); !checked) {
      return checked;
    }
    make_room(frames);
    fill_beside_growth(frames, [&] { fill_all(std::span<const std::span<float>>(destinations_)); });
    return {};
  }

  // The collected audio. Fails "no audio could be decoded" when no packet
  // gave frames. (The fill functions replace non-finite samples by 0.0.)
  [[nodiscard]] std::expected<dsp::AudioBuffer, base::AudioError> finish() &&;

 private:
  [[nodiscard]] std::expected<void, base::AudioError> check_packet_format(std::uint32_t sample_rate,
                                                                          std::size_t channels,
                                                                          std::size_t frames);

  // Sets destinations_ to the next `frames` of every channel, growing the
  // channels where the room grown before is short.
  void make_room(std::size_t frames);
  // Runs fill, and beside it grows every channel by as many frames again where
  // that fits their reservation: the next packet's room, which would otherwise
  // be cleared on this thread alone while every other waited.
  void fill_beside_growth(std::size_t frames, const std::function<void()>& fill);

  session::AudioLimits limits_;
  std::optional<std::uint64_t> expected_frames_;
  std::uint64_t most_frames_ = 0;
  std::uint64_t damaged_in_a_row_ = 0;
  std::uint64_t damaged_in_all_ = 0;
  std::optional<std::uint32_t> sample_rate_;
  std::uint64_t total_samples_ = 0;
  dsp::ChannelList channels_;  // each holds filled_ frames, and past them the room grown ahead
  std::size_t filled_ = 0;
  std::vector<std::span<float>> destinations_;
};

// channels × frames, saturating.
std::uint64_t saturating_samples(std::uint64_t channels, std::uint64_t frames);

// Fails "too much audio to hold in memory" when channels × frames exceeds the
// sample limit.
[[nodiscard]] std::expected<void, base::AudioError> check_sample_budget(const session::AudioLimits& limits,
                                                                        std::uint64_t channels,
                                                                        std::uint64_t frames);

}  // namespace sound_app::audio
