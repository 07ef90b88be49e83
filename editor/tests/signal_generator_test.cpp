// The generator's sounds by themselves: lengths, levels, waves, noise colours and keypad tones.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/analysis/spectrum.h"
#include "editor/actions/signal_generator.h"

namespace sound_app::editor {
namespace {

using sheets::GenerateRequest;

// Kind 0 is a periodic tone, with wave 0, the sine, unless a test asks for another. Levels are in
// dB, 0 being full scale.
GenerateRequest tone(float frequency, float level, float seconds, std::uint64_t wave = 0) {
  GenerateRequest request;
  request.kind = 0;
  request.wave = wave;
  request.frequency = frequency;
  request.level = level;
  request.seconds = seconds;
  return request;
}

// Kind 1 is noise. The level defaults to 0 dB, so the samples come out unscaled and can be
// compared with the raw sequence.
GenerateRequest noise(std::uint64_t colour, float seconds, float level = 0.0f) {
  GenerateRequest request;
  request.kind = 1;
  request.colour = colour;
  request.level = level;
  request.seconds = seconds;
  return request;
}

// Kind 3 is keypad tones. No seconds are set, because the length follows from the digits.
GenerateRequest phone(std::string digits, float level = 0.0f) {
  GenerateRequest request;
  request.kind = 3;
  request.digits = std::move(digits);
  request.level = level;
  return request;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A refusal is reported
// with its message and gives an empty buffer.
dsp::AudioBuffer made(const GenerateRequest& request, std::uint32_t rate = 48000, std::size_t channels = 1) {
  auto buffer = generate_signal(request, rate, channels);
  EXPECT_TRUE(buffer) << (buffer ? "" : buffer.error().message());
  return buffer ? std::move(*buffer) : dsp::AudioBuffer{};
}

// The largest absolute value, so negative swings count too; 0 for no samples.
float peak(const std::vector<float>& samples) {
  float most = 0.0f;
  for (const float s : samples) most = std::max(most, std::abs(s));
  return most;
}

// -6 dB is a factor of 10^(-6/20), about 0.501, which the sine must reach at its crest. One second
// at 48000 gives exactly 48000 frames in both channels.
TEST(SignalGenerator, ASineFillsEveryChannelAlikeAtItsLevel) {
  const dsp::AudioBuffer buffer = made(tone(1000.0f, -6.0f, 1.0f), 48000, 2);
  ASSERT_EQ(buffer.channels.size(), 2u);
  EXPECT_EQ(buffer.frames(), 48000u);
  EXPECT_EQ(buffer.channels[0], buffer.channels[1]);
  EXPECT_NEAR(peak(buffer.channels[0]), 0.501f, 0.001f);
  EXPECT_EQ(buffer.sample_rate, 48000u);
}

TEST(SignalGenerator, FrequenciesAndLevelsAreHeldInRange) {
  // Above half the rate: sin(pi k), all at or near 0.
  EXPECT_LT(peak(made(tone(30000.0f, 0.0f, 0.1f), 44100).channels[0]), 1e-4f);
  // The lowest frequency is 1 Hz, and 0, negative and NaN inputs must give the very same samples
  // as asking for 1.
  const std::vector<float> one_hz = made(tone(1.0f, 0.0f, 0.1f)).channels[0];
  EXPECT_EQ(made(tone(0.0f, 0.0f, 0.1f)).channels[0], one_hz);
  EXPECT_EQ(made(tone(-50.0f, 0.0f, 0.1f)).channels[0], one_hz);
  EXPECT_EQ(made(tone(NAN, 0.0f, 0.1f)).channels[0], one_hz);
  // Wave 1 is the square, which sits at full level from its first sample, so its peak is the level
  // itself. 3 dB and NaN both come out as 0 dB, a peak of 1.
  EXPECT_FLOAT_EQ(peak(made(tone(100.0f, 3.0f, 0.1f, 1)).channels[0]), 1.0f);
  EXPECT_FLOAT_EQ(peak(made(tone(100.0f, NAN, 0.1f, 1)).channels[0]), 1.0f);
  // By the formula, -150 dB would still be about 3e-8. Exactly 0 shows that so low a level is made
  // true silence.
  EXPECT_EQ(peak(made(tone(100.0f, -150.0f, 0.1f, 1)).channels[0]), 0.0f);
}

// -6.0206 dB is a factor of 0.5, so the shapes can be read off directly. The saw, wave 2, rises
// from -0.5 to 0.5 over a period and is at -0.25 after a quarter; the triangle, wave 3, reaches
// its top at half a period and so crosses 0 at a quarter. The unknown wave 9 behaves as wave 3.
TEST(SignalGenerator, EachWaveStartsWhereItsShapeDoes) {
  struct Case {
    std::uint64_t wave;
    float first;
    float quarter;  // a quarter period in
  };
  // 100 Hz at 48 kHz: a period of 480 samples.
  const std::vector<Case> cases = {{0, 0.0f, 0.5f}, {1, 0.5f, 0.5f}, {2, -0.5f, -0.25f}, {3, -0.5f, 0.0f}, {9, -0.5f, 0.0f}};
  for (const Case& c : cases) {
    const std::vector<float> samples = made(tone(100.0f, -6.0206f, 0.1f, c.wave)).channels[0];
    EXPECT_NEAR(samples[0], c.first, 1e-4f) << c.wave;
    // A quarter of the 480-sample period is 120 samples.
    EXPECT_NEAR(samples[120], c.quarter, 1e-4f) << c.wave;
  }
}

// Seconds times rate is rounded to the nearest frame: 0.00001 s is 0.48 frames and gives 0, while
// 0.0000105 s is 0.504 and gives 1. One day is the longest length allowed, itself included;
// longer, negative and NaN lengths are refused.
TEST(SignalGenerator, DurationsBecomeFramesOrAreRefused) {
  struct Case {
    float seconds;
    std::optional<std::uint64_t> frames;
  };
  const std::vector<Case> cases = {
      {86400.0f, 86400ull * 48000}, {0.0f, 0}, {0.00001f, 0}, {0.0000105f, 1},
      {86400.5f, std::nullopt},     {-1.0f, std::nullopt},   {NAN, std::nullopt},
  };
  for (const Case& c : cases) {
    // Asks for the length alone, so the full day of 4,147,200,000 frames is checked without making
    // its samples.
    const auto frames = generated_frames(tone(440.0f, 0.0f, c.seconds), 48000);
    if (c.frames) {
      EXPECT_EQ(frames, *c.frames) << c.seconds;
    } else {
      ASSERT_FALSE(frames) << c.seconds;
      EXPECT_EQ(frames.error().message(), "invalid request: duration out of range");
      // The generator itself must refuse these lengths too, not only the length calculation.
      EXPECT_FALSE(generate_signal(noise(0, c.seconds), 48000, 1));
    }
  }
}

// At 0 dB the white samples are the generator's own values, so a change to its seed, its step or
// its scaling to floats shows here.
TEST(SignalGenerator, WhiteNoiseFollowsItsGenerator) {
  // The first eight values of the xorshift sequence from 24301, worked out apart.
  const std::array<float, 8> expected{-0.12199074f, -0.477914035f, 0.437336087f, 0.192800045f,
                                      0.0626884699f, 0.988801718f, -0.539217114f, 0.0423704386f};
  const std::vector<float> white = made(noise(0, 0.01f)).channels[0];
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_FLOAT_EQ(white[k], expected[k]) << k;
}

// Adding a channel must not alter the first one, and the second must not repeat it, for filtered
// noise as well as white.
TEST(SignalGenerator, TheSecondChannelContinuesTheSequence) {
  for (const std::uint64_t colour : {0u, 1u, 2u}) {
    const dsp::AudioBuffer mono = made(noise(colour, 0.1f), 48000, 1);
    const dsp::AudioBuffer stereo = made(noise(colour, 0.1f), 48000, 2);
    EXPECT_EQ(mono.channels[0], stereo.channels[0]) << colour;
    EXPECT_NE(stereo.channels[0], stereo.channels[1]) << colour;
  }
}

TEST(SignalGenerator, EachChannelsNoiseStartsWhereTheChannelBeforeEnded) {
  // 4,800 frames a channel; the white sequence of a mono sound five channels long as the oracle.
  const std::vector<float> sequence = made(noise(0, 0.5f)).channels[0];
  for (const std::size_t channels : {2u, 3u, 5u}) {
    const dsp::AudioBuffer white = made(noise(0, 0.1f), 48000, channels);
    for (std::size_t c = 0; c < channels; ++c) {
      // Channel c covers samples c * 4800 up to (c + 1) * 4800 of the long sequence; channel 2,
      // for example, covers 9600 to 14400. The 0.5 s mono sound has 24000 samples, just enough for
      // five channels.
      const auto from = sequence.begin() + static_cast<std::ptrdiff_t>(c * 4800);
      EXPECT_EQ(white.channels[c], std::vector<float>(from, from + 4800)) << channels << " channels, channel " << c;
    }
  }
  // A channel's filtered noise does not depend on how many channels follow it.
  for (const std::uint64_t colour : {1u, 2u}) {
    const dsp::AudioBuffer three = made(noise(colour, 0.1f), 48000, 3);
    const dsp::AudioBuffer five = made(noise(colour, 0.1f), 48000, 5);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(three.channels[c], five.channels[c]) << colour << ", channel " << c;
  }
}

// The least-squares slope of the spectrum in dB per octave from 100 Hz to 5 kHz.
double slope_per_octave(const dsp::AudioBuffer& buffer) {
  constexpr std::size_t kSize = 8192;
  const std::vector<float> levels = *dsp::spectrum_db(buffer.channels, kSize);
  // Bins are about 5.86 Hz apart, so the range kept below is bins 18 to 853.
  const double bin_hz = 48000.0 / kSize;
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const double hz = k * bin_hz;
    // Also leaves out bin 0, whose logarithm would be minus infinity and spoil every sum.
    if (hz < 100.0 || hz > 5000.0) continue;
    // With log2 of the frequency as x, one unit is one octave, so the fitted slope is already in
    // dB per octave.
    const double x = std::log2(hz);
    n += 1;
    sx += x;
    sy += levels[k];
    sxx += x * x;
    sxy += x * levels[k];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// White is flat, colour 1 loses 3 dB with each doubling of the frequency and colour 2 loses 6. An
// unknown colour, 7 here, falls like colour 2. The tolerance of 1 dB allows for the noise's
// randomness.
TEST(SignalGenerator, NoiseColoursFallByTheirSlopes) {
  struct Case {
    std::uint64_t colour;
    double slope;
  };
  for (const Case& c : std::vector<Case>{{0, 0.0}, {1, -3.0}, {2, -6.0}, {7, -6.0}}) {
    EXPECT_NEAR(slope_per_octave(made(noise(c.colour, 20.0f, -6.0f))), c.slope, 1.0) << c.colour;
  }
}

// The power of `hz` in the samples, by Goertzel's recurrence.
double goertzel(std::span<const float> samples, double hz, double rate) {
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
  double s1 = 0, s2 = 0;
  for (const float x : samples) {
    const double s0 = x + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The key A lies in the row of 697 Hz and the column of 1633 Hz, and its lower-case letter is
// accepted. Each must have over 100 times the power, 20 dB, of the six other keypad frequencies.
TEST(SignalGenerator, KeypadTonesSoundTheirRowAndColumn) {
  const dsp::AudioBuffer buffer = made(phone("1a", -6.0f));
  // Two keys of 120 ms tone and 80 ms pause.
  ASSERT_EQ(buffer.frames(), 19200u);
  // The second key starts after 5760 samples of tone and 3840 of pause, at 9600; the span takes
  // its tone without the pause after it.
  const std::span<const float> second(buffer.channels[0].data() + 9600, 5760);
  const double low = goertzel(second, 697, 48000);
  const double high = goertzel(second, 1633, 48000);
  for (const double other : {770.0, 852.0, 941.0, 1209.0, 1336.0, 1477.0}) {
    EXPECT_GT(low, 100 * goertzel(second, other, 48000)) << other;
    EXPECT_GT(high, 100 * goertzel(second, other, 48000)) << other;
  }
  EXPECT_EQ(buffer.channels[0][0], 0.0f);  // the envelope starts at 0
  // Samples 5760 to 9600 are the pause after the first key and must be exactly 0, with no tail of
  // the tone.
  EXPECT_EQ(peak(std::vector<float>(buffer.channels[0].begin() + 5760, buffer.channels[0].begin() + 9600)), 0.0f);
  EXPECT_LE(peak(buffer.channels[0]), 0.5012f);  // -6 dB, shared by the two sines
}

// Skipped characters take no time: "1 - 2" equals "12" sample for sample, and a text without keys
// gives 0 frames. There are two limits: at most 200 keys sound, and a text of over 1000 characters
// is refused instead of cut.
TEST(SignalGenerator, OtherCharactersAreSkippedAndLongTextsCut) {
  EXPECT_EQ(made(phone("1 - 2")).channels[0], made(phone("12")).channels[0]);
  EXPECT_EQ(made(phone("xyz é")).frames(), 0u);
  EXPECT_EQ(made(phone(std::string(300, '5'))).frames(), 200u * 9600);
  EXPECT_EQ(made(phone(std::string(1000, '5'))).frames(), 200u * 9600);
  const auto refused = generate_signal(phone(std::string(1001, '5')), 48000, 1);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "invalid request: too many digits");
}

// Kind 2 ignores the level; half a second at 8000 is 4000 frames.
TEST(SignalGenerator, SilenceIsZerosOfTheLength) {
  GenerateRequest request;
  request.kind = 2;
  request.seconds = 0.5f;
  const dsp::AudioBuffer buffer = made(request, 8000, 3);
  ASSERT_EQ(buffer.channels.size(), 3u);
  EXPECT_EQ(buffer.frames(), 4000u);
  EXPECT_EQ(peak(buffer.channels[2]), 0.0f);
}

}  // namespace
}  // namespace sound_app::editor
