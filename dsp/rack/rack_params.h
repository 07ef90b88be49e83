#pragma once

// The parameter descriptors of each rack effect, the one rule that brings a value into
// its parameter's range, and the short summary text of an item.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/rack/rack_effect_id.h"
#include "texts/lookup.h"

namespace sound_app::dsp {

enum class RackParamKind : std::uint8_t { Number, Switch, Choice };

enum class RackUnit : std::uint8_t { None, Db, Lufs, Ms, Hz, Percent, Ratio, Semitones, Cents };

struct RackParam {
  RackParamKind kind = RackParamKind::Number;
  std::span<const l10n::TextGetter> choices;  // choice labels, index 0 first
  l10n::TextGetter label = nullptr;
  std::string_view key;  // the Effect field the value feeds; empty when none
  std::uint8_t decimals = 0;
  float min = 0.0f;  // for a choice its first index, for a switch 0
  float max = 0.0f;  // for a choice its last index, for a switch 1
  float default_value = 0.0f;
  float scale = 1.0f;  // the summary shows value × scale
  bool always_shown = false;
  RackUnit unit = RackUnit::None;
};

// The suffix shown after a value of the unit ("dB", ": 1", the language's "st"); empty for none.
std::string_view unit_text(RackUnit unit);

// The identifier's descriptors in value order; empty for reverse, invert and remove_dc.
std::span<const RackParam> rack_params(RackEffectId id);

// Not finite gives the default; a number is clamped; a switch is 1 from 0.5; a choice
// is rounded half away from zero and clamped to its choices.
float apply_value_rule(const RackParam& param, float value);

// The default values of the identifier's parameters, in order.
std::vector<float> effect_param_specs(RackEffectId id);

// One text per pair (as many as the shorter list) whose parameter is always shown or
// whose value differs from its default by more than 0.0001: label, blank, value text.
std::vector<std::string> changed_param_labels(std::span<const RackParam> params,
                                              std::span<const float> values);

// The first three texts of changed_param_labels joined by ", ".
std::string effect_param_rows(RackEffectId id, std::span<const float> values);

}  // namespace sound_app::dsp
