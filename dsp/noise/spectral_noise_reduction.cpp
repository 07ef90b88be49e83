/*
 * Lowers noise by scaling each frequency bin of overlapping frames and adding the frames back
 * together. For each frame, a channel's task computes magnitudes, asks the noise source for a
 * floor, turns the two into gains, and overlap-adds the result into its own accumulators. The
 * floor can be a fixed print, a precomputed list, or a running minimum updated during the same
 * pass. The running kind depends on the frame order of the loop in reduce_channel, and the
 * precomputed list on both passes using the same frame layout.
 */
#include "dsp/noise/spectral_noise_reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/analysis/decibels.h"
#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/spectral_frames.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kSize = 2048;
constexpr std::size_t kHop = 512;
constexpr std::size_t kBins = kSize / 2 + 1;
constexpr std::int64_t kHalf = kSize / 2;

// Rounds the hop count up and adds one, so that the last frame is centred at or after the end.
// 1000 samples give 3 frames, centred at 0, 512 and 1024; no samples still give 1.
std::size_t frame_count(std::size_t samples) { return (samples + kHop - 1) / kHop + 1; }

// Magnitudes of frame `frame` of `samples` into `magnitudes`; the bins stay in `scratch`.
void analyse_frame(const Stft& stft, std::span<const float> samples, std::size_t frame,
                   FrameScratch& scratch, std::span<float> magnitudes) {
  // Starting half a frame early centres frame j on sample j * kHop; frame 0 begins at -1024.
  load_windowed_frame(samples, static_cast<std::int64_t>(frame * kHop) - kHalf, stft.window(),
                      scratch.frame);
  (void)stft.forward(scratch.frame, scratch.bins);  // the lengths are right by construction
  for (std::size_t i = 0; i < kBins; ++i) magnitudes[i] = std::abs(scratch.bins[i]);
}

// The lower bound of 1 keeps the divisions by the rate valid for a buffer whose rate is 0.
std::uint32_t rate_of(const AudioBuffer& buffer) { return std::max(buffer.sample_rate, 1u); }

// The first bin to reduce: the bin of `from_hz`, truncated; NaN and negatives give 0.
std::size_t first_bin(float from_hz, std::uint32_t rate) {
  // 100 Hz at 48000 Hz gives 4.27, so reduction starts at bin 4. A frequency beyond the spectrum
  // becomes kBins + 1, which no bin index reaches, and the comparison comes before the cast so
  // that an oversized float is never converted.
  const float bin = std::fmax(from_hz, 0.0f) / static_cast<float>(rate) * kSize;
  return bin < static_cast<float>(kBins + 1) ? static_cast<std::size_t>(bin) : kBins + 1;
}

// One frame's step of the tracked floor: smooth the magnitudes over time and let the
// running minimum rise by at most `rise_factor`.
void advance_floor(std::span<const float> magnitudes, float rise_factor,
                   std::span<float> smoothed, std::span<float> minimum) {
  for (std::size_t i = 0; i < magnitudes.size(); ++i) {
    smoothed[i] = 0.7f * smoothed[i] + 0.3f * magnitudes[i];
    // The tiny lower bound keeps the minimum above zero: once at zero, multiplying by the rise
    // factor could never lift it again. The huge starting value loses to the first frame's
    // smoothed magnitude.
    minimum[i] = std::fmin(minimum[i] * rise_factor, std::fmax(smoothed[i], 0.000000001f));
  }
}

float rise_factor_of(const AudioBuffer& buffer) {
  const float hops_per_second = static_cast<float>(rate_of(buffer)) / static_cast<float>(kHop);
  // 3 dB in amplitude is a factor of 10^0.15, spread here over one second of hops. At 48000 Hz
  // there are 93.75 hops per second, so each frame may rise by a factor of about 1.0037.
  return std::pow(10.0f, 0.15f / hops_per_second);
}

