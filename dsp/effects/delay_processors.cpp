/*
 * Builds reverb, echo, chorus, flanger and phaser sounds by mixing the input with delayed or
 * phase-shifted copies of itself, in place on frames start to end - 1. The constructors size the
 * delay lines, and process keeps each delay between one frame and the line's length - 1 before
 * reading. Lines, feedback values and sweep phase carry over between calls, so blocks have to
 * arrive in playing order. Resetting clears the audio memory but lets the sweep phases continue.
 */
#include "dsp/effects/delay_processors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {
namespace {

// Delays of the eight lines at a room size of 0.5; smaller and larger rooms scale them by 0.4 to
// 1.6. Their uneven spacing keeps the echoes of different lines from piling up at the same
// moments.
constexpr std::array<float, 8> kReverbBaseMs = {29.7F, 37.1F, 41.1F, 43.7F,
                                                53.3F, 59.9F, 67.7F, 73.1F};

std::size_t reverb_line_length(float base_ms, float frames_per_ms) {
  // The factor 1.7 leaves headroom over the largest room scale of 1.6. At 48 frames per ms the
  // 73.1 ms line gets about 5969 cells for a longest delay of about 5614 frames.
  return std::max<std::size_t>(2, saturating_frames(base_ms * 1.7F * frames_per_ms) + 4);
}

// y = H x / sqrt(8) for the 8 x 8 Hadamard matrix in Sylvester order, as a fast
// Walsh-Hadamard transform.
std::array<float, 8> hadamard8(std::array<float, 8> x) {
  // Three passes pair values 1, 2 and 4 places apart, which takes 24 additions and subtractions in
  // place of a full matrix product. An input of 1 in the first place and 0 elsewhere ends as eight
  // ones before scaling.
  for (std::size_t width = 1; width < 8; width *= 2) {
    for (std::size_t i = 0; i < 8; i += 2 * width) {
      for (std::size_t j = i; j < i + width; ++j) {
        const float a = x[j];
        const float b = x[j + width];
        x[j] = a + b;
        x[j + width] = a - b;
      }
    }
  }
  // Makes the transform preserve the sum of squares, so the feedback matrix adds no energy and the
  // decay is left to the line gains and the damping. Without it the loop would grow.
  const float scale = 1.0F / std::sqrt(8.0F);
  for (float& value : x) {
    value *= scale;
  }
  return x;
}

}  // namespace

// --- Reverb ------------------------------------------------------------------

ReverbProcessor::ReverbProcessor(const session::Reverb& settings, float rate)
    : KindProcessor(settings),
      rate_(rate),
      frames_per_ms_(rate / 1000.0F),
      predelay_(saturating_frames(0.25 * static_cast<double>(rate)) + 4) {
  lines_.reserve(kLines);
  for (const float base : kReverbBaseMs) {
    lines_.emplace_back(reverb_line_length(base, frames_per_ms_));
  }
  // The lines start with delay and gain 0, so they need their values before the first process
  // call. This has to follow the loop above, as it indexes all eight lines.
  settings_changed();
}

void ReverbProcessor::settings_changed() {
  const float room = clamp_low_high(settings().room, 0.0F, 1.0F);
  // The frames a sound takes to fall by 60 dB, from 0.3 s in the smallest room to 4.3 s in the
  // largest.
  const float decay_frames = (4.0F * room + 0.3F) * rate_;
  for (std::size_t k = 0; k < kLines; ++k) {
    lines_[k].delay = kReverbBaseMs[k] * (1.2F * room + 0.4F) * frames_per_ms_;
    // Each trip through a line loses its share of the 60 dB, so long and short lines fade at the
    // same pace. At room 0.5 the 29.7 ms line gets 10^(-3 x 0.0297 / 2.3), about 0.915.
    lines_[k].gain = std::pow(10.0F, -3.0F * lines_[k].delay / decay_frames);
  }
}

// Clears only the sound held in the lines; delays and gains follow from the settings and stay
// valid.
void ReverbProcessor::reset() {
  for (auto& line : lines_) {
    line.cells.clear();
    line.damping_state = 0.0F;
  }
  predelay_.clear();
}

void ReverbProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  if (channels.empty()) {
    return;
  }
  const session::Reverb& s = settings();
  // Capped at 0.7 so that at least 0.3 of each new tap enters the damping filter.
  const float damp = 0.7F * clamp_low_high(s.damping, 0.0F, 1.0F);
  const float wet = clamp_low_high(s.wet, 0.0F, 1.0F);
  const float dry = clamp_low_high(s.dry, 0.0F, 1.0F);
  const float width = clamp_low_high(s.width, 0.0F, 1.0F);
  // The input is written before this line is read, so a delay of 1 returns the sample just written
  // and means no pre-delay. A delay of 0 would reach the oldest cell, the next one to be
  // overwritten.
  const float predelay = std::min(
      std::max(clamp_low_high(s.predelay_ms, 0.0F, 200.0F) * frames_per_ms_, 1.0F),
      static_cast<float>(predelay_.length() - 1));
  const bool stereo = channels.size() >= 2;
  std::array<float, kLines> taps{};
  for (std::size_t i = start; i < end; ++i) {
    const float input = stereo ? (channels[0][i] + channels[1][i]) / 2.0F : channels[0][i];
    predelay_.write_and_advance(input);
    const float pre = predelay_.read(predelay_.write_position(), predelay);
    // All eight taps are collected before any line is written, because each line's feedback
    // depends on every tap.
    for (std::size_t k = 0; k < kLines; ++k) {
      Line& line = lines_[k];
      const float delay = std::min(static_cast<float>(line.cells.length() - 1),
                                   std::max(1.0F, line.delay));
      const float tap = line.cells.read(line.cells.write_position(), delay);
      // A one-pole low-pass inside the loop: highs lose a little more on each pass, so the tail
      // grows duller as it fades.
      line.damping_state = line.damping_state * damp + tap * (1.0F - damp);
      taps[k] = line.damping_state * line.gain;
    }
    const std::array<float, kLines> feedback = hadamard8(taps);
    for (std::size_t k = 0; k < kLines; ++k) {
      lines_[k].cells.write_and_advance(0.35F * pre + feedback[k]);
    }
    const float even = taps[0] + taps[2] + taps[4] + taps[6];
    const float odd = taps[1] + taps[3] + taps[5] + taps[7];
    const float mid = (even + odd) / 2.0F;
    if (stereo) {
      // At width 1 the left channel gets the even lines and the right the odd ones; at width 0
      // both get their average.
      const float side = (even - odd) / 2.0F * width;
      channels[0][i] = (mid + side) * wet + channels[0][i] * dry;
      channels[1][i] = (mid - side) * wet + channels[1][i] * dry;
    } else {
      channels[0][i] = mid * wet + channels[0][i] * dry;
    }
  }
}

// --- Echo --------------------------------------------------------------------

EchoProcessor::EchoProcessor(const session::Echo& settings, float rate, std::size_t channels)
    : KindProcessor(settings), rate_(rate) {
  // Room for 2.1 s, a little over the longest delay of 2000 ms that process accepts.
  const std::size_t length = std::max<std::size_t>(2, saturating_frames(2.1 * rate));
  lines_.assign(channels, DelayLine(length));
}

void EchoProcessor::reset() {
  for (auto& line : lines_) {
    line.clear();
  }
}

void EchoProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Echo& s = settings();
  const float delay_frames =
      std::max(1.0F, clamp_low_high(s.delay_ms, 1.0F, 2000.0F) * (rate_ / 1000.0F));
  // Held below 1 so that the repeats die away instead of building up.
  const float feedback = clamp_low_high(s.feedback, 0.0F, 0.95F);
  const float mix = clamp_low_high(s.mix, 0.0F, 1.0F);
  const std::size_t count = std::min(channels.size(), lines_.size());
  if (count == 2 && s.ping_pong) {
    DelayLine& left_line = lines_[0];
    DelayLine& right_line = lines_[1];
    const float delay_left = std::min(static_cast<float>(left_line.length() - 1), delay_frames);
    const float delay_right = std::min(static_cast<float>(right_line.length() - 1), delay_frames);
    float* left = channels[0];
    float* right = channels[1];
    for (std::size_t i = start; i < end; ++i) {
      const float tap_left = left_line.read(left_line.write_position(), delay_left);
      const float tap_right = right_line.read(right_line.write_position(), delay_right);
      // The input enters the left line only, as a mono sum, and each line feeds the other. With
      // feedback 0.5 an input of 1 is tapped as 1 on the left after one delay, 0.5 on the right
      // after two and 0.25 on the left after three.
      left_line.write_and_advance(feedback * tap_right + (left[i] + right[i]) / 2.0F);
      right_line.write_and_advance(feedback * tap_left);
      left[i] = tap_left * mix + left[i] * (1.0F - mix);
      right[i] = tap_right * mix + right[i] * (1.0F - mix);
    }
    return;
  }
  for (std::size_t c = 0; c < count; ++c) {
    DelayLine& line = lines_[c];
    const float delay = std::min(static_cast<float>(line.length() - 1), delay_frames);
    float* samples = channels[c];
    for (std::size_t i = start; i < end; ++i) {
      // Read before the write, so a delay of 1 gives the sample stored on the previous frame.
      const float tap = line.read(line.write_position(), delay);
      line.write_and_advance(feedback * tap + samples[i]);
      samples[i] = tap * mix + samples[i] * (1.0F - mix);
    }
  }
}

// --- Chorus and flanger ------------------------------------------------------

