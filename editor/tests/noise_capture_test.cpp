// Learning the noise of the active file from its selection, raised as sound::CaptureNoise.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "editor/tests/editor_doubles.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

constexpr const char* kTooShort = "That is too short to learn from; select at least a quarter of a second.";

document::DocumentTab file_of(dsp::ChannelList channels, std::uint32_t rate = 48'000) {
  document::DocumentTab tab = testing::file_tab(0, "a.wav", false, std::nullopt, rate);
  std::get<document::SoundFile>(tab.history.steps[0].document.body).audio =
      std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(channels), rate});
  return tab;
}

// `frames` of silence with a single 1 at `at`.
std::vector<float> impulse(std::size_t frames, std::size_t at) {
  std::vector<float> samples(frames, 0.0f);
  samples[at] = 1.0f;
  return samples;
}

class NoiseCapture : public ::testing::Test {
 protected:
  void learn(std::uint64_t start, std::uint64_t end) {
    fx.update([&](Editor& e, EditorContext&) { e.active()->view = document::plain_view(start, end); });
    ui::dispatch_action(fx.h.window(), fx.h.app(), sound::CaptureNoise{});
    fx.settle();
  }
  const dsp::NoiseProfile* profile() { return fx.tab(0).noise_profile.get(); }

  EditorFixture fx;
};

// An impulse at frame 1024 lies in the centred frames 1, 2 and 3 of 2048 frames at the window's
// values 0.5, 1 and 0.5, and outside frame 0 and every later one: the mean is 2/3 in every bin
// when exactly those three are counted.
TEST_F(NoiseCapture, CountsTheCentredFramesFromTheSecondOfEveryChannel) {
  const struct {
    const char* name;
    dsp::ChannelList channels;
    float mean;
  } rows[] = {
      {"mono", {impulse(2048, 1024)}, 2.0f / 3.0f},
      {"stereo: six frames, one channel silent", {impulse(2048, 1024), std::vector<float>(2048)}, 1.0f / 3.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (!fx.read().tabs.empty()) fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
    fx.open(file_of(row.channels));
    learn(0, 2048);
    ASSERT_NE(profile(), nullptr);
    EXPECT_EQ(profile()->size, 2048u);
    ASSERT_EQ(profile()->magnitudes.size(), 1025u);
    for (const std::size_t bin : {0, 1, 500, 1024}) EXPECT_NEAR(profile()->magnitudes[bin], row.mean, 1e-5) << bin;
    EXPECT_FLOAT_EQ(profile()->seconds, 2048.0f / 48'000.0f);
  }
}

TEST_F(NoiseCapture, TellsHowLongTheLearnedSelectionWas) {
  const struct {
    const char* name;
    std::size_t frames;
    std::uint32_t rate;
    std::uint64_t start, end;
    std::string notice;
    bool learned;
  } rows[] = {
      {"one and a half seconds", 100'000, 44'100, 0, 66'150, "Noise learned from 1.5 s.", true},
      {"past the end: only what is inside", 50'000, 48'000, 26'000, 90'000, "Noise learned from 0.5 s.", true},
      {"2047 frames", 100'000, 48'000, 0, 2047, kTooShort, false},
      {"wholly past the end", 10'000, 48'000, 20'000, 30'000, kTooShort, false},
      {"nothing selected", 10'000, 48'000, 500, 500, "First select a moment where only noise can be heard.", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (!fx.read().tabs.empty()) fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
    fx.notices.shown.clear();
    fx.shell.lessons.clear();
    fx.open(file_of({std::vector<float>(row.frames, 0.25f)}, row.rate));
    learn(row.start, row.end);
    EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{row.notice});
    EXPECT_EQ(profile() != nullptr, row.learned);
    if (profile()) {
      EXPECT_EQ(profile()->sample_rate, row.rate) << "the rate it was learned at";
    }
    EXPECT_EQ(fx.shell.lessons, row.learned ? std::vector<std::string>{"learn"} : std::vector<std::string>{});
    EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  }
}

TEST_F(NoiseCapture, ALaterLearningReplacesTheProfileAndAFailedOneKeepsIt) {
  fx.open(file_of({std::vector<float>(48'000, 0.25f)}));
  learn(0, 24'000);
  const auto first = fx.tab(0).noise_profile;
  learn(0, 100);
  EXPECT_EQ(fx.tab(0).noise_profile, first);
  learn(0, 48'000);
  ASSERT_NE(fx.tab(0).noise_profile, first);
  EXPECT_FLOAT_EQ(profile()->seconds, 1.0f);
}

TEST_F(NoiseCapture, ASessionLearnsNothing) {
  fx.open(testing::session_tab());
  learn(0, 48'000);
  EXPECT_EQ(profile(), nullptr);
  EXPECT_TRUE(fx.notices.shown.empty());
}

// The magnitude of a bin of white noise is Rayleigh distributed: its mean is
// σ·√(Σw²)·√π/2 for the unscaled transform with the window w.
TEST_F(NoiseCapture, WhiteNoiseLearnsItsExpectedMagnitude) {
  constexpr float kSigma = 0.1f;
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, kSigma);
  dsp::ChannelList channels(2, std::vector<float>(480'000));
  for (auto& channel : channels) {
    for (float& sample : channel) sample = noise(random);
  }
  fx.open(file_of(std::move(channels)));
  learn(0, 480'000);
  ASSERT_NE(profile(), nullptr);
  double window_energy = 0.0;
  for (std::size_t j = 0; j < 2048; ++j) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / 2048.0);
    window_energy += w * w;
  }
  const double expected = kSigma * std::sqrt(window_energy) * std::sqrt(std::numbers::pi) / 2.0;
  // Each bin is a mean over some 1900 overlapping frames, a few per cent off; their mean over
  // the band is close.
  double band = 0.0;
  for (std::size_t bin = 64; bin <= 960; ++bin) {
    EXPECT_NEAR(profile()->magnitudes[bin], expected, 0.1 * expected) << bin;
    band += profile()->magnitudes[bin];
  }
  EXPECT_NEAR(band / (960 - 64 + 1), expected, 0.02 * expected);
}

}  // namespace
}  // namespace sound_app::editor
