/*
 * Controls loudness over time. For each frame the processors measure a level across up to eight
 * channels, smooth it, derive a gain and apply that same gain to all of these channels, so the
 * stereo balance holds. The de-esser does this to a high-passed band only, and the limiter delays
 * the audio so that its gain can start to fall before a peak comes out. Envelopes and gains run on
 * from call to call, so blocks have to arrive in order.
 */
#include "dsp/effects/dynamics_processors.h"

#include <algorithm>
#include <cmath>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {
namespace {

std::size_t processed_channels(ChannelPointers channels) {
  // The per-channel state arrays have eight slots; further channels are neither measured nor
  // changed.
  return std::min(channels.size(), kMaxEffectChannels);
}

void apply_gain(ChannelPointers channels, std::size_t count, std::size_t frame, float gain) {
  for (std::size_t c = 0; c < count; ++c) {
    channels[c][frame] *= gain;
  }
}

}  // namespace

// --- Compressor --------------------------------------------------------------

CompressorProcessor::CompressorProcessor(const session::Compressor& settings, float rate)
    : KindProcessor(settings), rate_(rate) {}

// The gain change in dB for a smoothed level, before make-up. With threshold -20, ratio 4 and no
// knee, a level of -10 is 10 over and gives 10 x (1/4 - 1) = -7.5 dB.
float CompressorProcessor::gain_db(const session::Compressor& s, float envelope_db) {
  const float over = envelope_db - s.threshold_db;
  const float knee = std::max(s.knee_db, 0.0F);
  // A ratio of 1 or less gives slope 0, so the compressor never expands.
  const float slope = 1.0F / std::max(s.ratio, 1.0F) - 1.0F;
  if (2.0F * over < -knee) {
    return 0.0F;
  }
  if (knee > 0.0F && knee >= 2.0F * std::fabs(over)) {
    const float into_knee = over + knee / 2.0F;
    // A parabola joining both straight parts: 0 at the lower knee edge and slope x knee / 2 at the
    // upper one. With knee 6, ratio 4 and a level right at the threshold it gives -0.75 x 9 / 12,
    // about -0.56 dB.
    return slope * into_knee * into_knee / (2.0F * knee);
  }
  return slope * over;
}

void CompressorProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Compressor& s = settings();
  const float attack = smoothing_coefficient(s.attack_ms, rate_);
  const float release = smoothing_coefficient(s.release_ms, rate_);
  const std::size_t count = processed_channels(channels);
  for (std::size_t i = start; i < end; ++i) {
    const float level = gain_to_db(frame_peak(channels, count, i));
    const float envelope_db = envelope_db_.follow(level, attack, release);
    // Curve and make-up are added in dB, which multiplies the two gains.
    apply_gain(channels, count, i, db_to_gain(gain_db(s, envelope_db) + s.makeup_db));
  }
}

// --- Limiter -----------------------------------------------------------------

LimiterProcessor::WindowMinimum::WindowMinimum(std::size_t span)
    : span_(span), values_(span + 1), times_(span + 1) {}

void LimiterProcessor::WindowMinimum::fill(float value, std::uint64_t now) {
  // The whole window holding one value is represented by its newest entry.
  head_ = 0;
  size_ = 1;
  values_[0] = value;
  // Dated one frame before the next push, so the filler counts as already in the window and ages
  // out like any other entry.
  times_[0] = now - 1;
}

float LimiterProcessor::WindowMinimum::push(float value, std::uint64_t now) {
  const std::size_t capacity = values_.size();
  // An older entry that is not smaller than the new value can never be the minimum again, as it
  // also leaves the window first. With 0.5 and 0.8 queued, pushing 0.6 drops 0.8 and keeps 0.5.
  while (size_ > 0 && values_[(head_ + size_ - 1) % capacity] >= value) {
    --size_;
  }
  values_[(head_ + size_) % capacity] = value;
  times_[(head_ + size_) % capacity] = now;
  ++size_;
  // Entries older than `span_` frames before now have left the window.
  while (times_[head_] + span_ < now) {
    head_ = (head_ + 1) % capacity;
    --size_;
  }
  return values_[head_];
}

