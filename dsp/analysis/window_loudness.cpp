/*
 * Measures momentary and short-term loudness over many overlapping windows with one filter pass
 * per channel. The constructor collects the frame indices at which windows and gating blocks start
 * or end; piece_energies sums the squared filter output between neighbouring edges, and maxima and
 * gating_blocks weigh and add those pieces per window. The energy lists must come from an object
 * built with the same length and rate, since a piece is known just by its index. The measuring
 * methods change no member, so channels can be filtered in parallel.
 */
#include "dsp/analysis/window_loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sound_app::dsp {
namespace {

// The K-weighting of ITU-R BS.1770 at any rate: its high shelf and its
// high-pass designed from their analogue prototypes, as one fourth-order
// filter in direct form (coefficients as the loudness meter derives them).
struct KWeighting {
  // The index is the delay in samples: b weighs the feed-forward side, a the feedback, and a[0] is
  // 1 because both stages are scaled to it.
  std::array<double, 5> b{};
  std::array<double, 5> a{};

  explicit KWeighting(double rate) {
    double f0 = 1681.974450955533;
    const double gain_db = 3.999843853973347;
    double q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double shelf_a0 = 1.0 + k / q + k * k;
    const std::array<double, 3> shelf_b = {(vh + vb * k / q + k * k) / shelf_a0, 2.0 * (k * k - vh) / shelf_a0,
                                           (vh - vb * k / q + k * k) / shelf_a0};
    const std::array<double, 3> shelf_a = {1.0, 2.0 * (k * k - 1.0) / shelf_a0, (1.0 - k / q + k * k) / shelf_a0};

    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(std::numbers::pi * f0 / rate);
    const std::array<double, 3> pass_b = {1.0, -2.0, 1.0};
    const std::array<double, 3> pass_a = {1.0, 2.0 * (k * k - 1.0) / (1.0 + k / q + k * k),
                                          (1.0 - k / q + k * k) / (1.0 + k / q + k * k)};
    // Multiplying the stages' polynomials chains them into one filter; {1, -2, 1} with itself, for
    // example, would give {1, -4, 6, -4, 1}.
    b = convolved(shelf_b, pass_b);
    a = convolved(shelf_a, pass_a);
  }

  static std::array<double, 5> convolved(const std::array<double, 3>& p, const std::array<double, 3>& r) {
    return {p[0] * r[0], p[0] * r[1] + p[1] * r[0], p[0] * r[2] + p[1] * r[1] + p[2] * r[0],
            p[1] * r[2] + p[2] * r[1], p[2] * r[2]};
  }
};

// How the meter weighs a channel in its default layout: left, right, centre,
// (low frequencies, not counted), left and right surround; further channels
// are not counted.
double channel_weight(std::size_t channel) {
  constexpr std::array<double, 6> kWeights = {1.0, 1.0, 1.0, 0.0, 1.41, 1.41};
  return channel < kWeights.size() ? kWeights[channel] : 0.0;
}

std::optional<double> loudness_of(double energy) {
  // Silence gives log10(0), minus infinity, and becomes no reading; an energy of 1 reads -0.691.
  const double loudness = 10.0 * std::log10(energy) - 0.691;
  return std::isfinite(loudness) ? std::optional(loudness) : std::nullopt;
}

void raise(std::optional<double>& maximum, std::optional<double> reading) {
  if (reading && (!maximum || *reading > *maximum)) maximum = reading;
}

}  // namespace

