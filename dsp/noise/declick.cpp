/*
 * Repairs damaged samples in place by finding runs to replace and drawing a smooth curve across
 * each. The click pass compares the second difference of the signal with a local threshold; the
 * clip pass compares plain magnitude with a level. Both hand their runs to the same bridge, which
 * reads two samples on either side, so both scans keep that margin from the channel's ends.
 */
#include "dsp/noise/declick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/analysis/parallel_tasks.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kThresholdSpacing = 2048;
constexpr std::size_t kLongestClick = 192;
constexpr std::size_t kLongestClip = 2048;

void declick_channel(std::vector<float>& x, float threshold_factor) {
  const std::size_t n = x.size();
  if (n < 8) return;
  std::vector<float> curvature(n, 0.0f);
  for (std::size_t i = 2; i < n; ++i) curvature[i] = std::fabs(x[i] - 2.0f * x[i - 1] + x[i - 2]);

  float threshold = 0.0f;
  std::size_t j = 2;
  while (j < n) {
    // The scan starts at j = 2, which satisfies this test, so the threshold is set before its
    // first use.
    if (j % kThresholdSpacing == 2) {
      const std::size_t lo = j > 1024 ? j - 1024 : 0;
      const std::size_t hi = std::min(j + 1024, n);
      float sum = 0.0f;
      for (std::size_t i = lo; i < hi; ++i) sum += curvature[i];
      threshold = std::fmax(threshold_factor * sum / static_cast<float>(hi - lo), 0.02f);
    }
    // Written as a negation so that a NaN curvature counts as no click.
    if (!(curvature[j] > threshold)) {
      ++j;
      continue;
    }
    // The curvature at j also involves the two samples before it, so the run starts there, but not
    // before 2. A lone spike at sample 100 raises the curvature at 100 to 102 and gives the run 98
    // to 104.
    const std::size_t start = std::max<std::size_t>(j - 2, 2);
    while (j + 1 < n && j - start < kLongestClick && curvature[j + 1] > threshold / 2.0f) ++j;
    const std::size_t end = std::min(j + 2, n - 1);
    // A run stopped by the length cap, or one too close to the end for the bridge to read two
    // samples past it, stays as it is.
    if (end - start < kLongestClick + 1 && end + 2 < n) bridge_gap(x, start, end);
    j = end + 1;
  }
}

void declip_channel(std::vector<float>& x, float level) {
  const std::size_t n = x.size();
  if (n < 5) return;
  std::size_t g = 2;
  while (true) {
    if (std::fabs(x[g]) >= level) {
      std::size_t e = g;
      const std::size_t limit = std::min(g + kLongestClip, n - 3);
      while (e < limit && std::fabs(x[e + 1]) >= level) ++e;
      if (e > g) bridge_gap(x, g, e);
      g = e;
    }
    // Keeps the next g at n - 3 or below, so that two samples remain after it.
    if (g + 3 >= n) return;
    ++g;
  }
}

}  // namespace

void bridge_gap(std::span<float> x, std::size_t first, std::size_t last) {
  // The curve's parameter goes from 0 to 1 over this many sample steps, so slopes per sample are
  // multiplied by it. A single missing sample gives 2 steps and t = 0.5: half of each neighbour
  // plus (m0 - m1) / 8.
  const float steps = static_cast<float>(last - first + 2);
  const float p0 = x[first - 1];
  const float m0 = (x[first - 1] - x[first - 2]) * steps;
  const float p1 = x[last + 1];
  const float m1 = (x[last + 2] - x[last + 1]) * steps;
  for (std::size_t k = 1; k <= last - first + 1; ++k) {
    const float t = static_cast<float>(k) / steps;
    const float t2 = t * t;
    const float t3 = t2 * t;
    x[first - 1 + k] = (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (t3 - 2.0f * t2 + t) * m0 +
                       (3.0f * t2 - 2.0f * t3) * p1 + (t3 - t2) * m1;
  }
}

void declick_channels(AudioBuffer& buffer, float threshold_factor) {
  for_each_task(buffer.channels.size(),
                [&](std::size_t c) { declick_channel(buffer.channels[c], threshold_factor); });
}

void declip_channels(AudioBuffer& buffer, float level) {
  for_each_task(buffer.channels.size(),
                [&](std::size_t c) { declip_channel(buffer.channels[c], level); });
}

}  // namespace sound_app::dsp
