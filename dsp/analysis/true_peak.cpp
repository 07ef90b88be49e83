#include "dsp/analysis/true_peak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/analysis/parallel_tasks.h"

namespace sound_app::dsp {
namespace {

constexpr unsigned kTaps = 49;
constexpr double kAlmostZero = 0.000001;
constexpr std::size_t kRun = 256;
// Frames measured by one task, a whole number of runs.
constexpr std::size_t kStretch = kRun * 2048;

// One phase of the interpolator: the taps that fall on it, as delays in
// frames and their coefficients, in the order of the taps.
struct Phase {
  std::vector<std::size_t> delays;
  std::vector<double> coefficients;
};

// The Hann-windowed sinc split into its phases, leaving out the taps whose
// coefficient is (nearly) zero.
std::vector<Phase> interpolator_phases(unsigned factor) {
  std::vector<Phase> phases(factor);
  for (unsigned j = 0; j < kTaps; ++j) {
    const double m = static_cast<double>(j) - static_cast<double>(kTaps - 1) / 2.0;
    double c = 1.0;
    if (std::fabs(m) > kAlmostZero) {
      c = std::sin(m * std::numbers::pi / factor) / (m * std::numbers::pi / factor);
    }
    c *= 0.5 * (1 - std::cos(2 * std::numbers::pi * j / (kTaps - 1)));
    if (std::fabs(c) > kAlmostZero) {
      phases[j % factor].delays.push_back(j / factor);
      phases[j % factor].coefficients.push_back(c);
    }
  }
  return phases;
}

unsigned oversampling_of(std::uint32_t sample_rate) {
  if (sample_rate < 96000) return 4;
  if (sample_rate < 192000) return 2;
  return 1;
}

// The largest magnitude of one phase's output over frames [start, end): each
// output the sum, in tap order and in double precision, of the delayed
// samples times the coefficients (a sample before the first counts as 0),
// rounded to single precision.
float phase_peak(std::span<const float> x, const Phase& phase, std::size_t start, std::size_t end) {
  std::array<double, kRun> sums;
  float peak = 0.0f;
  for (std::size_t run = start; run < end; run += kRun) {
    const std::size_t length = std::min(kRun, end - run);
    std::fill_n(sums.begin(), length, 0.0);
    for (std::size_t t = 0; t < phase.delays.size(); ++t) {
      const std::size_t delay = phase.delays[t];
      const double c = phase.coefficients[t];
      // Frames before this tap's delay has passed the first sample add nothing.
      const std::size_t first = run >= delay ? 0 : std::min(length, delay - run);
      const float* in = x.data() + run + first - delay;
      for (std::size_t i = first; i < length; ++i) {
        sums[i] += static_cast<double>(in[i - first]) * c;
      }
    }
    for (std::size_t i = 0; i < length; ++i) {
      peak = std::max(peak, std::fabs(static_cast<float>(sums[i])));
    }
  }
  return peak;
}

}  // namespace

double true_peak_of(std::span<const float> samples, std::uint32_t sample_rate) {
  // Each output depends only on the input, so stretches of the channel are measured apart,
  // on all cores; the largest of their peaks is the same on any number of threads.
  const unsigned factor = oversampling_of(sample_rate);
  const std::vector<Phase> phases = factor > 1 ? interpolator_phases(factor) : std::vector<Phase>{};
  const std::size_t stretches = piece_count(samples.size(), kStretch);
  const std::size_t tasks_per_stretch = phases.size() + 1;
  std::vector<float> peaks(stretches * tasks_per_stretch, 0.0f);
  for_each_task(peaks.size(), [&](std::size_t task) {
    const std::size_t start = task / tasks_per_stretch * kStretch;
    const std::size_t end = std::min(samples.size(), start + kStretch);
    const std::size_t phase = task % tasks_per_stretch;
    if (phase == phases.size()) {
      for (std::size_t i = start; i < end; ++i) peaks[task] = std::max(peaks[task], std::fabs(samples[i]));
    } else {
      peaks[task] = phase_peak(samples, phases[phase], start, end);
    }
  });
  return peaks.empty() ? 0.0 : *std::ranges::max_element(peaks);
}

}  // namespace sound_app::dsp
