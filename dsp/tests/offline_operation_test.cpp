/*
 * Runs apply_offline_operation on synthetic buffers and checks the audio it leaves behind. The
 * operation edits the buffer in place and reports success or an AudioError, so tests that need the
 * input afterwards copy it first. The last argument points to a noise profile, which is nullptr
 * where the operation does not need one. Later tests send one list with all kinds through empty
 * audio, and several kinds through NaN settings.
 */
#include "dsp/offline/offline_operation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/offline/fades.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

// Builds the expected error, so that a refusal is compared by its whole value and not only by its
// text.
base::AudioError refused(const char* text) { return base::AudioError::invalid_request(text); }

// With a constant 1.0 as input, the samples after a fade are the gain curve itself.
AudioBuffer ones(std::size_t frames, std::size_t channels = 1) {
  return buffer_of(ChannelList(channels, std::vector<float>(frames, 1.0f)), 48000);
}

float peak_of(const AudioBuffer& buffer) {
  // Starting at zero makes a buffer without channels or frames report a peak of 0.
  float peak = 0.0f;
  for (const auto& channel : buffer.channels) {
    for (const float x : channel) peak = std::fmax(peak, std::fabs(x));
  }
  return peak;
}

TEST(OfflineOperation, FadesFollowTheHalfSampleOffset) {
  AudioBuffer in = ones(4);
  ASSERT_TRUE(apply_offline_operation(in, {OfflineOp::FadeIn{0}}, nullptr));
  // The gain is taken at the middle of each frame, (i + 0.5) / n. With 4 frames, frame 0 gets 0.5
  // / 4 = 0.125 and frame 3 gets 3.5 / 4 = 0.875, so neither end reaches exactly 0 or 1.
  EXPECT_EQ(in.channels[0], (std::vector<float>{0.125f, 0.375f, 0.625f, 0.875f}));
  AudioBuffer out = ones(4);
  ASSERT_TRUE(apply_offline_operation(out, {OfflineOp::FadeOut{0}}, nullptr));
  EXPECT_EQ(out.channels[0], (std::vector<float>{0.875f, 0.625f, 0.375f, 0.125f}));
  AudioBuffer empty = buffer_of({{}}, 48000);
  EXPECT_TRUE(apply_offline_operation(empty, {OfflineOp::FadeIn{2}}, nullptr));
}

TEST(OfflineOperation, FadeShapesInTheSessionOrder) {
  // Two inner points tell the curves apart where one would not: Linear and SCurve both give 0.5 at
  // the middle, but 0.25 and 0.1464 at a quarter.
  struct Case {
    std::uint8_t shape;
    float at_half;
    float at_quarter;
  };
  // The shape numbers are part of the contract, so the rows use raw values. The expected figures
  // fit x, sin(x * pi / 2), 1 - (1 - x)^3, x^3 and (1 - cos(pi * x)) / 2; for Exponential at a
  // quarter, 0.25^3 = 0.015625.
  const Case cases[] = {
      {0, 0.5f, 0.25f},                          // Linear
      {1, std::sqrt(0.5f), 0.38268343f},         // EqualPower
      {2, 0.875f, 1.0f - 0.75f * 0.75f * 0.75f}, // Logarithmic
      {3, 0.125f, 0.015625f},                    // Exponential
      {4, 0.5f, 0.14644661f},                    // SCurve
      {9, 0.5f, 0.14644661f},                    // 4 and above: SCurve
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(fade_curve(c.shape, 0.5f), c.at_half, 1e-6f) << int(c.shape);
    EXPECT_NEAR(fade_curve(c.shape, 0.25f), c.at_quarter, 1e-6f) << int(c.shape);
    // Whatever the shape, a curve starts at 0 and ends at 1.
    EXPECT_NEAR(fade_curve(c.shape, 0.0f), 0.0f, 1e-6f) << int(c.shape);
    EXPECT_NEAR(fade_curve(c.shape, 1.0f), 1.0f, 1e-6f) << int(c.shape);
  }
}