std::vector<float> reduce_channel(const Stft& stft, std::span<const float> samples,
                                  std::size_t channel, const NoiseFloorSource& noise_floor,
                                  float floor_gain, float sensitivity, float smoothing,
                                  std::size_t from_bin) {
  const std::size_t n = samples.size();
  const std::size_t frames = frame_count(n);
  FrameScratch scratch(kSize);
  // Previous gains start at 1, so time smoothing moves down from the unreduced level in the first
  // frames.
  std::vector<float> magnitudes(kBins), noise(kBins), gains(kBins), previous(kBins, 1.0f);
  // The last frame starts at most n + 511 samples in and covers 2048, so the extra 2 * kSize holds
  // every write.
  std::vector<float> acc(n + 2 * kSize, 0.0f), weight_sum(n + 2 * kSize, 0.0f);
  const auto window = stft.window();
  const float scale = 1.0f / static_cast<float>(kSize);

  for (std::size_t j = 0; j < frames; ++j) {
    analyse_frame(stft, samples, j, scratch, magnitudes);
    // Called once per frame in rising order from this channel's task alone, as RunningFloor
    // requires.
    noise_floor.floor(channel, j, magnitudes, noise);
    for (std::size_t i = 0; i < kBins; ++i) {
      float gain = 1.0f;
      if (i >= from_bin) {
        const float subtracted = sensitivity * noise[i];
        // Also takes a silent bin with a zero floor, which would otherwise divide 0 by 0.
        if (subtracted >= magnitudes[i]) {
          gain = floor_gain;
        } else {
          const float ratio = subtracted / magnitudes[i];
          // Subtracts power rather than magnitude: a magnitude of 1.0 with 0.6 to subtract keeps
          // sqrt(1 - 0.36) = 0.8.
          gain = std::fmax(std::sqrt(1.0f - ratio * ratio), floor_gain);
        }
      }
      // With smoothing 0.9, a gain falling from 1 towards 0.1 reaches 0.91 after one frame.
      gains[i] = smoothing * previous[i] + (1.0f - smoothing) * gain;
    }
    for (std::size_t i = 0; i < kBins; ++i) {
      // The gains are blended 1:2:1 with their neighbours, and an edge bin stands in for the
      // neighbour it lacks. This needs the finished gains of the whole frame, hence the separate
      // loop.
      const float below = gains[i == 0 ? 0 : i - 1];
      const float above = gains[std::min(i + 1, kBins - 1)];
      scratch.bins[i] *= 0.25f * (2.0f * gains[i] + below + above);
    }
    // Carries over the gains before the blend across bins, so that blurring doesn't build up from
    // frame to frame. The swapped-in vector is fully rewritten by the next frame.
    previous.swap(gains);
    // The first and last bins of a real signal's spectrum have no imaginary part.
    scratch.bins[0].imag(0.0f);
    scratch.bins[kBins - 1].imag(0.0f);
    (void)stft.inverse(scratch.bins, scratch.output);  // the lengths are right by construction
    float* acc_at = acc.data() + j * kHop;
    float* weight_at = weight_sum.data() + j * kHop;
    for (std::size_t i = 0; i < kSize; ++i) {
      // The window is applied again on output, so the sum carries the squared window; dividing by
      // the summed squares below restores the level.
      acc_at[i] += scratch.output[i] * scale * window[i];
      weight_at[i] += window[i] * window[i];
    }
  }

  std::vector<float> cleaned(n);
  for (std::size_t t = 0; t < n; ++t) {
    // Accumulator index 0 stands for sample -kHalf. Where almost no window weight falls, the input
    // sample is kept rather than divided by nearly zero.
    const float v = weight_sum[t + kHalf];
    cleaned[t] = v > 0.000001f ? acc[t + kHalf] / v : samples[t];
  }
  return cleaned;
}

}  // namespace

void ProfileFloor::floor(std::size_t, std::size_t, std::span<const float>,
                         std::span<float> out) const {
  // When the print is shorter than `out`, the remaining bins keep what the caller put there;
  // reduce_channel starts them at zero.
  std::copy_n(magnitudes_.begin(), std::min(out.size(), magnitudes_.size()), out.begin());
}

