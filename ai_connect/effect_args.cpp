/*
 * Builds a rack item from an effect name, an optional amount and an optional preset. Names are
 * tried in order: the equalizer with its presets, then the tool's own table, then the rack's
 * names; the first match wins. Each path fills a fresh vector of values and passes it through
 * normalized.
 */
#include "ai_connect/effect_args.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "dsp/rack/rack_params.h"

namespace sound_app::ai {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using dsp::RackEffectId;

namespace {

// The equalizer's parameters that the presets change, by their place in its table.
enum EqParam : std::size_t {
  // These numbers index the equalizer's value vector directly and unchecked, so they must follow
  // any reordering of its parameters.
  kHighPass = 0,
  kHighPassHz = 1,
  kLowShelfDb = 3,
  kBand1Db = 5,
  kBand2Db = 8,
  kBand3Db = 11,
  kHighShelfDb = 14,
  kLowPass = 15,
  kLowPassHz = 16,
};

struct EqPreset {
  std::string_view name;
  std::vector<std::pair<EqParam, float>> changes;
};

// Built once on first use and then shared; callers read it and change only their own copies.
const std::array<EqPreset, 5>& eq_presets() {
  static const std::array<EqPreset, 5> presets = {{
      {"clear_voice", {{kHighPass, 1}, {kBand1Db, -2}, {kBand3Db, 3}}},
      {"warm", {{kLowShelfDb, 3}, {kHighShelfDb, -2}}},
      {"bright", {{kBand3Db, 2}, {kHighShelfDb, 4}}},
      {"phone", {{kHighPass, 1}, {kHighPassHz, 400}, {kBand2Db, 6}, {kLowPass, 1}, {kLowPassHz, 3200}}},
      {"low_cut", {{kHighPass, 1}, {kHighPassHz, 100}}},
  }};
  return presets;
}

std::expected<std::vector<float>, ToolError> eq_values(const std::optional<std::string_view>& preset) {
  const std::string_view name = preset.value_or("clear_voice");
  for (const EqPreset& known : eq_presets()) {
    if (known.name == name) {
      // Places the preset does not list keep the values they start with: warm sets place 3 to 3
      // and place 14 to -2 and touches nothing else.
      std::vector<float> values = dsp::effect_param_specs(RackEffectId::Equalizer);
      for (const auto& [param, value] : known.changes) {
        values[param] = value;
      }
      return values;
    }
  }
  return std::unexpected(
      ToolError{ToolErrorCode::InvalidArguments, "preset is clear_voice, warm, bright, phone or low_cut."});
}

// The tool's own names: the identifier, its values, and which of them `amount` sets.
struct ToolEffect {
  std::string_view name;
  RackEffectId fx;
  std::vector<float> values;
  std::optional<std::size_t> amount_at;
};

// amount_at is an index into values: normalize with amount -3 turns {0, -1, -16} into {0, -3,
// -16}. Where it is empty, as for remove_hum, an amount is ignored.
const std::array<ToolEffect, 9>& tool_effects() {
  static const std::array<ToolEffect, 9> effects = {{
      {"gain", RackEffectId::Amplify, {3.0f}, 0},
      {"amplify", RackEffectId::Amplify, {3.0f}, 0},
      {"pitch", RackEffectId::Pitch, {0.0f, 0.0f}, 0},
      {"speed", RackEffectId::Speed, {100.0f}, 0},
      {"noise_reduction", RackEffectId::AdaptiveNoise, {12.0f, 1.5f, 0.6f}, 0},
      {"adaptive_noise", RackEffectId::AdaptiveNoise, {12.0f, 1.5f, 0.6f}, 0},
      {"remove_hum", RackEffectId::Hum, {0.0f, 6.0f, 30.0f}, std::nullopt},
      {"remove_clicks", RackEffectId::Clicks, {5.0f}, std::nullopt},
      {"normalize", RackEffectId::Normalize, {0.0f, -1.0f, -16.0f}, 1},
  }};
  return effects;
}

dsp::RackItem normalized(RackEffectId fx, std::vector<float> values) {
  dsp::RackItem item{fx, std::move(values), true};
  item.normalize();
  return item;
}

}  // namespace

std::expected<dsp::RackItem, ToolError> rack_item_from_effect_args(std::string_view effect,
                                                                  std::optional<float> amount,
                                                                  const std::optional<std::string_view>& preset) {
  // NaN or infinity counts as no amount, so gain falls back to its 3.
  if (amount && !std::isfinite(*amount)) {
    amount.reset();
  }
  // The equalizer takes its settings from the preset alone and ignores amount; the other effects
  // ignore preset.
  if (effect == "eq" || effect == "equalizer") {
    auto values = eq_values(preset);
    if (!values) {
      return std::unexpected(values.error());
    }
    return normalized(RackEffectId::Equalizer, std::move(*values));
  }
  // The tool's own names come before the rack's, so their starting values win if a name is in
  // both.
  for (const ToolEffect& known : tool_effects()) {
    if (known.name == effect) {
      std::vector<float> values = known.values;
      if (known.amount_at && amount) {
        values[*known.amount_at] = *amount;
      }
      return normalized(known.fx, std::move(values));
    }
  }
  // For the remaining rack effects the amount goes to the first value, and an effect without
  // values skips it.
  if (const auto fx = dsp::rack_effect_from_text(effect)) {
    std::vector<float> values = dsp::effect_param_specs(*fx);
    if (!values.empty() && amount) {
      values[0] = *amount;
    }
    return normalized(*fx, std::move(values));
  }
  return std::unexpected(ToolError{ToolErrorCode::InvalidArguments, "Unknown effect; call list_effects."});
}

}  // namespace sound_app::ai