TEST(OfflineOperation, PeakNormalizeNeverGoesAboveFullScale) {
  // A target above 0 dB is held at full scale, and NaN ends there too, so the three rounds expect
  // the same peak of 1.0.
  for (const float target : {3.0f, 0.0f, NAN}) {
    AudioBuffer buffer = buffer_of({sine(440.0, 0.25, 48000, 4800)}, 48000);
    ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::PeakNormalize{target}}, nullptr));
    EXPECT_NEAR(peak_of(buffer), 1.0f, 1e-6f) << target;
  }
  AudioBuffer quieter = buffer_of({sine(440.0, 0.25, 48000, 4800)}, 48000);
  ASSERT_TRUE(apply_offline_operation(quieter, {OfflineOp::PeakNormalize{-6.0f}}, nullptr));
  // -6 dB is a factor of 10^(-6 / 20) = 0.501187.
  EXPECT_NEAR(peak_of(quieter), 0.501187f, 1e-5f);
  AudioBuffer silent = buffer_of({std::vector<float>(100, 0.0f)}, 48000);
  // Silence has no peak to scale from, so the operation succeeds and leaves the zeros alone.
  ASSERT_TRUE(apply_offline_operation(silent, {OfflineOp::PeakNormalize{0.0f}}, nullptr));
  EXPECT_EQ(silent.channels[0], std::vector<float>(100, 0.0f));
}

TEST(OfflineOperation, OutOfRangeSettingsAreRefusedBeforeAnythingChanges) {
  struct Case {
    OfflineOp op;
    const char* text;
  };
  // The finite values lie outside the accepted ranges, several of them only just, such as 9.9 and
  // 1000.1 for Stretch. NaN needs its own rows because it compares false with both limits of a
  // range. The NoiseReduction settings are in range; that row is refused because no profile is
  // passed.
  const Case cases[] = {
      {{OfflineOp::Stretch{9.9f}}, "stretch out of range"},
      {{OfflineOp::Stretch{1000.1f}}, "stretch out of range"},
      {{OfflineOp::Stretch{NAN}}, "stretch out of range"},
      {{OfflineOp::Transpose{36.5f}}, "pitch out of range"},
      {{OfflineOp::Transpose{-37.0f}}, "pitch out of range"},
      {{OfflineOp::Transpose{NAN}}, "pitch out of range"},
      {{OfflineOp::Speed{4.9f}}, "speed out of range"},
      {{OfflineOp::Speed{2000.5f}}, "speed out of range"},
      {{OfflineOp::Speed{NAN}}, "speed out of range"},
      {{OfflineOp::Speed{INFINITY}}, "speed out of range"},
      {{OfflineOp::NoiseReduction{12.0f, 1.0f, 0.5f}}, "learn a noise profile first"},
  };
  const AudioBuffer original = buffer_of({sine(440.0, 0.5, 48000, 4800)}, 48000);
  for (const Case& c : cases) {
    AudioBuffer buffer = original;
    const auto result = apply_offline_operation(buffer, c.op, nullptr);
    ASSERT_FALSE(result.has_value()) << c.text;
    EXPECT_EQ(result.error(), refused(c.text));
    // A refusal must come before the first write, so the caller still has the original audio.
    EXPECT_EQ(buffer.channels, original.channels) << c.text;
  }
}

TEST(OfflineOperation, NoiseReductionNeedsAFittingProfile) {
  const AudioBuffer original = buffer_of({sine(440.0, 0.5, 48000, 4800)}, 48000);
  // A fitting profile pairs 2048 with 2048 / 2 + 1 = 1025 values. The first one here keeps that
  // relation but has the wrong size, 1024 with 513; the second has the right size but is one value
  // short.
  for (const NoiseProfile& profile : {NoiseProfile{1024, std::vector<float>(513, 0.1f)},
                                      NoiseProfile{2048, std::vector<float>(1024, 0.1f)}}) {
    AudioBuffer buffer = original;
    const auto result =
        apply_offline_operation(buffer, {OfflineOp::NoiseReduction{12.0f, 1.0f, 0.5f}}, &profile);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), refused("the noise profile does not fit"));
    EXPECT_EQ(buffer.channels, original.channels);
  }
  const NoiseProfile fitting{2048, std::vector<float>(1025, 0.001f)};
  AudioBuffer buffer = original;
  EXPECT_TRUE(
      apply_offline_operation(buffer, {OfflineOp::NoiseReduction{12.0f, 1.0f, 0.5f}}, &fitting));
}

