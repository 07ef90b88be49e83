/*
 * Averages the magnitudes of half-overlapping Hann-windowed frames over the channels and turns
 * each bin's mean into decibels. One FFTW plan is made per call and shared by the tasks, each of
 * which fills its own accumulator from up to 32 frames of one channel. The accumulators are merged
 * once the tasks are done. FFTW's planner is not thread-safe, so making and destroying plans takes
 * a common mutex, while running one does not.
 */
#include "dsp/analysis/spectrum.h"

#include <fftw3.h>
#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "dsp/analysis/decibels.h"
#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/spectral_frames.h"
#include "dsp/fftw_planner.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kFramesPerTask = 32;

// One forward real transform of any power-of-two size (the Stft set-up stops at 32768).
class ForwardPlan {
 public:
  static std::expected<std::shared_ptr<const ForwardPlan>, base::AudioError> create(
      std::size_t size) {
    AlignedSamples samples(size);
    AlignedBins bins(size / 2 + 1);
    fftwf_plan plan = nullptr;
    {
      const std::lock_guard lock(fftw_planner_mutex());
      // The plan outlives these two buffers: run() hands FFTW new arrays, which is allowed as long
      // as their size and alignment match those planned with.
      plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size), samples.data(),
                                   reinterpret_cast<fftwf_complex*>(bins.data()), FFTW_ESTIMATE);
    }
    if (plan == nullptr) {
      return std::unexpected(base::AudioError::invalid_request(
          fmt::format("the FFT of size {} could not be planned", size)));
    }
    return std::shared_ptr<const ForwardPlan>(new ForwardPlan(plan));
  }
  ~ForwardPlan() {
    const std::lock_guard lock(fftw_planner_mutex());
    fftwf_destroy_plan(plan_);
  }
  ForwardPlan(const ForwardPlan&) = delete;
  ForwardPlan& operator=(const ForwardPlan&) = delete;

  // Both buffers come from FftwAllocator, as aligned as the plan's.
  void run(AlignedSamples& input, AlignedBins& output) const {
    fftwf_execute_dft_r2c(plan_, input.data(), reinterpret_cast<fftwf_complex*>(output.data()));
  }

 private:
  explicit ForwardPlan(fftwf_plan plan) : plan_(plan) {}
  fftwf_plan plan_;
};

std::vector<float> hann_window(std::size_t size) {
  std::vector<float> window(size);
  const float two_pi = 2.0f * std::numbers::pi_v<float>;
  for (std::size_t i = 0; i < size; ++i) {
    // Dividing by size rather than size - 1 gives the periodic window, whose values sum to size /
    // 2; the gain in spectrum_db relies on that sum.
    window[i] = 0.5f - 0.5f * std::cos(two_pi * static_cast<float>(i) / static_cast<float>(size));
  }
  return window;
}

struct Accumulator {
  std::vector<double> sums;
  std::uint64_t frames = 0;
};

}  // namespace

std::expected<std::vector<float>, base::AudioError> spectrum_db(const ChannelList& channels,
                                                                std::size_t fft_size) {
  if (fft_size < 64 || fft_size > 65536 || !std::has_single_bit(fft_size)) {
    return std::unexpected(
        base::AudioError::invalid_request("FFT size must be a power of two from 64 to 65536"));
  }
  auto plan = ForwardPlan::create(fft_size);
  if (!plan) return std::unexpected(plan.error());
  const std::vector<float> window = hann_window(fft_size);
  const std::size_t bins = fft_size / 2 + 1;
  const std::size_t hop = fft_size / 2;

  const std::size_t length = channels.empty() ? 0 : channels.front().size();
  // Only whole frames count once the input is long enough: 2500 samples at size 1024 give (2500 -
  // 1024) / 512 + 1 = 3 starts, and the last 452 samples go unread. Shorter input still gets one
  // frame.
  const std::size_t starts = length >= fft_size ? (length - fft_size) / hop + 1 : 1;
  const std::size_t tasks_per_channel = piece_count(starts, kFramesPerTask);

  // Each task sums a fixed share of one channel's frames; the shares are added in order,
  // so the result does not depend on how many threads ran them.
  std::vector<Accumulator> partial(channels.size() * tasks_per_channel);
  for_each_task(partial.size(), [&](std::size_t task) {
    // With 3 tasks per channel, task 7 is share 1 of channel 2 and begins at frame 32.
    const auto& samples = channels[task / tasks_per_channel];
    const std::size_t first = (task % tasks_per_channel) * kFramesPerTask;
    const std::size_t last = std::min(first + kFramesPerTask, starts);
    FrameScratch scratch(fft_size);
    Accumulator& accumulator = partial[task];
    accumulator.sums.assign(bins, 0.0);
    for (std::size_t frame = first; frame < last; ++frame) {
      load_windowed_frame(samples, static_cast<std::int64_t>(frame * hop), window, scratch.frame);
      (*plan)->run(scratch.frame, scratch.bins);
      for (std::size_t k = 0; k < bins; ++k) {
        accumulator.sums[k] += std::hypot(scratch.bins[k].real(), scratch.bins[k].imag());
      }
      ++accumulator.frames;
    }
  });

  Accumulator total{std::vector<double>(bins, 0.0), 0};
  for (const Accumulator& share : partial) {
    for (std::size_t k = 0; k < bins; ++k) total.sums[k] += share.sums[k];
    total.frames += share.frames;
  }
  // Without channels no frame was summed; dividing by 1 then keeps the means from becoming 0 / 0.
  const double frames = static_cast<double>(std::max<std::uint64_t>(total.frames, 1));
  const double window_gain = static_cast<double>(fft_size) * 0.5;
  std::vector<float> levels(bins);
  for (std::size_t k = 0; k < bins; ++k) {
    // A sine of amplitude 1 centred on a bin has magnitude size / 4 there: at 1024, 256 * 2 / 512
    // = 1, which is 0 dB.
    levels[k] = level_db(static_cast<float>(total.sums[k] / frames * 2.0 / window_gain));
  }
  return levels;
}

}  // namespace sound_app::dsp
