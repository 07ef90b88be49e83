/*
 * Feeds sines and noise through FilterBankProcessor and checks the level change, the number of
 * active sections and the filter memories. Each processor comes from bank(), which sanitizes the
 * effect before the filters are designed. The level tests go through sine_gain_db(), which
 * compares input and output over the last second of a run. A processor carries its memories from
 * one run to the next, so a test that measures several frequencies builds a new one for each.
 */
#include "dsp/effects/filter_bank_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;
using testing::rms;
using testing::sine;
using testing::to_db;

// The level change in dB that a processor applies to a steady sine, measured after
// the filters have settled.
double sine_gain_db(EffectProcessor& processor, double hz, double rate) {
  // Four seconds: a Q 30 notch at 50 Hz takes a while to settle.
  const std::size_t frames = static_cast<std::size_t>(4 * rate);
  ChannelList samples = {sine(frames, hz, rate, 0.25F)};
  // run_whole() writes its output over the samples, so the input has to be copied first.
  const std::vector<float> original = samples[0];
  testing::run_whole(processor, samples);
  // Only the last second is compared: at 48 kHz that is frames 144000 to 192000, after three
  // seconds of settling.
  const std::size_t from = frames - static_cast<std::size_t>(rate);
  return to_db(rms(samples[0], from, frames) / rms(original, from, frames));
}

FilterBankProcessor bank(const Effect& effect, float rate) {
  return FilterBankProcessor(sanitized_effect(effect), rate);
}

TEST(FilterBankSineLevels, EqualizerBandAndHumNotch) {
  session::Equalizer lift;
  lift.band2_hz = 1000.0F;
  lift.band2_db = 6.0F;
  auto equalizer = bank(Effect(lift), 48000.0F);
  EXPECT_NEAR(sine_gain_db(equalizer, 1000.0, 48000.0), 6.0, 0.2);

  auto hum = bank(Effect(session::HumRemoval{}), 48000.0F);
  EXPECT_LE(sine_gain_db(hum, 50.0, 48000.0), -30.0);
  // Away from the harmonics the signal passes.
  auto hum_again = bank(Effect(session::HumRemoval{}), 48000.0F);
  EXPECT_NEAR(sine_gain_db(hum_again, 1234.0, 48000.0), 0.0, 0.1);
}

TEST(FilterBankSections, CountsPerDesign) {
  struct Case {
    const char* name;
    Effect effect;
    float rate;
    std::size_t active;
  };
  session::Equalizer high_pass;
  high_pass.high_pass = true;
  session::Equalizer both;
  both.high_pass = true;
  both.low_pass = true;
  session::HumRemoval twenty_at_60;
  twenty_at_60.mains_hz = 60.0F;
  twenty_at_60.harmonics = 20;
  session::Filter steep;
  steep.steep = true;
  // The plain equalizer has 5 sections, and each pass filter that is switched on adds one. For hum
  // at 2 kHz, 14 x 60 = 840 Hz is kept and 15 x 60 = 900 Hz is dropped, so the cut lies below half
  // the rate, 1000 Hz. At 8 kHz all 20 harmonics fit, the highest being 1200 Hz.
  const std::vector<Case> cases = {
      {"remove_dc", Effect(session::RemoveDc{}), 48000, 1},
      {"equalizer", Effect(session::Equalizer{}), 48000, 5},
      {"equalizer high-pass", Effect(high_pass), 48000, 6},
      {"equalizer both", Effect(both), 48000, 7},
      {"graphic 44.1k", Effect(session::GraphicEq{}), 44100, 10},
      {"graphic 22.05k", Effect(session::GraphicEq{}), 22050, 9},
      {"filter", Effect(session::Filter{}), 48000, 1},
      {"filter steep", Effect(steep), 48000, 2},
      {"hum 20 x 60 Hz at 8 kHz", Effect(twenty_at_60), 8000, 20},
      {"hum 20 x 60 Hz at 2 kHz", Effect(twenty_at_60), 2000, 14},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bank(c.effect, c.rate).active_sections(), c.active) << c.name;
  }
}

TEST(FilterBankSections, MainsChoiceSwitchesAt55Hz) {
  for (const auto& [mains, fundamental] : {std::pair{54.9F, 50.0}, std::pair{55.0F, 60.0}}) {
    session::HumRemoval hum;
    hum.mains_hz = mains;
    hum.harmonics = 3;
    for (int k = 1; k <= 3; ++k) {
      // A new processor for each harmonic, so that the ringing left by the previous sine is not
      // measured.
      auto processor = bank(Effect(hum), 48000.0F);
      EXPECT_LE(sine_gain_db(processor, k * fundamental, 48000.0), -30.0) << mains << " x" << k;
    }
    // The other mains frequency passes.
    auto other = bank(Effect(hum), 48000.0F);
    EXPECT_GT(sine_gain_db(other, fundamental == 50.0 ? 60.0 : 50.0, 48000.0), -1.0) << mains;
  }
}

TEST(FilterBankProcess, NeutralEqualizerPassesTheSignal) {
  auto equalizer = bank(Effect(session::Equalizer{}), 48000.0F);
  ChannelList samples = testing::noise_channels(2, 4800, 21);
  const ChannelList original = samples;
  testing::run_whole(equalizer, samples);
  for (std::size_t c = 0; c < 2; ++c) {
    for (std::size_t i = 0; i < samples[c].size(); ++i) {
      ASSERT_NEAR(samples[c][i], original[c][i], 1e-5F);
    }
  }
}

TEST(FilterBankProcess, SwitchingASectionOnKeepsTheFilterMemories) {
  session::Equalizer cut;
  // The shelf must be off neutral, or section 0 would have no memory worth comparing.
  cut.low_shelf_db = -12.0F;
  auto equalizer = bank(Effect(cut), 48000.0F);
  ChannelList samples = testing::noise_channels(1, 1000, 22);
  testing::run_whole(equalizer, samples);
  // A copy, not a reference: set_param() may change the section that it came from.
  const auto before = equalizer.sections()[0].states[0];
  ASSERT_NE(before.z1, 0.0);
  ASSERT_TRUE(equalizer.set_param(0, 1.0F));
  EXPECT_EQ(equalizer.active_sections(), 6U);
  // Exact equality is meant: clearing or recomputing the memories while audio runs would be heard
  // as a click.
  EXPECT_EQ(equalizer.sections()[0].states[0].z1, before.z1);
  EXPECT_EQ(equalizer.sections()[0].states[0].z2, before.z2);
  equalizer.reset();
  for (const auto& section : equalizer.sections()) {
    EXPECT_EQ(section.states[0].z1, 0.0);
  }
}

}  // namespace
}  // namespace sound_app::dsp
