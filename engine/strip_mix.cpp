/*
 * Applies gain and pan to a strip's source, adds sends to bus inputs and measures the result.
 * Gains come from fixed settings, or per sample from an automation lane that has points. mix_strip
 * overwrites its output while mix_send accumulates, so whatever a bus input already holds stays in
 * the sum. The mute gain is carried from block to block as the start of the next ramp.
 */
#include "engine/strip_mix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dsp/automation.h"
#include "engine/levels.h"

namespace sound_app::engine {
namespace {

// The values of a lane for n frames, or none when it has no points.
std::span<const float> lane_values(const CompiledPoints& points, std::uint64_t position,
                                   std::size_t n, std::span<float> scratch) {
  // The scratch span must hold at least n values, as first(n) requires.
  if (!dsp::fill_values(points, position, scratch.first(n))) return {};
  return scratch.first(n);
}

}  // namespace

PanGains pan_gains(session::PanLaw law, float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // Maps -1..1 to 0..1, and the angle to a quarter turn. At the centre each side gets about 0.707
  // under ConstantPower, 0.5 under Linear and 0.595 under Compromise, which is the geometric mean
  // of those two.
  const float u = (p + 1.0f) / 2.0f;
  const float angle = u * std::numbers::pi_v<float> / 2.0f;
  switch (law) {
    case session::PanLaw::ConstantPower:
      return {std::cos(angle), std::sin(angle)};
    case session::PanLaw::Compromise:
      return {std::sqrt(std::cos(angle) * (1.0f - u)), std::sqrt(u * std::sin(angle))};
    case session::PanLaw::Linear:
      return {1.0f - u, u};
    case session::PanLaw::Balance:
      break;
  }
  // Balance keeps the side panned towards at full gain and lowers the other: a pan of 0.25 gives
  // 0.75 left and 1.0 right.
  return {std::min(1.0f - p, 1.0f), std::min(1.0f + p, 1.0f)};
}

void mix_strip(CompiledStrip& strip, StripSource source, bool muted, std::uint64_t position,
               std::size_t n, AutomationScratch scratch, ChannelBuffers& out) {
  // An empty block must leave here, since the ramp step divides by n.
  if (n == 0) return;
  const session::PanLaw law = source.width > 1 ? session::PanLaw::Balance : strip.pan_law;
  const std::span<const float> volumes =
      lane_values(strip.volume_automation, position, n, scratch.volume);
  const std::span<const float> pans = lane_values(strip.pan_automation, position, n, scratch.pan);
  const float fixed_gain = db_to_gain(strip.volume_db);
  const PanGains fixed_pan = pan_gains(law, strip.pan);

  const float target = muted ? 0.0f : 1.0f;
  const float ramp_from = strip.mute_gain;
  const float step = (target - ramp_from) / static_cast<float>(n);
  float* left = out[0].data();
  float* right = out[1].data();
  // Without automation or a mute change the gains hold for the whole block and are worked out
  // once.
  if (volumes.empty() && pans.empty() && step == 0.0f) {
    const float gain_left = fixed_pan.left * fixed_gain * ramp_from;
    const float gain_right = fixed_pan.right * fixed_gain * ramp_from;
    for (std::size_t i = 0; i < n; ++i) {
      left[i] = source.left[i] * gain_left;
      right[i] = source.right[i] * gain_right;
    }
    strip.mute_gain = target;
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const float volume = volumes.empty() ? fixed_gain : db_to_gain(volumes[i]);
    const PanGains pan = pans.empty() ? fixed_pan : pan_gains(law, pans[i]);
    // Using i + 1 makes the last frame reach the target: muting from 1.0 over four frames gives
    // 0.75, 0.5, 0.25 and 0.
    const float mute = ramp_from + static_cast<float>(i + 1) * step;
    const float gain = volume * mute;
    left[i] = pan.left * source.left[i] * gain;
    right[i] = pan.right * source.right[i] * gain;
  }
  // The exact target is stored rather than the last ramp value, so rounding cannot leave a tiny
  // step that keeps the next block off the short path.
  strip.mute_gain = target;
}

void mix_send(const CompiledSend& send, StripSource source, float factor, std::uint64_t position,
              std::size_t n, std::span<float> scratch, std::span<BusEntry> buses) {
  // A send to a bus index outside the list is skipped, and a zero factor would add nothing.
  if (send.bus >= buses.size() || factor == 0.0f) return;
  const std::span<const float> levels = lane_values(send.automation, position, n, scratch);
  const float fixed = db_to_gain(send.level_db) * factor;
  float* left = buses[send.bus].input[0].data();
  float* right = buses[send.bus].input[1].data();
  for (std::size_t i = 0; i < n; ++i) {
    const float gain = levels.empty() ? fixed : db_to_gain(levels[i]) * factor;
    left[i] += source.left[i] * gain;
    right[i] += source.right[i] * gain;
  }
}

void meter_strip(StripMeters& meters, std::size_t k, const ChannelBuffers& out, std::size_t n) {
  if (k >= meters.peaks.size() || k >= meters.rms.size()) return;
  // Eight independent lanes, so the compiler can keep them in one vector register.
  constexpr std::size_t kLanes = 8;
  for (std::size_t side = 0; side < 2; ++side) {
    const float* samples = out[side].data();
    std::array<float, kLanes> peaks{};
    std::array<float, kLanes> squares{};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const float x = samples[i + lane];
        const float level = std::fabs(x);
        peaks[lane] = level > peaks[lane] ? level : peaks[lane];  // NaN never wins
        squares[lane] += x * x;
      }
    }
    // Samples left after the groups of eight go to lane 0: with n = 20, sixteen are spread over
    // the lanes and four end here.
    for (; i < n; ++i) {
      const float level = std::fabs(samples[i]);
      peaks[0] = level > peaks[0] ? level : peaks[0];
      squares[0] += samples[i] * samples[i];
    }
    float peak = 0.0f;
    double sum = 0.0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      peak = peaks[lane] > peak ? peaks[lane] : peak;
      sum += squares[lane];
    }
    // The peak starts at zero and takes only absolute values, which meets raise_peak's need for a
    // non-negative level.
    meters.raise_peak(k, side, peak);
    // Four samples of 0.5 sum to 1.0 squared, and the root of 1.0 / 4 is 0.5. The lower bound of 1
    // avoids 0 / 0 for an empty block.
    meters.store_rms(k, side, static_cast<float>(std::sqrt(sum / std::max<double>(n, 1))));
  }
}

}  // namespace sound_app::engine
