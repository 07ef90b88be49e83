/*
 * Checks time_stretch_buffer, which takes a buffer, a wanted length in frames and a pitch shift in
 * semitones. Length and pitch are tested as independent: the output has exactly the asked length,
 * and a tone moves only when a shift is given. Pitch is measured by counting sign changes in the
 * middle of the output, away from its ends.
 */
#include "dsp/offline/time_stretch.h"

#include <gtest/gtest.h>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

// Frequency of the strongest zero-crossing rate: crossings per second / 2.
double crossing_frequency(const std::vector<float>& x, std::uint32_t rate, std::size_t from,
                          std::size_t to) {
  std::size_t crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    // Zero counts as positive, so a sample that lands exactly on zero does not add a second
    // crossing.
    if ((x[i - 1] < 0.0f) != (x[i] < 0.0f)) ++crossings;
  }
  // A sine crosses twice per cycle: 2000 crossings in 96000 frames at 48000 Hz give 500 Hz. The
  // range must not be empty.
  return static_cast<double>(crossings) * rate / (2.0 * static_cast<double>(to - from));
}

TEST(TimeStretch, ReturnsExactlyTheAskedLength) {
  for (const std::size_t n : {100u, 4801u, 48000u}) {
    const AudioBuffer input =
        buffer_of({sine(440.0, 0.5, 48000, n), sine(660.0, 0.5, 48000, n)}, 48000);
    for (const std::size_t m : {std::size_t{1}, n / 2, 2 * n, n}) {
      // Skips ratios that would be refused. One frame from 100 is exactly 0.01 and is still
      // tested; one from 4801 is not.
      if (static_cast<double>(m) / n < 0.01) continue;
      const auto out = time_stretch_buffer(input, m, 0.0f);
      ASSERT_TRUE(out.has_value()) << n << " -> " << m;
      ASSERT_EQ(out->channels.size(), 2u);
      EXPECT_EQ(out->channels[0].size(), m) << n << " -> " << m;
      EXPECT_EQ(out->channels[1].size(), m) << n << " -> " << m;
      EXPECT_EQ(out->sample_rate, 48000u);
      if (m >= 4800) {  // the end is stretched audio, not padding
        EXPECT_GT(testing::rms(out->channels[0], m - m / 20, m), 0.05) << n << " -> " << m;
      }
    }
  }
}

TEST(TimeStretch, EmptyInputs) {
  const auto no_channels = time_stretch_buffer(buffer_of({}, 44100), 500, 0.0f);
  ASSERT_TRUE(no_channels.has_value());
  EXPECT_TRUE(no_channels->channels.empty());
  EXPECT_EQ(no_channels->sample_rate, 44100u);

  // Channels without frames have nothing to stretch, yet still come out at the asked length,
  // filled with silence.
  const auto no_frames = time_stretch_buffer(buffer_of({{}, {}}, 44100), 700, 3.0f);
  ASSERT_TRUE(no_frames.has_value());
  ASSERT_EQ(no_frames->channels.size(), 2u);
  EXPECT_EQ(no_frames->channels[1], std::vector<float>(700, 0.0f));
}

TEST(TimeStretch, RefusesSqueezingBelowAHundredth) {
  const AudioBuffer input = buffer_of({sine(440.0, 0.5, 48000, 48000)}, 48000);
  // The limit for 48000 frames is 480: 479 is refused here, and 480 is accepted below.
  for (const std::size_t m : {std::size_t{0}, std::size_t{1}, std::size_t{479}}) {
    const auto out = time_stretch_buffer(input, m, 0.0f);
    ASSERT_FALSE(out.has_value()) << m;
    EXPECT_EQ(out.error(), base::AudioError::invalid_request("audio too short to stretch"));
  }
  EXPECT_TRUE(time_stretch_buffer(input, 480, 0.0f).has_value());
}

TEST(TimeStretch, KeepsPitchWhenStretchingAndMovesItWhenAsked) {
  const std::uint32_t rate = 48000;
  const AudioBuffer input = buffer_of({sine(500.0, 0.5, rate, 2 * rate)}, rate);
  const auto longer = time_stretch_buffer(input, 3 * rate, 0.0f);
  ASSERT_TRUE(longer.has_value());
  // Measures from 0.5 s to 2.5 s of the 3 s output, leaving out both ends.
  EXPECT_NEAR(crossing_frequency(longer->channels[0], rate, rate / 2, 5 * rate / 2), 500.0, 10.0);

  // The length stays the same, so the 12 semitones alone double 500 Hz to 1000 Hz.
  const auto octave_up = time_stretch_buffer(input, 2 * rate, 12.0f);
  ASSERT_TRUE(octave_up.has_value());
  EXPECT_NEAR(crossing_frequency(octave_up->channels[0], rate, rate / 2, 3 * rate / 2), 1000.0,
              20.0);

  // A shift that is not a number acts as no shift: the call succeeds and the tone stays at 500 Hz.
  const auto not_a_number = time_stretch_buffer(input, 2 * rate, NAN);
  ASSERT_TRUE(not_a_number.has_value());
  EXPECT_NEAR(crossing_frequency(not_a_number->channels[0], rate, rate / 2, 3 * rate / 2), 500.0,
              10.0);
}

}  // namespace
}  // namespace sound_app::dsp
