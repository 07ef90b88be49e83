// The highest momentary and short-term loudness that measure_loudness reports,
// against the loudness meter's own readings taken after every 100 ms block.

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dsp/analysis/loudness_report.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

struct MeterMaxima {
  std::optional<double> momentary;
  std::optional<double> short_term;
};

void raise(std::optional<double>& maximum, int (*read)(ebur128_state*, double*), ebur128_state* state) {
  double value = 0.0;
  if (read(state, &value) == EBUR128_SUCCESS && std::isfinite(value) && (!maximum || value > *maximum)) {
    maximum = value;
  }
}

// libebur128 fed interleaved 100 ms blocks, read after each.
MeterMaxima meter_maxima(const AudioBuffer& buffer) {
  const std::size_t channels = buffer.channels.size();
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
      ebur128_init(static_cast<unsigned>(channels), buffer.sample_rate, EBUR128_MODE_M | EBUR128_MODE_S),
      [](ebur128_state* s) { ebur128_destroy(&s); });
  const std::size_t block = buffer.sample_rate / 10;
  MeterMaxima maxima;
  std::vector<float> interleaved;
  for (std::size_t start = 0; start < buffer.frames(); start += block) {
    const std::size_t frames = std::min(block, buffer.frames() - start);
    interleaved.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
      for (std::size_t c = 0; c < channels; ++c) interleaved[i * channels + c] = buffer.channels[c][start + i];
    }
    EXPECT_EQ(ebur128_add_frames_float(state.get(), interleaved.data(), frames), EBUR128_SUCCESS);
    raise(maxima.momentary, ebur128_loudness_momentary, state.get());
    raise(maxima.short_term, ebur128_loudness_shortterm, state.get());
  }
  return maxima;
}

// Tone bursts over noise, each channel at its own pitch and level, so that the
// loudest windows lie where the bursts are.
AudioBuffer bursts(std::uint32_t rate, std::size_t channels, std::size_t frames) {
  ChannelList list;
  for (std::size_t c = 0; c < channels; ++c) {
    std::vector<float> tone = testing::sine(200.0 * static_cast<double>(c + 1), 0.5 / static_cast<double>(c + 1), rate, frames);
    const std::vector<float> noise = testing::white_noise(0.02, frames, static_cast<std::uint32_t>(c + 1));
    for (std::size_t i = 0; i < frames; ++i) {
      const bool loud = std::fmod(static_cast<double>(i) / rate, 0.9) < 0.3;
      tone[i] = (loud ? tone[i] : 0.05f * tone[i]) + noise[i];
    }
    list.push_back(std::move(tone));
  }
  return testing::buffer_of(std::move(list), rate);
}

struct Case {
  std::uint32_t rate;
  std::size_t channels;
  std::size_t frames;
};

// Rates whose 100 ms the meter rounds differently from the blocks (11025,
// 44101), a last block cut short, fewer frames than one window, and the
// channel weights of a 5.1 layout (surrounds counted more, the fourth
// channel not at all) and beyond.
const std::vector<Case> kCases = {
    {48000, 2, 48000 * 7 + 1234}, {44100, 1, 44100 * 4}, {11025, 2, 11025 * 5 + 7}, {44101, 3, 44101 * 4 + 99},
    {48000, 6, 48000 * 4 + 4799}, {96000, 8, 96000 * 3}, {8000, 2, 3000},         {48000, 2, 4800 * 31 + 1},
};

std::string name_of(const Case& c) {
  return std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " + std::to_string(c.frames) +
         " frames";
}

TEST(WindowLoudness, MaximaAreTheMetersReadingsAfterEveryBlock) {
  const std::vector<Case>& cases = kCases;
  for (const Case& c : cases) {
    const AudioBuffer buffer = bursts(c.rate, c.channels, c.frames);
    const auto report = measure_loudness(buffer);
    ASSERT_TRUE(report.has_value());
    const MeterMaxima meter = meter_maxima(buffer);
    const std::string name = name_of(c);
    ASSERT_TRUE(meter.momentary && meter.short_term && report->max_momentary_lufs && report->max_short_term_lufs)
        << name;
    EXPECT_NEAR(*report->max_momentary_lufs, *meter.momentary, 1e-9) << name;
    EXPECT_NEAR(*report->max_short_term_lufs, *meter.short_term, 1e-9) << name;
  }
}

struct MeterGated {
  std::optional<double> integrated;
  double range = 0.0;
};

