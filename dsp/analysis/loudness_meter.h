#pragma once

#include <ebur128.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// What a loudness meter is asked to provide.
enum class MeterReadings {
  Integrated,  // integrated loudness, histogram gating
  Loudness,    // momentary, short-term, integrated and range, histogram gating
  Peaks,       // sample and true peak per channel
};

// An EBU R128 / ITU-R BS.1770 loudness meter (libebur128) for one channel count and rate.
// The meter takes interleaved frames, so each block of planar channels is interleaved into
// one scratch list that is reused from block to block.
class LoudnessMeter {
 public:
  // Fails "the loudness meter refused {} channels at {} Hz".
  [[nodiscard]] static std::expected<LoudnessMeter, base::AudioError> create(
      std::size_t channels, std::uint32_t sample_rate, MeterReadings readings);

  // Feeds frames [start, end) of every channel (the meter's channel count of them).
  // Fails "the loudness meter refused a block of {} frames".
  [[nodiscard]] std::expected<void, base::AudioError> add_frames(
      std::span<const std::vector<float>> channels, std::size_t start, std::size_t end);

  // Readings; each is nothing when the meter has none or it is not finite. The momentary and
  // short-term loudness are of the last 400 ms and 3 s fed (MeterReadings::Loudness).
  std::optional<double> momentary() const;
  std::optional<double> short_term() const;
  std::optional<double> integrated() const;
  std::optional<double> loudness_range() const;
  // Linear peaks of one channel; the true peak is at least the sample peak. NaN when the
  // meter cannot say.
  double sample_peak(std::size_t channel) const;
  double true_peak(std::size_t channel) const;

  std::size_t channel_count() const { return channels_; }

 private:
  struct Release {
    void operator()(ebur128_state* state) const;
  };

  LoudnessMeter(ebur128_state* state, std::size_t channels)
      : state_(state), channels_(channels) {}

  std::unique_ptr<ebur128_state, Release> state_;
  std::size_t channels_;
  std::vector<float> interleaved_;
};

// The peak of one channel: the larger of its true peak and its sample peak, linear.
[[nodiscard]] std::expected<double, base::AudioError> channel_peak(
    const std::vector<float>& samples, std::uint32_t sample_rate);

// The peak of each channel: the larger of its true peak and its sample peak, linear. Each
// channel has a meter of its own and the channels run in parallel (the meter's peaks are
// per channel, so this reads the same as one meter for all of them). Fails "no channels"
// or with the meter's refusal.
[[nodiscard]] std::expected<std::vector<double>, base::AudioError> channel_peaks(
    const AudioBuffer& buffer);

}  // namespace sound_app::dsp