TEST(OfflineOperation, StretchAndTransposeKeepTheRate) {
  const AudioBuffer original =
      buffer_of({sine(440.0, 0.5, 48000, 48000), sine(440.0, 0.5, 48000, 48000)}, 48000);
  AudioBuffer same = original;
  // 100 percent must give back exactly the same number of frames, with no rounding drift.
  ASSERT_TRUE(apply_offline_operation(same, {OfflineOp::Stretch{100.0f}}, nullptr));
  EXPECT_EQ(same.frames(), 48000u);
  AudioBuffer longer = original;
  ASSERT_TRUE(apply_offline_operation(longer, {OfflineOp::Stretch{150.0f}}, nullptr));
  // The setting is a percentage of the length: 48000 * 1.5 = 72000. The second channel is checked
  // as well, because both must stay equally long.
  EXPECT_EQ(longer.frames(), 72000u);
  EXPECT_EQ(longer.channels[1].size(), 72000u);
  EXPECT_EQ(longer.sample_rate, 48000u);
  AudioBuffer higher = original;
  ASSERT_TRUE(apply_offline_operation(higher, {OfflineOp::Transpose{12.0f}}, nullptr));
  // Transposing by an octave moves the pitch but not the length, unlike Speed.
  EXPECT_EQ(higher.frames(), 48000u);
}

TEST(OfflineOperation, SpeedActsLikeATapeAndKeepsTheRateLabel) {
  AudioBuffer buffer = buffer_of({sine(440.0, 0.5, 48000, 48000)}, 48000);
  ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::Speed{200.0f}}, nullptr));
  EXPECT_EQ(buffer.sample_rate, 48000u);
  // Double speed leaves half the frames, 48000 / 2 = 24000, give or take two for rounding at the
  // ends. With the rate label unchanged, the shorter audio plays faster and higher.
  EXPECT_NEAR(static_cast<double>(buffer.frames()), 24000.0, 2.0);
  // An octave higher: 880 Hz crossings.
  std::size_t crossings = 0;
  const auto& x = buffer.channels[0];
  // Counts sign changes between neighbours, where a true comparison adds 1. The loop covers 19999
  // pairs and stays away from both ends of the resampled audio.
  for (std::size_t i = 2001; i < 22000; ++i) crossings += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
  // A sine crosses zero twice per cycle, hence the 2. One crossing more or less moves the result
  // by about 1.2 Hz, so the tolerance of 5 Hz allows roughly four.
  EXPECT_NEAR(crossings * 48000.0 / (2.0 * 19999.0), 880.0, 5.0);
}

TEST(OfflineOperation, DeClipLowersByTheMagnitudeOfItsSetting) {
  const AudioBuffer original = buffer_of({sine(200.0, 0.5, 48000, 4800)}, 48000);
  // Both signs must lower the audio by 3 dB; a positive setting does not raise it.
  for (const float lower : {-3.0f, 3.0f}) {
    AudioBuffer buffer = original;
    ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::DeClip{1.0f, lower}}, nullptr));
    // Detection at the peak itself finds no flat top; only the lowering remains.
    EXPECT_NEAR(20.0 * std::log10(peak_of(buffer) / peak_of(original)), -3.0, 0.01) << lower;
  }
  AudioBuffer silenced = original;
  ASSERT_TRUE(apply_offline_operation(silenced, {OfflineOp::DeClip{0.9f, -200.0f}}, nullptr));
  // A plain gain of -200 dB would leave about 5e-11 of the 0.5 peak, which a float can hold. The
  // exact zero therefore means that so low a setting counts as silence.
  EXPECT_EQ(peak_of(silenced), 0.0f);
  AudioBuffer not_a_number = original;
  ASSERT_TRUE(apply_offline_operation(not_a_number, {OfflineOp::DeClip{NAN, NAN}}, nullptr));
  EXPECT_TRUE(std::isfinite(peak_of(not_a_number)));
  // The peak started at about 0.5, so staying above 0.4 means that NaN settings lower the audio by
  // less than 2 dB.
  EXPECT_GT(peak_of(not_a_number), 0.4f);
}

// Blocks of 10 ms at 48 kHz are 480 frames.
AudioBuffer tone_with_pause(std::size_t pause_frames) {
  // One second of tone on both sides of the pause. 48000 frames are 100 whole blocks, so the pause
  // starts on a block boundary.
  const std::size_t lead = 480 * 100;
  std::vector<float> x = sine(300.0, 0.5, 48000, lead * 2 + pause_frames);
  // The sine is made for the full length first and then zeroed in the middle, so its phase runs on
  // under the pause.
  std::fill_n(x.begin() + lead, pause_frames, 0.0f);
  return buffer_of({x, x}, 48000);
}

