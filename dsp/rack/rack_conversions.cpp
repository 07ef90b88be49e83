/*
 * Translates both ways between rack items, which hold bare lists of numbers, and the steps that do
 * the processing. effects_from_rack tries each enabled item as a real-time effect first and falls
 * back to offline_step; build_preset_rack goes the other way through effect_param_values or
 * offline_item, then normalises. Real-time parameters are matched by key but offline ones by
 * position, so offline_step and offline_item have to agree on the order of the values.
 */
#include "dsp/rack/rack_conversions.h"

#include <cmath>
#include <cstdint>

#include "dsp/rack/rack_params.h"

namespace sound_app::dsp {
namespace {

using Op = OfflineOp;

// Halfway between the two mains frequencies: 50 Hz gives choice 0 and 60 Hz gives choice 1, which
// effect_from_rack_values turns back into hertz.
constexpr float kMainsChoiceSplit = 55.0f;

// Expects an offline identifier: one without a case ends in the default as Reverse, so a new
// offline effect needs a case of its own. v applies the value rule, so the item need not be
// normalised first.
OfflineOp offline_step(const RackItem& item) {
  const auto v = [&item](std::size_t index) { return item.param_value(index); };
  // Choices from 5 up become shape 1, and the rest lose any fraction: 3 stays 3, 5 gives 1.
  const auto shape = [&v] {
    const float index = v(0);
    return static_cast<std::uint8_t>(index >= 5.0f ? 1.0f : index);
  };
  switch (item.fx) {
    case RackEffectId::NoiseReduction: return {Op::NoiseReduction{v(0), v(1), v(2)}};
    case RackEffectId::AdaptiveNoise: return {Op::AdaptiveNoiseReduction{v(0), v(1), v(2)}};
    // The rack order is reduction, frequency, sensitivity, unlike the operation's; 0.5 is fixed,
    // having no parameter in the rack.
    case RackEffectId::Hiss: return {Op::HissReduction{v(0), v(2), 0.5f, v(1)}};
    case RackEffectId::Clicks: return {Op::DeClick{v(0)}};
    // The rack holds the level in percent, the operation as a fraction: 95 becomes 0.95.
    case RackEffectId::Clipping: return {Op::DeClip{v(0) / 100.0f, v(1)}};
    case RackEffectId::MatchLoudness: return {Op::MatchLoudness{v(0), v(1)}};
    case RackEffectId::Normalize:
      if (v(0) >= 0.5f) return {Op::LoudnessNormalize{v(2)}};
      return {Op::PeakNormalize{v(1)}};
    case RackEffectId::FadeIn: return {Op::FadeIn{shape()}};
    case RackEffectId::FadeOut: return {Op::FadeOut{shape()}};
    case RackEffectId::Stretch: return {Op::Stretch{v(0)}};
    case RackEffectId::Speed: return {Op::Speed{v(0)}};
    default: return {Op::Reverse{}};  // reverse, the one offline effect without parameters
  }
}

// The rack form of an offline operation; none for shortening silences. Values are
// normalised afterwards.
std::optional<RackItem> offline_item(const OfflineOp& op) {
  using Id = RackEffectId;
  const auto f = [](double value) { return static_cast<float>(value); };
  return std::visit(
      [&](const auto& s) -> std::optional<RackItem> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, Op::PeakNormalize>) {
          // The first value picks the mode, 0 for peak and 1 for loudness; the target of the mode
          // not in use gets a fixed filler.
          return RackItem{Id::Normalize, {0.0f, s.target_db, -16.0f}};
        } else if constexpr (std::is_same_v<S, Op::LoudnessNormalize>) {
          return RackItem{Id::Normalize, {1.0f, -1.0f, f(s.target_lufs)}};
        } else if constexpr (std::is_same_v<S, Op::MatchLoudness>) {
          return RackItem{Id::MatchLoudness, {f(s.target_lufs), f(s.ceiling_db)}};
        } else if constexpr (std::is_same_v<S, Op::FadeIn>) {
          return RackItem{Id::FadeIn, {static_cast<float>(s.shape)}};
        } else if constexpr (std::is_same_v<S, Op::FadeOut>) {
          return RackItem{Id::FadeOut, {static_cast<float>(s.shape)}};
        } else if constexpr (std::is_same_v<S, Op::Reverse>) {
          return RackItem{Id::Reverse, {}};
        } else if constexpr (std::is_same_v<S, Op::Stretch>) {
          return RackItem{Id::Stretch, {s.percent}};
        } else if constexpr (std::is_same_v<S, Op::Transpose>) {
          // Truncating towards zero gives semitones and cents the same sign: -2.5 becomes -2 and
          // -50. Pitch is a real-time identifier, so effects_from_rack turns this item into an
          // Effect and not back into Transpose.
          const float whole = std::trunc(s.semitones);
          return RackItem{Id::Pitch, {whole, (s.semitones - whole) * 100.0f}};
        } else if constexpr (std::is_same_v<S, Op::Speed>) {
          return RackItem{Id::Speed, {s.percent}};
        } else if constexpr (std::is_same_v<S, Op::ShortenSilences>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<S, Op::NoiseReduction>) {
          return RackItem{Id::NoiseReduction, {s.reduction_db, s.sensitivity, s.smoothing}};
        } else if constexpr (std::is_same_v<S, Op::AdaptiveNoiseReduction>) {
          return RackItem{Id::AdaptiveNoise, {s.reduction_db, s.sensitivity, s.smoothing}};
        } else if constexpr (std::is_same_v<S, Op::HissReduction>) {
          return RackItem{Id::Hiss, {s.reduction_db, s.from_hz, s.sensitivity}};
        } else if constexpr (std::is_same_v<S, Op::DeClick>) {
          return RackItem{Id::Clicks, {s.sensitivity}};
        } else {
          // A new operation type stops the build here until it gets a branch.
          static_assert(std::is_same_v<S, Op::DeClip>);
          return RackItem{Id::Clipping, {s.level * 100.0f, s.lower_db}};
        }
      },
      op.settings);
}

}  // namespace

