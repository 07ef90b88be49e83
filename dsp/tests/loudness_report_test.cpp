/*
 * Feeds small synthetic buffers to measure_loudness and checks the report it returns, or the error
 * when it refuses the sample rate. buffer_of wraps plain sample vectors with a rate, and sine
 * takes frequency, amplitude, rate and frame count. Inputs are chosen so that the expected figures
 * can be worked out by hand. The tests share no state, so their order does not matter.
 */
#include "dsp/analysis/loudness_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

TEST(MeasureLoudness, NoChannels) {
  const auto report = measure_loudness(buffer_of({}, 48000));
  ASSERT_TRUE(report.has_value());
  EXPECT_TRUE(report->dc_offset.empty());
  // Levels bottom out at -160 dB rather than minus infinity, so exact comparison works here and in
  // the silence test.
  EXPECT_EQ(report->peak_db, -160.0f);
  EXPECT_EQ(report->true_peak_dbtp, -160.0f);
  EXPECT_EQ(report->rms_db, -160.0f);
  EXPECT_EQ(report->clipped_percent, 0.0f);
  EXPECT_FALSE(report->integrated_lufs);
  EXPECT_FALSE(report->max_momentary_lufs);
  EXPECT_FALSE(report->max_short_term_lufs);
}

TEST(MeasureLoudness, DigitalSilence) {
  // 0 and 1 frames check that an empty or tiny channel gives the same floor as long silence, with
  // no loudness value.
  for (std::size_t frames : {0u, 1u, 4800u, 100000u}) {
    const auto report = measure_loudness(buffer_of({std::vector<float>(frames, 0.0f),
                                                    std::vector<float>(frames, 0.0f)},
                                                   48000));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->peak_db, -160.0f) << frames;
    EXPECT_EQ(report->true_peak_dbtp, -160.0f) << frames;
    EXPECT_EQ(report->rms_db, -160.0f) << frames;
    EXPECT_FALSE(report->integrated_lufs) << frames;
    EXPECT_FALSE(report->max_momentary_lufs) << frames;
  }
}

TEST(MeasureLoudness, ClippingCountsFromPointNineNineNine) {
  // Two of the four samples reach 0.999 in magnitude and 0.9989 does not, which gives 2 / 4 = 50
  // percent.
  const auto report = measure_loudness(buffer_of({{0.999f, -0.999f, 0.9989f, 0.0f}}, 48000));
  ASSERT_TRUE(report.has_value());
  EXPECT_FLOAT_EQ(report->clipped_percent, 50.0f);
}

TEST(MeasureLoudness, FullScaleSineAndConstant) {
  const auto sine_report = measure_loudness(buffer_of({sine(997.0, 1.0, 48000, 48000)}, 48000));
  ASSERT_TRUE(sine_report.has_value());
  EXPECT_NEAR(sine_report->peak_db, 0.0f, 0.001f);
  // A sine of amplitude 1 has an RMS of 1/sqrt(2), and 20 * log10(0.7071) is -3.01 dB.
  EXPECT_NEAR(sine_report->rms_db, -3.01f, 0.01f);
  EXPECT_GE(sine_report->true_peak_dbtp, sine_report->peak_db);
  ASSERT_TRUE(sine_report->integrated_lufs);
  ASSERT_TRUE(sine_report->max_momentary_lufs);
  ASSERT_TRUE(sine_report->max_short_term_lufs);

  const auto dc = measure_loudness(buffer_of({std::vector<float>(9600, 0.25f)}, 48000));
  ASSERT_TRUE(dc.has_value());
  ASSERT_EQ(dc->dc_offset.size(), 1u);
  EXPECT_FLOAT_EQ(dc->dc_offset[0], 0.25f);
}

TEST(MeasureLoudness, SilentChannelCountsInRmsAndClipping) {
  std::vector<float> loud = sine(1000.0, 1.0, 48000, 48000);
  loud[10] = 1.0f;
  const auto mono = measure_loudness(buffer_of({loud}, 48000));
  const auto stereo = measure_loudness(buffer_of({loud, std::vector<float>(48000, 0.0f)}, 48000));
  ASSERT_TRUE(mono.has_value() && stereo.has_value());
  // The silent channel doubles the sample count but adds no energy: the mean square halves, and 10
  // * log10(0.5) is -3.0103 dB. The clipped share halves for the same reason.
  EXPECT_NEAR(stereo->rms_db, mono->rms_db - 3.0103f, 0.001f);
  EXPECT_NEAR(stereo->clipped_percent, mono->clipped_percent / 2.0f, 1e-5f);
  ASSERT_EQ(stereo->dc_offset.size(), 2u);
}

TEST(MeasureLoudness, RefusedRateIsAnInvalidRequest) {
  const auto report = measure_loudness(buffer_of({{0.1f, 0.2f}}, 8));
  ASSERT_FALSE(report.has_value());
  EXPECT_EQ(report.error().kind(), base::AudioError::Kind::InvalidRequest);
  EXPECT_EQ(report.error().text(), "the loudness meter refused 1 channels at 8 Hz");
}

}  // namespace
}  // namespace sound_app::dsp
