#include "dsp/effects/variable_resampler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/effects/biquad.h"
#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {
namespace {

// 48 taps a side at the higher rate and a cutoff at 0.95 of the lower rate's
// Nyquist frequency: the Kaiser window's (beta 7.86, 80 dB down) transition then
// ends at about that Nyquist frequency. 256 phases, read with linear interpolation,
// keep the table's own error near -95 dB.
constexpr std::size_t kTapsPerSide = 48;
constexpr std::size_t kPhases = 256;
constexpr double kCutoff = 0.95;
constexpr double kBeta = 7.86;
// The most input taken in at a time.
constexpr std::size_t kStepFrames = 1024;

std::size_t half_width_at(double ratio) {
  return static_cast<std::size_t>(std::ceil(static_cast<double>(kTapsPerSide) *
                                            std::max(1.0, ratio)));
}

// Eight running sums the compiler can keep in vector registers.
float dot(const float* a, const float* b, std::size_t count) {
  std::array<float, 8> sums{};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (std::size_t lane = 0; lane < 8; ++lane) sums[lane] += a[i + lane] * b[i + lane];
  }
  float total = 0.0F;
  for (; i < count; ++i) total += a[i] * b[i];
  for (const float sum : sums) total += sum;
  return total;
}

}  // namespace

VariableResampler::VariableResampler(std::size_t channels, double least_ratio,
                                     double most_ratio, double ratio)
    : kernel_(kTapsPerSide, kPhases, kCutoff, kBeta),
      channels_(std::clamp<std::size_t>(channels, 1, kMaxEffectChannels)),
      least_ratio_(least_ratio),
      most_ratio_(most_ratio),
      widest_half_width_(half_width_at(most_ratio)),
      held_(channels_, std::vector<float>(2 * widest_half_width_ + kStepFrames + 2, 0.0F)),
      taps_(2 * widest_half_width_, 0.0F),
      output_(channels_, std::vector<float>(kPieceFrames, 0.0F)) {
  set_ratio(ratio);
  clear();
}

void VariableResampler::set_ratio(double ratio) {
  ratio_ = clamp_low_high(ratio, least_ratio_, most_ratio_);
  half_width_ = half_width_at(ratio_);
  const double scale = std::min(1.0, 1.0 / ratio_);
  kernel_step_ = static_cast<float>(scale * static_cast<double>(kPhases));
  gain_ = static_cast<float>(scale);
}

void VariableResampler::clear() {
  // Silence before the start, as far back as the widest filter reaches.
  for (auto& channel : held_) std::fill_n(channel.begin(), widest_half_width_, 0.0F);
  filled_ = widest_half_width_;
  position_ = static_cast<double>(widest_half_width_);
  piece_frames_ = 0;
}

std::size_t VariableResampler::lookahead(double ratio) const {
  return half_width_at(clamp_low_high(ratio, least_ratio_, most_ratio_));
}

std::size_t VariableResampler::lag_at(double ratio) const {
  const double clamped = clamp_low_high(ratio, least_ratio_, most_ratio_);
  return static_cast<std::size_t>(std::ceil(static_cast<double>(lookahead(clamped)) / clamped)) +
         1;
}

std::size_t VariableResampler::append(const float* const* input, std::size_t offset,
                                      std::size_t frames) {
  const std::size_t taken = std::min(frames, held_[0].size() - filled_);
  for (std::size_t c = 0; c < channels_; ++c) {
    std::copy_n(input[c] + offset, taken, held_[c].begin() + static_cast<std::ptrdiff_t>(filled_));
  }
  filled_ += taken;
  return taken;
}

bool VariableResampler::fill_piece() {
  while (piece_frames_ < kPieceFrames) {
    const double whole = std::floor(position_);
    const auto centre = static_cast<std::size_t>(whole);
    if (centre + half_width_ >= filled_) return false;
    resample_frame(centre, static_cast<float>(position_ - whole));
    ++piece_frames_;
    position_ += ratio_;
  }
  return true;
}

void VariableResampler::resample_frame(std::size_t centre, float fraction) {
  // Taps run over held frames centre + 1 - half_width_ .. centre + half_width_;
  // the kernel is even, so each is read at its distance from the position.
  const std::size_t half = half_width_;
  const float before = (static_cast<float>(half - 1) + fraction) * kernel_step_;
  kernel_.read(before, -kernel_step_, half, taps_.data());
  kernel_.read((1.0F - fraction) * kernel_step_, kernel_step_, half, taps_.data() + half);
  const std::size_t first = centre + 1 - half;
  for (std::size_t c = 0; c < channels_; ++c) {
    output_[c][piece_frames_] = gain_ * dot(taps_.data(), held_[c].data() + first, 2 * half);
  }
}

void VariableResampler::drop_spent_input() {
  const auto centre = static_cast<std::size_t>(position_);
  const std::size_t spent = centre + 1 - widest_half_width_;
  if (spent == 0) return;
  for (auto& channel : held_) {
    std::copy(channel.begin() + static_cast<std::ptrdiff_t>(spent),
              channel.begin() + static_cast<std::ptrdiff_t>(filled_), channel.begin());
  }
  filled_ -= spent;
  position_ -= static_cast<double>(spent);
}

}  // namespace sound_app::dsp
