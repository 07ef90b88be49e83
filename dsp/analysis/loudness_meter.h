#pragma once

#include <ebur128.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// What a loudness meter is asked to provide.
enum class MeterReadings {
  Integrated,  // integrated loudness, histogram gating
  Peaks,       // sample and true peak per channel
  Everything,  // every reading the meter has, histogram gating
};

// An EBU R128 / ITU-R BS.1770 loudness meter (libebur128) for one channel count and rate.
// The meter takes interleaved frames, so each block of planar channels is interleaved into
// one scratch list that is reused from block to block.
class LoudnessMeter {
 public:
  // Fails "the loudness meter refused {} channels at {} Hz".
  static std::expected<LoudnessMeter, base::AudioError> create(std::size_t channels,
                                                               std::uint32_t sample_rate,
                                                               MeterReadings readings);

  // Feeds frames [start, end) of every channel (the meter's channel count of them).
  // Fails "the loudness meter refused a block of {} frames".
  std::expected<void, base::AudioError> add_frames(const ChannelList& channels,
                                                   std::size_t start, std::size_t end);

  // Readings; each is nothing when the meter has none or it is not finite.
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

}  // namespace sound_app::dsp