struct ModulatedDelayProcessor::Sweep {
  // The settings of either kind with times already turned into frames, so that process needs no
  // branch for chorus or flanger.
  std::size_t voices;
  float base;   // frames
  float sweep;  // frames
  float feedback;
  float rate_hz;
  float mix;
};

ModulatedDelayProcessor::ModulatedDelayProcessor(const session::Chorus& settings, float rate,
                                                 std::size_t channels)
    : ModulatedDelayProcessor(session::Effect(settings), rate, channels) {}

ModulatedDelayProcessor::ModulatedDelayProcessor(const session::Flanger& settings, float rate,
                                                 std::size_t channels)
    : ModulatedDelayProcessor(session::Effect(settings), rate, channels) {}

ModulatedDelayProcessor::ModulatedDelayProcessor(const session::Effect& settings, float rate,
                                                 std::size_t channels)
    : SettingsProcessor(settings), rate_(rate) {
  // 60 ms covers the longest sweep of either kind: 20 + 8 ms for the chorus, 1 + 4 ms for the
  // flanger.
  lines_.assign(channels, DelayLine(saturating_frames(0.06 * rate) + 4));
}

ModulatedDelayProcessor::Sweep ModulatedDelayProcessor::current_sweep() const {
  const float frames_per_ms = rate_ / 1000.0F;
  if (const auto* flanger = effect().get_if<session::Flanger>()) {
    return {.voices = 1,
            .base = 1.0F * frames_per_ms,
            .sweep = clamp_low_high(flanger->depth, 0.0F, 1.0F) * 4.0F * frames_per_ms,
            .feedback = clamp_low_high(flanger->feedback, -0.95F, 0.95F),
            .rate_hz = flanger->rate_hz,
            .mix = flanger->mix};
  }
  // Relies on the class rule that a record which is not a Flanger is a Chorus.
  const auto& chorus = *effect().get_if<session::Chorus>();
  return {.voices = std::clamp<std::size_t>(chorus.voices, 1, 6),
          .base = 20.0F * frames_per_ms,
          .sweep = clamp_low_high(chorus.depth, 0.0F, 1.0F) * 8.0F * frames_per_ms,
          .feedback = 0.0F,
          .rate_hz = chorus.rate_hz,
          .mix = chorus.mix};
}

void ModulatedDelayProcessor::reset() {
  for (auto& line : lines_) {
    line.clear();
  }
  feedback_ = {};
}

void ModulatedDelayProcessor::process(ChannelPointers channels, std::size_t start,
                                      std::size_t end) {
  static constexpr std::size_t kMaxVoices = 6;
  const Sweep sweep = current_sweep();
  // Phase is counted in cycles, so this is the part of a cycle covered by one frame: 1/48000 for 1
  // Hz at 48000 Hz.
  const double increment = static_cast<double>(clamp_low_high(sweep.rate_hz, 0.01F, 10.0F)) /
                           static_cast<double>(rate_);
  const float mix = clamp_low_high(sweep.mix, 0.0F, 1.0F);
  // Half of the dry signal remains even at full mix, as the effect comes from the delayed copies
  // interfering with it.
  const float dry = 1.0F - mix / 2.0F;
  const std::size_t count = std::min({channels.size(), lines_.size(), kMaxEffectChannels});

  // sin(2 pi (offset + phase)) = sin(2 pi offset) cos(2 pi phase) + cos(2 pi offset)
  // sin(2 pi phase): one sine and cosine per frame instead of one sine per voice.
  std::array<std::array<float, kMaxVoices>, kMaxEffectChannels> offset_sin{};
  std::array<std::array<float, kMaxVoices>, kMaxEffectChannels> offset_cos{};
  for (std::size_t c = 0; c < count; ++c) {
    for (std::size_t v = 0; v < sweep.voices; ++v) {
      // Channels sit a quarter cycle apart and voices are spread evenly over the cycle: channel 1,
      // voice 1 of 4 starts at 0.25 + 0.25 = 0.5.
      const double offset = 0.25 * static_cast<double>(c) +
                            static_cast<double>(v) / static_cast<double>(sweep.voices);
      const auto [sine, cosine] = sine_cosine_of_cycles(offset);
      offset_sin[c][v] = static_cast<float>(sine);
      offset_cos[c][v] = static_cast<float>(cosine);
    }
  }
  const auto voices = static_cast<float>(sweep.voices);
  // The LFO advances once per frame for all channels; it is worked out for a
  // stretch of frames first so that each channel then runs through its own line.
  constexpr std::size_t kStretch = 128;
  std::array<float, kStretch> phase_sin{};
  std::array<float, kStretch> phase_cos{};
  for (std::size_t from = start; from < end; from += kStretch) {
    const std::size_t frames = std::min(kStretch, end - from);
    for (std::size_t k = 0; k < frames; ++k) {
      // Advanced here, outside the channel loop; stepping it per channel would speed up the sweep
      // with the channel count.
      phase_ = wrap_phase(phase_ + increment);
      const auto [sine, cosine] = sine_cosine_of_cycles(phase_);
      phase_sin[k] = static_cast<float>(sine);
      phase_cos[k] = static_cast<float>(cosine);
    }
    for (std::size_t c = 0; c < count; ++c) {
      DelayLine& line = lines_[c];
      const float longest = static_cast<float>(line.length() - 1);
      // Each voice's delay over the stretch: plain arithmetic that vectorises.
      std::array<std::array<float, kStretch>, kMaxVoices> delays;
      // Fills only the voices and frames in use, and the sample loop below reads just those
      // entries.
      for (std::size_t v = 0; v < sweep.voices; ++v) {
        for (std::size_t k = 0; k < frames; ++k) {
          const float lfo = offset_sin[c][v] * phase_cos[k] + offset_cos[c][v] * phase_sin[k];
          // Maps the sine from -1..1 to 0..1, so the delay runs from base to base + sweep: 48 to
          // 240 frames for a flanger at full depth and 48000 Hz.
          const float delay = (lfo * 0.5F + 0.5F) * sweep.sweep + sweep.base;
          delays[v][k] = std::min(std::max(delay, 1.0F), longest);
        }
      }
      float* samples = channels[c] + from;
      float feedback = feedback_[c];
      for (std::size_t k = 0; k < frames; ++k) {
        const float x = samples[k];
        // Written before the taps are read, unlike the echo, so a delay of 1 is the current
        // sample. The feedback is therefore the previous frame's wet value.
        line.write_and_advance(feedback * sweep.feedback + x);
        const std::size_t now = line.write_position();
        float sum = 0.0F;
        for (std::size_t v = 0; v < sweep.voices; ++v) {
          sum += line.read(now, delays[v][k]);
        }
        // Averaging keeps the wet level from rising with the number of voices.
        const float wet = sum / voices;
        feedback = wet;
        samples[k] = wet * mix + x * dry;
      }
      // Kept per channel, since the next stretch or the next call continues from it.
      feedback_[c] = feedback;
    }
  }
}

