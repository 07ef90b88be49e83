#pragma once

// The settings of one live effect: one of twenty kinds with every parameter of
// that kind. A plain value of fixed size; an insert holds it by value.
//
// Parameters are numbered by their position in the kind's record (from 0). The
// effect processors, automation lanes and the rack address them by that number:
// a switch reads as 0 or 1, a count as its value and a choice as its value number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/json/error.h"
#include "session/effect_kinds.h"
#include "session/enum_names.h"
#include "session/extra.h"

namespace sound_app::session {

template <>
struct EnumNames<FilterKind> {
  static constexpr std::array<std::string_view, 4> names{"LowPass", "HighPass", "BandPass",
                                                         "Notch"};
};

template <>
struct EnumNames<MixerMode> {
  static constexpr std::array<std::string_view, 5> names{"MixToMono", "Swap", "LeftOnly",
                                                         "RightOnly", "Width"};
};

// Inclusive bounds of a parameter, as 32-bit floats.
struct ParamRange {
  float min = 0.0f;
  float max = 0.0f;
  friend bool operator==(const ParamRange&, const ParamRange&) = default;
};

enum class ParamType : std::uint8_t {
  Float,   // a 32-bit float
  Switch,  // a boolean, 0 or 1 as a parameter
  Count,   // an unsigned 32-bit whole number
  Choice,  // a FilterKind or MixerMode, its value number as a parameter
};

// What a parameter is, independent of any one effect value.
struct ParamInfo {
  std::string_view key;
  ParamType type = ParamType::Float;
  ParamRange range;
  // The value a stored effect that leaves the parameter out reads as (a switch
  // as 0 or 1, a choice as its value number).
  float default_value = 0.0f;
  // Session validation tests floats and counts against `range`; switches and
  // choices hold only valid values and are not tested.
  constexpr bool checked_by_validation() const {
    return type == ParamType::Float || type == ParamType::Count;
  }
};

namespace detail {
template <class R, class Variant>
struct IsAlternative;
template <class R, class... Ts>
struct IsAlternative<R, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<R, Ts> || ...)> {
};
}  // namespace detail

template <class R>
concept EffectRecord = detail::IsAlternative<R, EffectSettings>::value;

class Effect {
 public:
  template <EffectRecord R>
  constexpr Effect(R record) : settings_(record) {}  // NOLINT: every record is an effect
  explicit Effect(EffectSettings settings);

  // The kind with every parameter at its default.
  static Effect with_defaults(EffectKind kind);

  EffectKind kind() const { return static_cast<EffectKind>(settings_.index()); }
  std::string_view tag() const { return tag_of(kind()); }

  const EffectSettings& settings() const { return settings_; }
  EffectSettings& settings() { return settings_; }

  template <EffectRecord R>
  const R* get_if() const {
    return std::get_if<R>(&settings_);
  }
  template <EffectRecord R>
  R* get_if() {
    return std::get_if<R>(&settings_);
  }

  // The kind's tag as stored ("gain" … "pitch_shift").
  static std::string_view tag_of(EffectKind kind);
  static std::optional<EffectKind> kind_from_tag(std::string_view tag);
  static std::span<const std::string_view> tags();

  // The kind's parameters in number order.
  static std::span<const ParamInfo> params(EffectKind kind);
  static std::uint8_t param_count(EffectKind kind);
  // None for a number the kind does not have.
  static std::optional<ParamRange> param_range(EffectKind kind, std::size_t index);
  static std::optional<std::size_t> param_index(EffectKind kind, std::string_view key);

  // The current value of a parameter, unclamped; none past the kind's last one.
  std::optional<float> param(std::size_t index) const;

  // Stores `value` clamped into the parameter's range (lower bound first). A NaN
  // leaves a float, count or choice unchanged and turns a switch off; counts and
  // choices are rounded half away from zero; a switch is on from 0.5. Returns
  // whether the kind has the parameter.
  bool set_param(std::size_t index, float value);

  // Whether every float and count parameter lies inside its range (NaN never does).
  bool settings_in_range() const;

  // The stored object: "effect" holding the tag first, then every parameter in
  // number order. A non-finite float is written as null.
  Json serialize() const;

  // Reads the object form (the tag under "effect", anywhere among the keys) or the
  // array form [tag, parameters…]; a parameter left out takes its default.
  [[nodiscard]] static base::json::Result<Effect> deserialize(const Json& value);

  friend bool operator==(const Effect&, const Effect&) = default;

 private:
  EffectSettings settings_;
};

}  // namespace sound_app::session
