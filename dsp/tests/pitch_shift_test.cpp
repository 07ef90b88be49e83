/*
 * Drives the pitch shifter with sines, impulses and noise, and checks pitch, delay, steady latency
 * and parameter limits. shifter builds a processor at 48 kHz through the effect factory, and the
 * helpers process the samples in place. Output lags input by latency() frames, so tests that look
 * for a signal add that offset first. peak_frequency turns a stretch of output into its strongest
 * frequency.
 */
#include "dsp/effects/pitch_shift_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/effects/effect_factory.h"
#include "dsp/stft.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;

constexpr double kRate = 48000.0;

// The strongest frequency of 32768 frames from `from` on, Hann-windowed.
double peak_frequency(const std::vector<float>& samples, std::size_t from) {
  // 32768 frames at 48 kHz give bins about 1.46 Hz apart, fine enough for the 1 percent tolerance
  // used below.
  auto stft = Stft::create(32768, 16384);
  EXPECT_TRUE(stft.has_value());
  AlignedSamples frame(32768);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // The caller must supply at least from + 32768 samples; the index is not checked.
    frame[i] = samples[from + i] * stft->window()[i];
  }
  AlignedBins bins(stft->bins());
  EXPECT_TRUE(stft->forward(frame, bins).has_value());
  // Starts at bin 1 so that a constant offset in bin 0 cannot win.
  std::size_t best = 1;
  for (std::size_t i = 1; i < bins.size(); ++i) {
    if (std::abs(bins[i]) > std::abs(bins[best])) best = i;
  }
  return static_cast<double>(best) * kRate / 32768.0;
}

std::unique_ptr<EffectProcessor> shifter(float semitones, float cents, std::size_t channels = 1) {
  return build_effect_processor(Effect(session::PitchShift{.semitones = semitones, .cents = cents}),
                                48000, channels);
}

TEST(PitchShift, MovesASineToTheShiftedFrequency) {
  struct Case {
    float semitones, cents;
    double in_hz, out_hz;
  };
  // The second case goes past both limits: 30 semitones clamp to 24 and -150 cents to -100, which
  // makes 23 semitones, and 220 * 2^(23 / 12) = 830.61 Hz.
  for (const auto& c : std::vector<Case>{{12, 0, 440, 880}, {30, -150, 220, 830.61}, {-7, 0, 1000, 667.42}}) {
    auto processor = shifter(c.semitones, c.cents);
    // The measurement begins 24000 frames after the latency, past the start-up, and ends at
    // latency + 56768, inside the buffer.
    const std::size_t frames = processor->latency() + 48000 + 32768;
    ChannelList samples = {testing::sine(frames, c.in_hz, kRate, 0.5F)};
    testing::run_split(*processor, samples, std::vector<std::size_t>(200, 512));
    EXPECT_NEAR(peak_frequency(samples[0], processor->latency() + 24000), c.out_hz, c.out_hz * 0.01)
        << c.semitones << " st " << c.cents << " ct";
  }
}

TEST(PitchShift, AnImpulseComesOutAfterTheLatency) {
  struct Case {
    float semitones;
    // A shifted impulse is smeared over the stretcher's hop (256 frames here), so
    // where its peak falls depends on where it meets the hop grid.
    std::size_t tolerance;
  };
  // Without a shift the impulse must land on the exact frame, so its tolerance is 0.
  for (const auto& c : std::vector<Case>{{0, 0}, {7, 256}, {-5, 256}}) {
    auto processor = shifter(c.semitones, 0);
    const std::size_t latency = processor->latency();
    ChannelList samples = {std::vector<float>(latency + 30000, 0.0F)};
    samples[0][5000] = 1.0F;
    testing::run_split(*processor, samples, std::vector<std::size_t>(100, 333));
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < samples[0].size(); ++i) {
      if (std::fabs(samples[0][i]) > std::fabs(samples[0][loudest])) loudest = i;
    }
    EXPECT_NEAR(static_cast<double>(loudest), static_cast<double>(5000 + latency),
                static_cast<double>(c.tolerance))
        << c.semitones;
    if (c.semitones == 0) {
      EXPECT_GT(samples[0][loudest], 0.5F);
    }
  }
}

TEST(PitchShift, KeepsItsLatencyAndNeverRunsShort) {
  auto built = shifter(0, 0, 2);
  // The cast gives access to shortfall_frames(), and on a reference it throws if the factory built
  // another type.
  auto& processor = dynamic_cast<PitchShiftProcessor&>(*built);
  const std::size_t latency = processor.latency();
  // The fixed seed repeats the same block lengths and shifts on each run.
  std::mt19937 generator(3);
  std::uniform_int_distribution<std::size_t> block(1, 3000);
  std::uniform_real_distribution<float> semitones(-24.0F, 24.0F);
  ChannelList samples = testing::noise_channels(2, 48000, 51);
  const auto ptrs = testing::pointers(samples);
  for (int round = 0; round < 30; ++round) {
    for (std::size_t start = 0; start < samples[0].size();) {
      const std::size_t end = std::min(samples[0].size(), start + block(generator));
      // Works in place, so each round shifts the output of the round before.
      processor.process(ptrs, start, end);
      start = end;
    }
    // The extremes first, then anywhere in between.
    const float next = round == 0 ? -24.0F : round == 1 ? 24.0F : semitones(generator);
    ASSERT_TRUE(processor.set_param(0, next));
    if (round == 10) processor.reset();
    // Latency must hold through pitch changes and the reset in round 10, because callers use it to
    // line up the audio.
    ASSERT_EQ(processor.latency(), latency);
  }
  EXPECT_EQ(processor.shortfall_frames(), 0U);
}

TEST(PitchShift, FewerChannelsOrAnEmptyRangeChangeNothing) {
  auto processor = shifter(5, 0, 2);
  ChannelList mono = testing::noise_channels(1, 4096, 52);
  const ChannelList original = mono;
  // One channel for a processor built for two: it must leave the audio alone and not read a second
  // pointer.
  testing::run_whole(*processor, mono);
  EXPECT_EQ(mono, original);
  ChannelList stereo = testing::noise_channels(2, 100, 53);
  const ChannelList stereo_original = stereo;
  const auto ptrs = testing::pointers(stereo);
  processor->process(ptrs, 50, 50);
  EXPECT_EQ(stereo, stereo_original);
}

TEST(PitchShift, ClampsSemitonesAndCents) {
  const Effect far(session::PitchShift{.semitones = 30.0F, .cents = -150.0F});
  const Effect sanitized = sanitized_effect(far);
  EXPECT_EQ(*sanitized.param(0), 24.0F);
  EXPECT_EQ(*sanitized.param(1), -100.0F);
  auto processor = shifter(0, 0);
  // NaN at a valid index is still accepted. Index 2 is refused because there are just two
  // parameters, semitones and cents.
  EXPECT_TRUE(processor->set_param(1, std::nanf("")));
  EXPECT_FALSE(processor->set_param(2, 1.0F));
}

}  // namespace
}  // namespace sound_app::dsp