std::optional<session::Effect> effect_from_rack_values(RackEffectId id,
                                                       std::span<const float> values) {
  const std::optional<session::EffectKind> kind = realtime_kind(id);
  if (!kind) return std::nullopt;
  session::Effect effect = session::Effect::with_defaults(*kind);
  const std::span<const RackParam> params = rack_params(id);
  const std::size_t given = std::min(params.size(), values.size());
  for (std::size_t i = 0; i < given; ++i) {
    float value = apply_value_rule(params[i], values[i]);
    if (id == RackEffectId::Hum && i == 0) value = value < 0.5f ? 50.0f : 60.0f;
    // A value whose key has no field, or one that is not finite, is passed over, and the effect
    // keeps its starting values there.
    const std::optional<std::size_t> field = session::Effect::param_index(*kind, params[i].key);
    if (field && std::isfinite(value)) effect.set_param(*field, value);
  }
  return effect;
}

RackItem effect_param_values(const session::Effect& effect) {
  const RackEffectId id = rack_effect_of(effect.kind());
  RackItem item{id, {}, true};
  const std::span<const RackParam> params = rack_params(id);
  item.values.reserve(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::optional<std::size_t> field = session::Effect::param_index(effect.kind(), params[i].key);
    const std::optional<float> current = field ? effect.param(*field) : std::nullopt;
    // A parameter the effect has no value for takes the table's default, so the list keeps one
    // value per parameter.
    const float value = current.value_or(params[i].default_value);
    if (id == RackEffectId::Hum && i == 0) {
      item.values.push_back(value > kMainsChoiceSplit ? 1.0f : 0.0f);
    } else {
      item.values.push_back(apply_value_rule(params[i], value));
    }
  }
  return item;
}

std::vector<RackStep> effects_from_rack(std::span<const RackItem> items) {
  std::vector<RackStep> steps;
  steps.reserve(items.size());
  for (const RackItem& item : items) {
    if (!item.on) continue;
    // None here means an offline identifier, which is what offline_step relies on.
    if (auto effect = effect_from_rack_values(item.fx, item.values)) {
      steps.emplace_back(std::move(*effect));
    } else {
      steps.emplace_back(offline_step(item));
    }
  }
  return steps;
}

std::vector<RackItem> build_preset_rack(std::span<const RackStep> steps) {
  std::vector<RackItem> items;
  for (const RackStep& step : steps) {
    std::optional<RackItem> item;
    if (const auto* effect = std::get_if<session::Effect>(&step)) {
      item = effect_param_values(*effect);
    } else {
      item = offline_item(std::get<OfflineOp>(step));
    }
    if (!item) continue;
    item->on = true;
    item->normalize();
    items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace sound_app::dsp