void TrackedFloor::floor(std::size_t channel, std::size_t frame, std::span<const float>,
                         std::span<float> out) const {
  // Tests that the whole row of the frame exists, since rows lie end to end with bins_ values
  // each.
  if (channel < per_channel_.size() && (frame + 1) * bins_ <= per_channel_[channel].size()) {
    std::copy_n(per_channel_[channel].begin() + static_cast<std::ptrdiff_t>(frame * bins_),
                std::min(out.size(), bins_), out.begin());
  } else {
    std::fill(out.begin(), out.end(), 0.0f);
  }
}

std::expected<void, base::AudioError> reduce_noise(AudioBuffer& buffer, float reduction_db,
                                                   float sensitivity, float smoothing,
                                                   const NoiseFloorSource& noise_floor,
                                                   float from_hz) {
  // Created before any channel is touched, so a failure leaves the buffer unchanged.
  auto stft = Stft::create(kSize, kHop);
  if (!stft) return std::unexpected(stft.error());
  // The sign of the reduction doesn't matter: 12 and -12 both give a lowest gain of about 0.25.
  const float floor_gain = gain_of_db(-std::fabs(reduction_db));
  const float time_smoothing = std::fmin(std::fmax(smoothing, 0.0f), 0.98f);
  const std::size_t from_bin = first_bin(from_hz, rate_of(buffer));
  // The tasks share the transform and the floor source; each has its own scratch and replaces only
  // its own channel.
  for_each_task(buffer.channels.size(), [&](std::size_t c) {
    buffer.channels[c] = reduce_channel(*stft, buffer.channels[c], c, noise_floor, floor_gain,
                                        sensitivity, time_smoothing, from_bin);
  });
  return {};
}

std::vector<float> track_noise_floor(std::span<const float> samples, float rise_factor,
                                     const Stft& stft) {
  // Uses the same frame count and analysis as reduce_channel, so row j belongs to that loop's
  // frame j.
  const std::size_t frames = frame_count(samples.size());
  FrameScratch scratch(kSize);
  std::vector<float> magnitudes(kBins), smoothed(kBins, 0.0f);
  std::vector<float> minimum(kBins, std::numeric_limits<float>::max());
  std::vector<float> floors;
  floors.reserve(frames * kBins);
  for (std::size_t j = 0; j < frames; ++j) {
    analyse_frame(stft, samples, j, scratch, magnitudes);
    advance_floor(magnitudes, rise_factor, smoothed, minimum);
    floors.insert(floors.end(), minimum.begin(), minimum.end());
  }
  return floors;
}

RunningFloor::RunningFloor(std::size_t channels, std::size_t bins, float rise_factor)
    : rise_factor_(rise_factor),
      channels_(channels, ChannelState{std::vector<float>(bins, 0.0f),
                                       std::vector<float>(bins, std::numeric_limits<float>::max()),
                                       0}) {}

void RunningFloor::floor(std::size_t channel, std::size_t frame, std::span<const float> magnitudes,
                         std::span<float> out) const {
  // A refused call leaves the state alone, so the channel still waits for the same frame number.
  if (channel >= channels_.size() || frame != channels_[channel].next_frame ||
      magnitudes.size() != channels_[channel].minimum.size()) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  ChannelState& state = channels_[channel];
  advance_floor(magnitudes, rise_factor_, state.smoothed, state.minimum);
  ++state.next_frame;
  std::copy_n(state.minimum.begin(), std::min(out.size(), state.minimum.size()), out.begin());
}

std::expected<void, base::AudioError> reduce_noise_adaptive(AudioBuffer& buffer,
                                                            float reduction_db,
                                                            float sensitivity, float smoothing,
                                                            float from_hz) {
  // Built anew for each call, because a used one has moved past frame 0 and would answer a second
  // pass with zeros.
  const RunningFloor running(buffer.channels.size(), kBins, rise_factor_of(buffer));
  return reduce_noise(buffer, reduction_db, sensitivity, smoothing, running, from_hz);
}

}  // namespace sound_app::dsp