TEST(OfflineOperation, ShortenSilencesKeepsAShortPause) {
  // The settings are the level in dB below which audio counts as silent, the shortest pause to act
  // on in ms, and the length in ms that remains of it.
  const OfflineOp op{OfflineOp::ShortenSilences{-50.0f, 500.0f, 200.0f}};
  AudioBuffer long_pause = tone_with_pause(96000);
  const AudioBuffer before = long_pause;
  ASSERT_TRUE(apply_offline_operation(long_pause, op, nullptr));
  // 2 s of pause become 200 ms: 4800 frames from its start, 4800 before its end.
  EXPECT_EQ(long_pause.frames(), before.frames() - 96000 + 9600);
  // Must equal the lead in tone_with_pause, or the comparisons below look at the wrong frames.
  const std::size_t lead = 48000;
  // The comparison stops 240 frames, or 5 ms, before the cut, so the samples next to the join are
  // free to differ.
  for (std::size_t i = 0; i < lead + 4800 - 240; ++i) ASSERT_EQ(long_pause.channels[0][i], before.channels[0][i]) << i;
  // Behind the cut, audio has moved forward by 96000 - 9600 = 86400 frames. Checking the head on
  // channel 0 and the tail on channel 1 shows that both were cut.
  for (std::size_t i = lead + 4800; i < long_pause.frames(); ++i) {
    ASSERT_EQ(long_pause.channels[1][i], before.channels[1][i + 96000 - 9600]) << i;
  }

  // 40 blocks of 10 ms are 400 ms, less than the 500 ms minimum, so nothing may be cut.
  AudioBuffer short_pause = tone_with_pause(480 * 40);
  const AudioBuffer unchanged = short_pause;
  ASSERT_TRUE(apply_offline_operation(short_pause, op, nullptr));
  EXPECT_EQ(short_pause.channels, unchanged.channels);
}

TEST(OfflineOperation, ShortenSilencesWithANanLevelFindsNoPause) {
  AudioBuffer buffer = tone_with_pause(96000);
  const AudioBuffer before = buffer;
  // The pause is the same one that -50 dB shortens in the test above. With NaN as the level even
  // exact zeros must not count as silent.
  ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::ShortenSilences{NAN, 500.0f, 200.0f}},
                                      nullptr));
  EXPECT_EQ(buffer.channels, before.channels);
}

TEST(OfflineOperation, ReverseTwiceGivesTheBufferBack) {
  const AudioBuffer original = buffer_of({sine(440.0, 0.5, 48000, 1001), sine(100.0, 0.2, 48000, 1001)}, 48000);
  AudioBuffer buffer = original;
  ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::Reverse{}}, nullptr));
  // Reversing twice would also hold for an operation that does nothing, so the first pass is
  // checked on its own.
  EXPECT_EQ(buffer.channels[0].front(), original.channels[0].back());
  ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::Reverse{}}, nullptr));
  EXPECT_EQ(buffer.channels, original.channels);
}

TEST(OfflineOperation, SilenceHasNoLoudnessToNormalise) {
  // No gain can bring zeros to -16 LUFS. Both kinds must treat that as success with nothing to do,
  // not as an error.
  for (const OfflineOp& op : {OfflineOp{OfflineOp::LoudnessNormalize{-16.0}},
                              OfflineOp{OfflineOp::MatchLoudness{-16.0, -1.0}}}) {
    AudioBuffer buffer = buffer_of({std::vector<float>(48000, 0.0f)}, 48000);
    ASSERT_TRUE(apply_offline_operation(buffer, op, nullptr));
    EXPECT_EQ(buffer.channels[0], std::vector<float>(48000, 0.0f));
  }
}

TEST(OfflineOperation, DeClickRemovesASpikeAtAnySensitivity) {
  // Sensitivities far outside the usual span, and NaN, must still leave a detector that works.
  for (const float sensitivity : {-5.0f, 1.0f, 10.0f, 40.0f, NAN}) {
    std::vector<float> x(4096, 0.0f);
    // A single sample among zeros: a repair drawn from its neighbours gives exactly 0, so the peak
    // can be compared without a tolerance.
    x[2000] = 0.5f;
    AudioBuffer buffer = buffer_of({x}, 48000);
    ASSERT_TRUE(apply_offline_operation(buffer, {OfflineOp::DeClick{sensitivity}}, nullptr));
    EXPECT_EQ(peak_of(buffer), 0.0f) << sensitivity;
  }
}

}  // namespace
}  // namespace sound_app::dsp

