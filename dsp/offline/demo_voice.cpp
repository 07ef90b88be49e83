/*
 * Synthesises a repeatable test signal one sample at a time. Three sines at whole multiples of a
 * shared phase form the voice, an envelope cuts it into syllables and pauses, and a seeded
 * shift-register generator adds noise. Phase and noise state carry over from sample to sample, so
 * samples must be made in order.
 */
#include "dsp/offline/demo_voice.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace sound_app::dsp {
namespace {

constexpr std::uint32_t kRate = 48000;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float frac(float x) { return x - std::trunc(x); }

// Nearest whole harmonic of `f0` to a formant frequency, at least the first.
float harmonic_near(float formant_hz, float f0) {
  // A formant at 700 Hz over a pitch of 150 Hz gives 4.67, so harmonic 5 at 750 Hz.
  return std::fmax(std::round(formant_hz / f0), 1.0f);
}

}  // namespace

std::expected<AudioBuffer, base::AudioError> synth_demo_voice(std::uint32_t seed, double seconds,
                                                              float pitch_hz) {
  if (seconds > 86400.0) {
    return std::unexpected(base::AudioError::invalid_request("duration out of range"));
  }
  const double wanted = std::round(seconds * kRate);
  const std::size_t frames = wanted > 0.0 ? static_cast<std::size_t>(wanted) : 0;  // NaN: 0

  // The bound keeps the harmonic division away from zero; the phase step below still uses the
  // pitch as given.
  const float f0 = std::fmax(pitch_hz, 1.0f);
  const float h1 = harmonic_near(700.0f, f0);
  const float h2 = harmonic_near(1200.0f, f0);
  const float h3 = harmonic_near(2500.0f, f0);
  const float r1 = std::sqrt(h1);
  const float r2 = std::sqrt(h2);
  const float r3 = std::sqrt(h3);
  // Syllables last 0.18 to 0.22 s; seed 7 gives 0.20 s.
  const float syllable = static_cast<float>(seed % 5) * 0.01f + 0.18f;
  const float vibrato_offset = static_cast<float>(std::bit_cast<std::int32_t>(seed));

  std::vector<float> samples(frames);
  std::uint32_t noise_state = seed;
  float phase = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kRate);
    float envelope = 0.0f;
    // Voiced for the first 2.08 s of each 2.6 s cycle, then silent apart from the noise.
    if (frac(t / 2.6f) < 0.8f) {
      const float s = std::sin(frac(t / syllable) * std::numbers::pi_v<float>);
      envelope = s * s * 0.25f;
    }
    // Wrapping the phase causes no jump in the sines, because each multiplies it by a whole
    // number. The vibrato moves the pitch by up to 4 percent.
    phase = frac(phase + (std::sin(t * 3.1f + vibrato_offset) * 0.04f + 1.0f) * pitch_hz /
                             static_cast<float>(kRate));
    const float voice = std::sin(kTwoPi * h1 * phase) / r1 +
                        0.5f * std::sin(kTwoPi * h2 * phase) / r2 +
                        0.25f * std::sin(kTwoPi * h3 * phase) / r3;
    noise_state ^= noise_state << 13;
    noise_state ^= noise_state >> 17;
    noise_state ^= noise_state << 5;
    const float noise =
        (static_cast<float>(noise_state >> 8) * 0x1p-23f - 1.0f) * 0.004f;
    samples[i] = noise + voice * envelope;
  }
  ChannelList channels;
  channels.push_back(std::move(samples));
  return AudioBuffer::create(std::move(channels), kRate);
}

}  // namespace sound_app::dsp