LoudnessWindows::LoudnessWindows(std::size_t frames, std::uint32_t sample_rate)
    : sample_rate_(sample_rate), unit_((static_cast<std::size_t>(sample_rate) + 5) / 10), frames_(frames) {
  // Blocks round the tenth of a second down while units round to nearest: at 11025 Hz a block is
  // 1102 frames and a unit 1103, so both need their own edges. The floor of 10 keeps a block at 1
  // frame or more, without which the loop below would not advance.
  const std::size_t block = std::max<std::uint32_t>(sample_rate, 10) / 10;
  momentary_frames_ = 4 * unit_;
  short_term_frames_ = 30 * unit_;
  edges_ = {0};
  for (std::size_t start = 0; start < frames; start += block) {
    const std::size_t end = std::min(start + block, frames);
    block_ends_.push_back(end);
    edges_.push_back(end);
    for (const std::size_t window : {momentary_frames_, short_term_frames_}) {
      if (end > window) edges_.push_back(end - window);
    }
  }
  // Rates below 5 round to a unit of 0, with which this loop would never end.
  if (unit_ > 0) {
    for (std::size_t edge = unit_; edge <= frames; edge += unit_) edges_.push_back(edge);
  }
  std::ranges::sort(edges_);
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

std::vector<double> LoudnessWindows::piece_energies(std::span<const float> samples) const {
  const KWeighting filter(static_cast<double>(sample_rate_));
  const auto& [b, a] = filter;
  // The filter state runs on across pieces, so they are taken in order without a reset; `samples`
  // must hold at least the constructor's frame count.
  std::array<double, 5> v{};
  std::vector<double> energies(edges_.size() - 1, 0.0);
  for (std::size_t piece = 0; piece + 1 < edges_.size(); ++piece) {
    double energy = 0.0;
    for (std::size_t i = edges_[piece]; i < edges_[piece + 1]; ++i) {
      v[0] = static_cast<double>(samples[i]) - a[1] * v[1] - a[2] * v[2] - a[3] * v[3] - a[4] * v[4];
      const double y = b[0] * v[0] + b[1] * v[1] + b[2] * v[2] + b[3] * v[3] + b[4] * v[4];
      v[4] = v[3];
      v[3] = v[2];
      v[2] = v[1];
      v[1] = v[0];
      energy += y * y;
    }
    energies[piece] = energy;
  }
  return energies;
}

std::vector<double> LoudnessWindows::weighted_pieces(std::span<const std::vector<double>> channel_energies) const {
  std::vector<double> weighted(edges_.size() - 1, 0.0);
  for (std::size_t c = 0; c < channel_energies.size(); ++c) {
    const double weight = channel_weight(c);
    if (weight == 0.0) continue;
    for (std::size_t piece = 0; piece < weighted.size(); ++piece) {
      weighted[piece] += weight * channel_energies[c][piece];
    }
  }
  return weighted;
}

double LoudnessWindows::window_energy(std::span<const double> weighted, std::size_t end, std::size_t window) const {
  // Both ends must be listed edges, or the sum would cover other frames than asked for.
  const std::size_t start = end > window ? end - window : 0;
  const auto first = std::ranges::lower_bound(edges_, start) - edges_.begin();
  const auto last = std::ranges::lower_bound(edges_, end) - edges_.begin();
  double sum = 0.0;
  for (auto piece = first; piece < last; ++piece) sum += weighted[static_cast<std::size_t>(piece)];
  // The divisor is the full window even when it reaches back before the buffer: at 48000 Hz the
  // first block's 4800 frames are divided by 19200. A window of 0 frames gives 0 / 0, which
  // loudness_of drops.
  return sum / static_cast<double>(window);
}

WindowMaxima LoudnessWindows::maxima(std::span<const std::vector<double>> channel_energies) const {
  const std::vector<double> weighted = weighted_pieces(channel_energies);
  WindowMaxima maxima;
  for (const std::size_t end : block_ends_) {
    raise(maxima.momentary, loudness_of(window_energy(weighted, end, momentary_frames_)));
    raise(maxima.short_term, loudness_of(window_energy(weighted, end, short_term_frames_)));
  }
  return maxima;
}

LoudnessWindows::GatingBlocks LoudnessWindows::gating_blocks(
    std::span<const std::vector<double>> channel_energies) const {
  const std::vector<double> weighted = weighted_pieces(channel_energies);
  GatingBlocks blocks;
  if (unit_ == 0) return blocks;
  // At 48000 Hz the ends are 19200, 24000, 28800 and so on; a buffer shorter than the window
  // yields no block.
  for (std::size_t end = momentary_frames_; end <= frames_; end += unit_) {
    blocks.momentary.push_back(window_energy(weighted, end, momentary_frames_));
  }
  for (std::size_t end = short_term_frames_; end <= frames_; end += 10 * unit_) {
    blocks.short_term.push_back(window_energy(weighted, end, short_term_frames_));
  }
  return blocks;
}

}  // namespace sound_app::dsp