namespace sound_app::dsp {
namespace {

// Every kind, with settings inside its ranges.
std::vector<OfflineOp> every_kind() {
  // A new kind has to be added here by hand before the empty audio test below can reach it.
  return {
      {OfflineOp::PeakNormalize{-1.0f}},
      {OfflineOp::LoudnessNormalize{-16.0}},
      {OfflineOp::MatchLoudness{-16.0, -1.0}},
      {OfflineOp::FadeIn{1}},
      {OfflineOp::FadeOut{4}},
      {OfflineOp::Reverse{}},
      {OfflineOp::Stretch{150.0f}},
      {OfflineOp::Transpose{3.0f}},
      {OfflineOp::Speed{150.0f}},
      {OfflineOp::ShortenSilences{-50.0f, 500.0f, 200.0f}},
      {OfflineOp::NoiseReduction{12.0f, 1.5f, 0.5f}},
      {OfflineOp::AdaptiveNoiseReduction{12.0f, 1.5f, 0.5f}},
      {OfflineOp::HissReduction{12.0f, 2.0f, 0.5f, 4000.0f}},
      {OfflineOp::DeClick{5.0f}},
      {OfflineOp::DeClip{0.9f, -3.0f}},
  };
}

TEST(OfflineOperation, EveryKindCopesWithEmptyAudio) {
  // Without a fitting profile, NoiseReduction would be refused and never get as far as the empty
  // audio.
  const NoiseProfile profile{2048, std::vector<float>(1025, 0.01f)};
  for (const OfflineOp& op : every_kind()) {
    const auto kind = static_cast<int>(op.kind());
    // Two forms of empty are tested: channels that hold no frames, and further down no channels at
    // all.
    AudioBuffer frameless = testing::buffer_of({{}, {}}, 48000);
    const auto on_frameless = apply_offline_operation(frameless, op, &profile);
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // result that holds a value.
    ASSERT_TRUE(on_frameless.has_value()) << kind << ": " << on_frameless.error().message();
    ASSERT_EQ(frameless.channels.size(), 2u) << kind;
    EXPECT_EQ(frameless.frames(), 0u) << kind;

    AudioBuffer channelless = testing::buffer_of({}, 48000);
    const auto on_channelless = apply_offline_operation(channelless, op, &profile);
    // Loudness matching needs a channel to measure; everything else has nothing to do.
    if (op.kind() == OfflineOpKind::LoudnessNormalize || op.kind() == OfflineOpKind::MatchLoudness) {
      ASSERT_FALSE(on_channelless.has_value()) << kind;
      EXPECT_EQ(on_channelless.error(), base::AudioError::invalid_request("no channels"));
    } else {
      EXPECT_TRUE(on_channelless.has_value()) << kind << ": " << on_channelless.error().message();
    }
    // Success or refusal, an operation must not add channels.
    EXPECT_TRUE(channelless.channels.empty()) << kind;
  }
}

TEST(OfflineOperation, NanSamplesNeverSpreadFromSettings) {
  // Finite audio with extreme settings stays finite.
  const NoiseProfile profile{2048, std::vector<float>(1025, 0.01f)};
  // NaN goes in through the settings only, as the samples are finite. FadeIn{200} adds a shape
  // number far above the known ones, and ShortenSilences keeps a usable level but has NaN for both
  // durations.
  for (const OfflineOp& op : {OfflineOp{OfflineOp::PeakNormalize{NAN}},
                              OfflineOp{OfflineOp::NoiseReduction{NAN, NAN, NAN}},
                              OfflineOp{OfflineOp::HissReduction{NAN, NAN, NAN, NAN}},
                              OfflineOp{OfflineOp::DeClip{NAN, NAN}},
                              OfflineOp{OfflineOp::FadeIn{200}},
                              OfflineOp{OfflineOp::ShortenSilences{-60.0f, NAN, NAN}}}) {
    AudioBuffer buffer = testing::buffer_of({testing::sine(300.0, 0.5, 48000, 9600)}, 48000);
    ASSERT_TRUE(apply_offline_operation(buffer, op, &profile).has_value());
    for (const float x : buffer.channels[0]) ASSERT_TRUE(std::isfinite(x)) << static_cast<int>(op.kind());
  }
}

}  // namespace
}  // namespace sound_app::dsp
