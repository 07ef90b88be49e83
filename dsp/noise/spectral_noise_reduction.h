#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "dsp/stft.h"

namespace sound_app::dsp {

// Where the noise floor of a channel's frame comes from. Called from several pool threads
// at once.
class NoiseFloorSource {
 public:
  virtual ~NoiseFloorSource() = default;
  // Writes the noise magnitude of each bin of frame `frame` of channel `channel` into
  // `out`, given the frame's own magnitudes.
  virtual void floor(std::size_t channel, std::size_t frame, std::span<const float> magnitudes,
                     std::span<float> out) const = 0;
};

// A learned noise print, the same for every channel and frame.
class ProfileFloor final : public NoiseFloorSource {
 public:
  explicit ProfileFloor(std::vector<float> magnitudes) : magnitudes_(std::move(magnitudes)) {}
  void floor(std::size_t channel, std::size_t frame, std::span<const float> magnitudes,
             std::span<float> out) const override;

 private:
  std::vector<float> magnitudes_;
};

// A floor tracked from the audio itself: per channel, the floor of every frame one after
// the other. Asked past its lists it writes zeros (no noise: nothing is reduced).
class TrackedFloor final : public NoiseFloorSource {
 public:
  TrackedFloor(std::vector<std::vector<float>> per_channel, std::size_t bins)
      : per_channel_(std::move(per_channel)), bins_(bins) {}
  void floor(std::size_t channel, std::size_t frame, std::span<const float> magnitudes,
             std::span<float> out) const override;

 private:
  std::vector<std::vector<float>> per_channel_;
  std::size_t bins_;
};

// The same floor as a TrackedFloor filled by track_noise_floor, computed as the subtraction
// goes: each channel keeps only its running state and takes each frame's own magnitudes,
// instead of a list of every frame's floor (hundreds of megabytes for a long file). Each
// channel must be asked by one thread, frame after frame from frame 0; a frame asked out
// of turn gets zeros (no noise).
class RunningFloor final : public NoiseFloorSource {
 public:
  RunningFloor(std::size_t channels, std::size_t bins, float rise_factor);
  void floor(std::size_t channel, std::size_t frame, std::span<const float> magnitudes,
             std::span<float> out) const override;

 private:
  struct ChannelState {
    std::vector<float> smoothed;
    std::vector<float> minimum;
    std::size_t next_frame = 0;
  };
  float rise_factor_;
  mutable std::vector<ChannelState> channels_;  // each written only by its channel's task
};

// Spectral subtraction of `sensitivity` times the floor, no bin lowered by more than
// `reduction_db`, gains smoothed over time by `smoothing` (0 to 0.98) and across
// neighbouring bins; bins below `from_hz` are left alone. Channels run in parallel, each
// replaced by its cleaned version of the same length.
[[nodiscard]] std::expected<void, base::AudioError> reduce_noise(
    AudioBuffer& buffer, float reduction_db, float sensitivity, float smoothing,
    const NoiseFloorSource& noise_floor, float from_hz);

// The same with a floor each channel tracks for itself: a smoothed running minimum per bin
// that may rise by 3 dB per second (a RunningFloor).
[[nodiscard]] std::expected<void, base::AudioError> reduce_noise_adaptive(
    AudioBuffer& buffer, float reduction_db, float sensitivity, float smoothing, float from_hz);

// The tracked floor of one channel: frame after frame, one value per bin.
std::vector<float> track_noise_floor(std::span<const float> samples, float rise_factor,
                                     const Stft& stft);

}  // namespace sound_app::dsp