// --- Phaser ------------------------------------------------------------------

PhaserProcessor::PhaserProcessor(const session::Phaser& settings, float rate)
    : KindProcessor(settings), rate_(rate) {}

void PhaserProcessor::reset() {
  stages_ = {};
  feedback_ = {};
}

void PhaserProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Phaser& s = settings();
  const double increment =
      static_cast<double>(clamp_low_high(s.rate_hz, 0.01F, 10.0F)) / static_cast<double>(rate_);
  // The all-pass stages do not change the level of any frequency, so this factor alone is the loop
  // gain and has to stay below 1.
  const float feedback = clamp_low_high(s.feedback, 0.0F, 0.95F);
  const float mix = clamp_low_high(s.mix, 0.0F, 1.0F);
  const float dry = 1.0F - mix / 2.0F;
  const std::size_t stage_count = std::clamp<std::size_t>(s.stages, 2, kMaxStages);
  const std::size_t count = std::min(channels.size(), kMaxEffectChannels);
  const double highest = 0.45 * static_cast<double>(rate_);
  // Frames form the outer loop because all channels share one phase and one coefficient.
  for (std::size_t i = start; i < end; ++i) {
    phase_ = wrap_phase(phase_ + increment);
    if ((i - start) % kUpdateInterval == 0) {
      // The exponent runs from 0 to 1 with the sine, so the corner moves evenly in pitch: 200 Hz
      // at -1, about 632 Hz at 0 and 2000 Hz at 1. The upper limit keeps the tangent below finite
      // and positive at low rates.
      const double corner = std::min(
          200.0 * std::pow(10.0, 0.5 * std::sin(2.0 * std::numbers::pi * phase_) + 0.5), highest);
      const double t = std::tan(std::numbers::pi * corner / static_cast<double>(rate_));
      coefficient_ = static_cast<float>((t - 1.0) / (t + 1.0));
    }
    for (std::size_t c = 0; c < count; ++c) {
      float& x = channels[c][i];
      float v = feedback_[c] * feedback + x;
      for (std::size_t k = 0; k < stage_count; ++k) {
        float& z = stages_[c][k];
        // One stored value per stage is enough for a first-order all-pass: it turns the phase by
        // an amount depending on frequency. The output of each stage is the input of the next.
        const float y = coefficient_ * v + z;
        z = v - coefficient_ * y;
        v = y;
      }
      feedback_[c] = v;
      // At full mix both parts weigh 0.5, so frequencies that the stages turn by half a cycle
      // cancel, which makes the moving notches.
      x = v * mix * 0.5F + x * dry;
    }
  }
}

}  // namespace sound_app::dsp
