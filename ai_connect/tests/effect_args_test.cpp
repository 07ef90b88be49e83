/*
 * Checks how an effect name with an optional amount and preset becomes a rack item with a full
 * list of parameter values. A table pairs inputs with the expected effect and values, and a second
 * one lists the refused names and presets. The helpers build long value lists from defaults, so
 * that a row shows just what differs.
 */
#include "ai_connect/effect_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/rack/rack_params.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using dsp::RackEffectId;

// Written out by hand because the presets are described by index into this list, from 0 to 16. The
// end of the first test compares it with the real defaults.
const std::vector<float> kEqDefaults = {0, 80, 100, 0, 250, 0, 1, 1500, 0, 1, 5000, 0, 1, 8000, 0, 0, 16000};

// Overwrites single positions of the defaults; for example {{0, 1}, {1, 100}} changes the first
// two values and keeps the other 15. Indexes are not checked and must stay below 17.
std::vector<float> eq_with(std::initializer_list<std::pair<std::size_t, float>> changes) {
  std::vector<float> values = kEqDefaults;
  for (const auto& [index, value] : changes) values[index] = value;
  return values;
}

// For effects whose amount is the first parameter. The effect must have at least one parameter,
// since values[0] is written unchecked.
std::vector<float> defaults_with_first(RackEffectId fx, float first) {
  std::vector<float> values = dsp::effect_param_specs(fx);
  values[0] = first;
  return values;
}

TEST(EffectArgs, NamesAmountsAndPresets) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The amount does not always land in the first value: normalize puts it second, so -50 becomes
  // -30 there and the values around it stay. Amounts out of range are clamped, as with speed,
  // where 1000 becomes 400. For eq the amount is ignored and a missing preset means clear_voice;
  // reverse has no values at all.
  const struct {
    std::string_view effect;
    std::optional<float> amount;
    std::optional<std::string_view> preset;
    RackEffectId fx;
    std::vector<float> values;
  } cases[] = {
      {"gain", std::nullopt, std::nullopt, RackEffectId::Amplify, {3}},
      {"gain", 50, std::nullopt, RackEffectId::Amplify, {24}},  // clamped, not refused
      {"amplify", -60, std::nullopt, RackEffectId::Amplify, {-40}},
      {"gain", nan, std::nullopt, RackEffectId::Amplify, {3}},  // a NaN amount is no amount
      {"pitch", 5, std::nullopt, RackEffectId::Pitch, {5, 0}},
      {"pitch", std::nullopt, std::nullopt, RackEffectId::Pitch, {0, 0}},
      {"speed", std::nullopt, std::nullopt, RackEffectId::Speed, {100}},
      {"speed", 1000, std::nullopt, RackEffectId::Speed, {400}},
      {"normalize", std::nullopt, std::nullopt, RackEffectId::Normalize, {0, -1, -16}},
      {"normalize", -50, std::nullopt, RackEffectId::Normalize, {0, -30, -16}},
      {"noise_reduction", std::nullopt, std::nullopt, RackEffectId::AdaptiveNoise, {12, 1.5f, 0.6f}},
      {"adaptive_noise", 60, std::nullopt, RackEffectId::AdaptiveNoise, {40, 1.5f, 0.6f}},
      {"remove_hum", 9, std::nullopt, RackEffectId::Hum, {0, 6, 30}},
      {"remove_clicks", 9, std::nullopt, RackEffectId::Clicks, {5}},
      {"eq", 9, std::nullopt, RackEffectId::Equalizer, eq_with({{0, 1}, {5, -2}, {11, 3}})},
      {"equalizer", std::nullopt, "clear_voice", RackEffectId::Equalizer, eq_with({{0, 1}, {5, -2}, {11, 3}})},
      {"eq", std::nullopt, "warm", RackEffectId::Equalizer, eq_with({{3, 3}, {14, -2}})},
      {"eq", std::nullopt, "bright", RackEffectId::Equalizer, eq_with({{11, 2}, {14, 4}})},
      {"eq", std::nullopt, "phone", RackEffectId::Equalizer,
       eq_with({{0, 1}, {1, 400}, {8, 6}, {15, 1}, {16, 3200}})},
      {"eq", std::nullopt, "low_cut", RackEffectId::Equalizer, eq_with({{0, 1}, {1, 100}})},
      {"gain", std::nullopt, "nonsense", RackEffectId::Amplify, {3}},  // preset only counts for eq
      {"compressor", -30, std::nullopt, RackEffectId::Compressor, defaults_with_first(RackEffectId::Compressor, -30)},
      {"reverb", std::nullopt, std::nullopt, RackEffectId::Reverb, dsp::effect_param_specs(RackEffectId::Reverb)},
      {"reverse", 5, std::nullopt, RackEffectId::Reverse, {}},
      {"hum", std::nullopt, std::nullopt, RackEffectId::Hum, dsp::effect_param_specs(RackEffectId::Hum)},
  };
  for (const auto& c : cases) {
    const auto item = rack_item_from_effect_args(c.effect, c.amount, c.preset);
    // Stops the test on a refusal, because item is dereferenced below.
    ASSERT_TRUE(item.has_value()) << c.effect;
    EXPECT_EQ(item->fx, c.fx) << c.effect;
    // The -999 is only printed in the failure message, to mark a row without an amount.
    EXPECT_EQ(item->values, c.values) << c.effect << " " << c.amount.value_or(-999);
    EXPECT_TRUE(item->on);
  }
  // If the defaults of the equalizer change, this shows that kEqDefaults is out of step with them.
  EXPECT_EQ(dsp::effect_param_specs(RackEffectId::Equalizer), kEqDefaults);
}

TEST(EffectArgs, UnknownNamesAndPresetsAreRefused) {
  // Names must match exactly: a capital letter or a trailing space makes them unknown. A preset
  // that is given but not known is refused, and does not fall back to the one used when none is
  // given.
  const struct {
    std::string_view effect;
    std::optional<std::string_view> preset;
    std::string_view message;
  } cases[] = {
      {"Gain", std::nullopt, "Unknown effect; call list_effects."},
      {"gain ", std::nullopt, "Unknown effect; call list_effects."},
      {"", std::nullopt, "Unknown effect; call list_effects."},
      {"eq", "Warm", "preset is clear_voice, warm, bright, phone or low_cut."},
      {"equalizer", "", "preset is clear_voice, warm, bright, phone or low_cut."},
  };
  for (const auto& c : cases) {
    // Comparing with an unexpected value checks the error code and the message together, and fails
    // if an item was returned.
    EXPECT_EQ(rack_item_from_effect_args(c.effect, std::nullopt, c.preset),
              std::unexpected(ToolError{ToolErrorCode::InvalidArguments, std::string(c.message)}))
        << c.effect;
  }
}

}  // namespace
}  // namespace sound_app::ai