LimiterProcessor::LimiterProcessor(const session::Limiter& settings, float rate)
    : KindProcessor(settings),
      rate_(rate),
      lookahead_(std::max<std::size_t>(1, saturating_frames(0.005 * static_cast<double>(rate)))),
      delay_(lookahead_ * kMaxEffectChannels, 0.0F),
      history_(lookahead_, 1.0F),
      minimum_(lookahead_) {
  // The clock starts past 0 so that the window's filler entry (time now - 1) exists.
  frame_clock_ = 1;
  minimum_.fill(1.0F, frame_clock_);
}

void LimiterProcessor::reset() {
  std::fill(delay_.begin(), delay_.end(), 0.0F);
  std::fill(history_.begin(), history_.end(), 1.0F);
  // The clock is not rewound; the filler is dated from its current value instead. The write
  // position can stay too, since all slots now hold the same content.
  minimum_.fill(1.0F, frame_clock_);
  gain_.jump_to(1.0F);
}

void LimiterProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Limiter& s = settings();
  const float ceiling = db_to_gain(std::min(s.ceiling_db, 0.0F));
  const float input_gain = db_to_gain(s.input_db);
  const float release = smoothing_coefficient(s.release_ms, rate_);
  const float attack = smoothing_coefficient(2.0F, rate_);
  const std::size_t count = processed_channels(channels);
  std::array<float, kMaxEffectChannels> frame{};
  for (std::size_t i = start; i < end; ++i) {
    float peak = 0.0F;
    for (std::size_t c = 0; c < count; ++c) {
      frame[c] = channels[c][i] * input_gain;
      peak = std::fmax(peak, std::fabs(frame[c]));
    }
    // The gain that would bring this frame exactly to the ceiling: 0.5 for a peak of 2 and a
    // ceiling of 1. Silence takes the other branch, so there is no division by zero.
    const float required = peak > ceiling ? ceiling / peak : 1.0F;
    const float lowest = minimum_.push(required, frame_clock_++);
    // This slot is about to be reused and holds the need of the frame written lookahead_ frames
    // ago, the same frame that leaves the delay now. Limiting the gain to it covers a peak that
    // the smoothed gain has not yet reached.
    const float old = history_[write_];
    history_[write_] = required;
    // The gain falls toward a lower requirement with the attack and rises with the
    // release.
    const float applied = std::min(gain_.follow(lowest, release, attack), old);
    // The delay is interleaved, eight samples per frame, and shares its write position with the
    // history. Both have to advance together or gains would meet the wrong frames.
    float* delayed = &delay_[write_ * kMaxEffectChannels];
    for (std::size_t c = 0; c < count; ++c) {
      const float sample = delayed[c];
      delayed[c] = frame[c];
      channels[c][i] = clamp_low_high(sample * applied, -ceiling, ceiling);
    }
    write_ = (write_ + 1) % lookahead_;
  }
}

// --- Gate --------------------------------------------------------------------

GateProcessor::GateProcessor(const session::Gate& settings, float rate)
    : KindProcessor(settings), rate_(rate) {}

void GateProcessor::reset() {
  envelope_ = 0.0F;
  // Starts open, so sound right after a reset is not faded in.
  gain_.jump_to(1.0F);
}

void GateProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Gate& s = settings();
  const float open_level = db_to_gain(s.threshold_db);
  const float closed_gain = db_to_gain(std::min(s.reduction_db, 0.0F));
  const float attack = smoothing_coefficient(s.attack_ms, rate_);
  const float release = smoothing_coefficient(s.release_ms, rate_);
  const float fall = smoothing_coefficient(5.0F, rate_);
  const std::size_t count = processed_channels(channels);
  for (std::size_t i = start; i < end; ++i) {
    const float peak = frame_peak(channels, count, i);
    // Rises at once and falls slowly, so the dips between the peaks of a wave do not close the
    // gate.
    envelope_ = envelope_ < peak ? peak : smooth_toward(envelope_, peak, fall);
    const float target = envelope_ >= open_level ? 1.0F : closed_gain;
    // The first coefficient is for a rising gain and the second for a falling one, so the gate
    // opens with the attack and closes with the release; the limiter passes them the other way
    // round.
    apply_gain(channels, count, i, gain_.follow(target, attack, release));
  }
}

