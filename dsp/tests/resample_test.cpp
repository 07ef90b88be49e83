/*
 * Checks sample rate conversion for tone, length, channel count and refused requests. One test
 * measures the amplitude of a sine after conversion, another compares the output sample for sample
 * with a single call to the soxr library. The edge cases cover missing channels, empty channels,
 * equal rates, a zero rate and a result too large for memory.
 */
#include "dsp/resample.h"

#include <gtest/gtest.h>
#include <soxr.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

// The amplitude of one frequency in samples [from, to) (a single DFT bin).
double tone_amplitude(const std::vector<float>& samples, double hz, double rate, std::size_t from,
                      std::size_t to) {
  std::complex<double> sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    sum += static_cast<double>(samples[i]) *
           std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  }
  // A real sine of amplitude A contributes A/2 to this bin, hence the factor of two. The result is
  // accurate when the range spans whole cycles; otherwise the mirrored frequency leaks into the
  // sum.
  return 2.0 * std::abs(sum) / static_cast<double>(to - from);
}

TEST(Resample, ConvertsEveryChannelKeepingToneAndLength) {
  struct Case {
    std::uint32_t from, to;
  };
  for (const auto& c : std::vector<Case>{{48000, 44100}, {44100, 96000}, {8000, 1000}, {22050, 768000}}) {
    const std::size_t frames = c.from;  // one second
    // A tenth of the lower rate lies well below half of either rate, so the tone must pass: 8000
    // to 1000 uses 100 Hz against a limit of 500.
    const double hz = 0.1 * std::min(c.from, c.to);
    // The channels differ in amplitude, so swapped or mixed channels would show in the
    // measurements.
    AudioBuffer buffer{{testing::sine(frames, hz, c.from, 0.5F), testing::sine(frames, hz, c.from, 0.25F)},
                       c.from};
    const auto converted = resample(buffer, c.to);
    ASSERT_TRUE(converted.has_value()) << c.from << " -> " << c.to;
    ASSERT_EQ(converted->size(), 2U);
    EXPECT_NEAR(static_cast<double>((*converted)[0].size()), c.to, 1.0) << c.from << " -> " << c.to;
    EXPECT_EQ((*converted)[0].size(), (*converted)[1].size());
    const std::size_t n = (*converted)[0].size();
    // Whole cycles of the tone in the middle half, away from the edges.
    const std::size_t from = n / 4;
    // Example for 48000 to 44100 with n = 44100: the tone is 4410 Hz, half the output holds 2205
    // whole cycles, and the window runs from 11025 to 33075.
    const double cycles = std::floor(static_cast<double>(n / 2) * hz / c.to);
    const std::size_t to = from + static_cast<std::size_t>(std::round(cycles * c.to / hz));
    ASSERT_LT(to, n);
    EXPECT_NEAR(tone_amplitude((*converted)[0], hz, c.to, from, to), 0.5, 0.01) << c.from << " -> " << c.to;
    EXPECT_NEAR(tone_amplitude((*converted)[1], hz, c.to, from, to), 0.25, 0.005);
  }
}

// The converter fed the whole input at once, as the one call of the library does it.
ChannelList converted_at_once(const AudioBuffer& buffer, std::uint32_t rate) {
  // Rounds up and adds one frame of room: 70,000 frames from 44100 to 48000 come to 76190.5, so
  // the capacity is 76192.
  const std::size_t capacity =
      static_cast<std::size_t>(std::ceil(static_cast<double>(buffer.frames()) * rate / buffer.sample_rate)) + 1;
  ChannelList out(buffer.channels.size(), std::vector<float>(capacity));
  std::vector<const float*> in;
  std::vector<float*> outs;
  for (std::size_t c = 0; c < buffer.channels.size(); ++c) {
    in.push_back(buffer.channels[c].data());
    outs.push_back(out[c].data());
  }
  // The _S formats mean one separate buffer per channel, which is why arrays of channel pointers
  // are passed.
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
  // The samples are compared exactly, so this quality has to match what resample uses; a change
  // there needs the same change here.
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  std::size_t written = 0;
  // soxr reports success as a null error, so the call is expected to equal nullptr.
  EXPECT_EQ(soxr_oneshot(buffer.sample_rate, rate, static_cast<unsigned>(buffer.channels.size()), in.data(),
                         buffer.frames(), nullptr, outs.data(), capacity, &written, &io, &quality, nullptr),
            nullptr);
  // Cuts off the spare capacity, so the comparison covers the length as well as the samples.
  for (auto& channel : out) channel.resize(written);
  return out;
}

TEST(Resample, BlocksGiveTheSamplesOfOneCall) {
  struct Case {
    std::uint32_t from, to;
    std::size_t frames;
  };
  for (const auto& c : std::vector<Case>{{44100, 48000, 70'000}, {48000, 16000, 66'001}, {8000, 96000, 65'537},
                                         {96000, 44100, 10}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    AudioBuffer buffer{{testing::sine(c.frames, 1000, c.from, 0.5F), testing::sine(c.frames, 333, c.from, 0.25F)},
                       c.from};
    // Flipping the sign of every seventh sample puts sharp jumps into the second channel, so the
    // comparison covers more than two smooth tones.
    for (std::size_t i = 0; i < c.frames; i += 7) buffer.channels[1][i] = -buffer.channels[1][i];
    const auto converted = resample(buffer, c.to);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(*converted, converted_at_once(buffer, c.to));
  }
}

TEST(Resample, EdgeCases) {
  // No channels at all is a valid input with an empty result, not an error.
  const AudioBuffer none{{}, 48000};
  ASSERT_TRUE(resample(none, 44100).has_value());
  EXPECT_TRUE(resample(none, 44100)->empty());

  // Equal rates must return the samples exactly, with no filtering.
  const AudioBuffer same{{{1, 2, 3}}, 48000};
  EXPECT_EQ(*resample(same, 48000), same.channels);

  // Channels without frames still count: two go in and two come out.
  const AudioBuffer empty_channels{{{}, {}}, 48000};
  const auto converted = resample(empty_channels, 96000);
  ASSERT_TRUE(converted.has_value());
  EXPECT_EQ(converted->size(), 2U);

  const auto zero = resample(same, 0);
  ASSERT_FALSE(zero.has_value());
  EXPECT_EQ(zero.error().message(), "invalid request: sample rate 0");

  // At a rate of 1 the thousand frames last 1000 seconds, which at the new rate would be about 4.3
  // trillion frames per channel. The request has to come back as an error.
  const AudioBuffer long_one{{std::vector<float>(1000, 0.0F)}, 1};
  const auto huge = resample(long_one, 4294967295U);
  ASSERT_FALSE(huge.has_value());
  EXPECT_EQ(huge.error().message(), "over a limit: too much audio to hold in memory");
}

}  // namespace
}  // namespace sound_app::dsp