// libebur128 in its histogram mode fed the whole buffer at once, then read.
MeterGated meter_gated(const AudioBuffer& buffer) {
  const std::size_t channels = buffer.channels.size();
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
      ebur128_init(static_cast<unsigned>(channels), buffer.sample_rate,
                   EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_HISTOGRAM),
      [](ebur128_state* s) { ebur128_destroy(&s); });
  std::vector<float> interleaved(buffer.frames() * channels);
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    for (std::size_t c = 0; c < channels; ++c) interleaved[i * channels + c] = buffer.channels[c][i];
  }
  EXPECT_EQ(ebur128_add_frames_float(state.get(), interleaved.data(), buffer.frames()), EBUR128_SUCCESS);
  MeterGated gated;
  double value = 0.0;
  if (ebur128_loudness_global(state.get(), &value) == EBUR128_SUCCESS && std::isfinite(value)) gated.integrated = value;
  EXPECT_EQ(ebur128_loudness_range(state.get(), &value), EBUR128_SUCCESS);
  gated.range = value;
  return gated;
}

// A tone whose level falls 1 dB a second and climbs back, so that the gates and the range's
// percentiles cut through it.
AudioBuffer slow_swell(std::uint32_t rate, std::size_t seconds) {
  std::vector<float> tone = testing::sine(440.0, 0.5, rate, rate * seconds);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double half = static_cast<double>(seconds) / 2.0;
    tone[i] *= static_cast<float>(std::pow(10.0, -(half - std::fabs(t - half)) / 20.0));
  }
  return testing::buffer_of({tone, tone}, rate);
}

TEST(WindowLoudness, IntegratedAndRangeAreTheMetersReadings) {
  std::vector<std::pair<std::string, AudioBuffer>> buffers;
  for (const Case& c : kCases) buffers.emplace_back(name_of(c), bursts(c.rate, c.channels, c.frames));
  buffers.emplace_back("a swell over 61 s", slow_swell(48000, 61));
  buffers.emplace_back("a swell over 40 s at 11025 Hz", slow_swell(11025, 40));
  buffers.emplace_back("under -70 LUFS", testing::buffer_of({testing::white_noise(1e-5, 48000 * 5, 3)}, 48000));
  buffers.emplace_back("shorter than a gating block", bursts(48000, 2, 19199));
  for (const auto& [name, buffer] : buffers) {
    const auto report = measure_loudness(buffer);
    ASSERT_TRUE(report.has_value()) << name;
    const MeterGated meter = meter_gated(buffer);
    ASSERT_EQ(report->integrated_lufs.has_value(), meter.integrated.has_value()) << name;
    if (meter.integrated) {
      EXPECT_NEAR(*report->integrated_lufs, *meter.integrated, 1e-9) << name;
    }
    if (name.starts_with("a swell")) {
      EXPECT_GT(meter.range, 10.0) << name << ": the gates and percentiles must have something to cut";
    }
    ASSERT_TRUE(report->loudness_range_lu.has_value()) << name;
    EXPECT_NEAR(*report->loudness_range_lu, meter.range, 1e-9) << name;
  }
}

// EBU Tech 3341's first case: a stereo 1 kHz sine at -23 dBFS for 20 s reads
// -23.0 LUFS (within 0.1) momentary, short-term and integrated; the figures
// below are the ones this measurement has always given.
TEST(WindowLoudness, FirstEbuCaseReadsAsItAlwaysDid) {
  const std::vector<float> tone = testing::sine(1000.0, std::pow(10.0, -23.0 / 20.0), 48000, 48000 * 20);
  const auto report = measure_loudness(testing::buffer_of({tone, tone}, 48000));
  ASSERT_TRUE(report.has_value());
  ASSERT_TRUE(report->max_momentary_lufs && report->max_short_term_lufs && report->integrated_lufs &&
              report->loudness_range_lu);
  EXPECT_NEAR(*report->max_momentary_lufs, -22.993296, 0.01);
  EXPECT_NEAR(*report->max_short_term_lufs, -22.993296, 0.01);
  EXPECT_NEAR(*report->integrated_lufs, -22.95, 0.01);
  EXPECT_NEAR(*report->loudness_range_lu, 0.0, 0.01);
  EXPECT_NEAR(report->true_peak_dbtp, -23.0, 0.01);
}

}  // namespace
}  // namespace sound_app::dsp