// --- De-esser ----------------------------------------------------------------

DeEsserProcessor::DeEsserProcessor(const session::DeEsser& settings, float rate)
    : KindProcessor(settings), rate_(rate) {
  // The filter depends on both the frequency setting and the rate, so it is worked out before the
  // first process call.
  settings_changed();
}

void DeEsserProcessor::settings_changed() {
  const auto angle =
      section_angle(static_cast<double>(settings().freq_hz), static_cast<double>(rate_));
  side_chain_ = high_pass_section(angle, alpha_from_divisor(angle, kButterworthAlphaDivisor));
}

void DeEsserProcessor::reset() {
  states_ = {};
  envelope_db_.jump_to(kInitialEnvelopeDb);
}

void DeEsserProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::DeEsser& s = settings();
  const float attack = smoothing_coefficient(1.0F, rate_);
  const float release = smoothing_coefficient(60.0F, rate_);
  const float most = std::max(s.max_reduction_db, 0.0F);
  const std::size_t count = processed_channels(channels);
  std::array<float, kMaxEffectChannels> band{};
  for (std::size_t i = start; i < end; ++i) {
    float peak = 0.0F;
    for (std::size_t c = 0; c < count; ++c) {
      // Runs once per channel and frame even when no reduction is due, as the filter state has to
      // follow the signal.
      band[c] = static_cast<float>(states_[c].step(side_chain_, channels[c][i]));
      peak = std::fmax(peak, std::fabs(band[c]));
    }
    const float level = gain_to_db(peak);
    const float envelope_db = envelope_db_.follow(level, attack, release);
    // With threshold -30, envelope -20 and a limit of 6 the excess of 10 dB is cut to 6; below the
    // threshold it is 0.
    const float reduction = std::min(most, std::max(envelope_db - s.threshold_db, 0.0F));
    // Minus 1 because the scaled band is added to the full signal: a 6 dB reduction gives about
    // -0.5, which removes half of the band and leaves the rest in place.
    const float band_gain = db_to_gain(-reduction) - 1.0F;
    for (std::size_t c = 0; c < count; ++c) {
      channels[c][i] += band[c] * band_gain;
    }
  }
}

// --- Leveler -----------------------------------------------------------------

LevelerProcessor::LevelerProcessor(const session::Leveler& settings, float rate)
    : KindProcessor(settings), rate_(rate) {}

void LevelerProcessor::reset() {
  power_.jump_to(0.0F);
  gain_db_.jump_to(0.0F);
}

void LevelerProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Leveler& s = settings();
  const float response = clamp_low_high(s.response_ms, 50.0F, 5000.0F);
  // The level detector reacts in a quarter of the gain's time, so the gain steers by a fairly
  // settled reading.
  const float detector = smoothing_coefficient(response / 4.0F, rate_);
  const float smoothing = smoothing_coefficient(response, rate_);
  const float most = std::max(s.max_gain_db, 0.0F);
  const std::size_t count = processed_channels(channels);
  for (std::size_t i = start; i < end; ++i) {
    float sum = 0.0F;
    for (std::size_t c = 0; c < count; ++c) {
      sum += channels[c][i] * channels[c][i];
    }
    const float mean_square = count > 0 ? sum / static_cast<float>(count) : 0.0F;
    const float power = power_.follow(mean_square, detector);
    // Factor 10 because this is power, not amplitude. The floor keeps silence at -120 dB instead
    // of taking the logarithm of 0.
    const float level = 10.0F * std::log10(std::max(power, 1e-12F));
    // Under -55 dB the gain heads back to 0 dB, so pauses and faint noise are not pulled up to the
    // target. Otherwise the cut is at most 24 dB and the boost at most the set limit: target -18,
    // level -30 and limit 6 give 6, not 12.
    const float wanted = level < -55.0F ? 0.0F : std::min(most, std::max(s.target_db - level, -24.0F));
    apply_gain(channels, count, i, db_to_gain(gain_db_.follow(wanted, smoothing)));
  }
}

}  // namespace sound_app::dsp
