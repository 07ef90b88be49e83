// The true peak against the loudness meter's own, fed the same channel.

#include "dsp/analysis/true_peak.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

// libebur128's true peak (at least its sample peak) of one channel fed in
// blocks of a second.
double meter_true_peak(const std::vector<float>& samples, std::uint32_t rate) {
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
      ebur128_init(1, rate, EBUR128_MODE_TRUE_PEAK), [](ebur128_state* s) { ebur128_destroy(&s); });
  for (std::size_t start = 0; start < samples.size(); start += rate) {
    const std::size_t frames = std::min<std::size_t>(rate, samples.size() - start);
    EXPECT_EQ(ebur128_add_frames_float(state.get(), samples.data() + start, frames), EBUR128_SUCCESS);
  }
  double true_peak = 0.0;
  double sample_peak = 0.0;
  EXPECT_EQ(ebur128_true_peak(state.get(), 0, &true_peak), EBUR128_SUCCESS);
  EXPECT_EQ(ebur128_sample_peak(state.get(), 0, &sample_peak), EBUR128_SUCCESS);
  return std::fmax(true_peak, sample_peak);
}

TEST(TruePeak, ReadsExactlyAsTheMeter) {
  struct Case {
    std::string name;
    std::vector<float> samples;
    std::uint32_t rate;
  };
  // A quarter-rate sine sampled off its crests peaks between the samples; the
  // rates choose four, two and no times oversampling.
  const auto off_crest = [](std::uint32_t rate, std::size_t frames) {
    return testing::sine(rate / 4.0, 0.9, rate, frames, std::numbers::pi / 4);
  };
  std::vector<float> noise = testing::white_noise(0.8, 30000, 7);
  std::vector<float> flips(20000, 0.0f);
  for (std::size_t i = 5000; i < 5010; ++i) flips[i] = i % 2 == 0 ? 1.0f : -1.0f;
  const std::vector<Case> cases = {
      {"off_crest_44100", off_crest(44100, 44100 * 2 + 17), 44100},
      {"off_crest_96000", off_crest(96000, 96000 + 5), 96000},
      {"off_crest_192000", off_crest(192000, 50000), 192000},
      {"noise_48000", noise, 48000},
      {"alternating_full_scale_48000", flips, 48000},
      {"shorter_than_the_taps", {0.5f, -0.5f, 0.25f}, 48000},
      {"empty", {}, 44100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(true_peak_of(c.samples, c.rate), meter_true_peak(c.samples, c.rate)) << c.name;
  }
  EXPECT_GT(true_peak_of(cases[0].samples, 44100), 0.9 * std::cos(std::numbers::pi / 4) + 0.05);
}

}  // namespace
}  // namespace sound_app::dsp
