/*
 * Gives numbered access to the typed fields of the effect records. The per-kind slots supply
 * member pointers, keys and ranges; at compile time they are joined with the records' initialisers
 * into kInfos and gathered in kKinds, indexed by kind number. The static queries read those
 * tables, while param, set_param and settings_in_range visit the held record and reach its fields
 * through the slots. Only set_param clamps: settings given to a constructor or changed through
 * settings() are kept as they are, which is what settings_in_range is there to test.
 */
#include "session/effect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "session/effect_table.h"

namespace sound_app::session {
namespace {

using effect_table::Kind;
using effect_table::RecordOf;

// An enum falls to the last branch and gives its value number, so FilterKind::BandPass reads as 2.
template <class T>
constexpr float as_param(const T& field) {
  if constexpr (std::is_same_v<T, float>) {
    return field;
  } else if constexpr (std::is_same_v<T, bool>) {
    return field ? 1.0f : 0.0f;
  } else {
    return static_cast<float>(field);
  }
}

// The table's entries with each default read from the record's initialisers.
template <class R>
constexpr auto kInfos = [] {
  constexpr auto& slots = Kind<R>::slots;
  constexpr R defaults{};
  std::array<ParamInfo, slots.size()> infos{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    infos[i] = slots[i].info;
    // Replaces whatever default the slot's info carries, so the record's initialiser is the one
    // place to change a default.
    infos[i].default_value =
        std::visit([&](auto member) { return as_param(defaults.*member); }, slots[i].member);
  }
  return infos;
}();

struct KindEntry {
  std::string_view tag;
  std::span<const ParamInfo> params;
};

// The expansion puts kind number K at index K, which entry() relies on. The spans stay valid
// because kInfos has static storage.
constexpr auto kKinds = []<std::size_t... K>(std::index_sequence<K...>) {
  return std::array<KindEntry, kEffectKindCount>{
      KindEntry{Kind<RecordOf<K>>::tag, kInfos<RecordOf<K>>}...};
}
(std::make_index_sequence<kEffectKindCount>{});

// tags() returns a span of string_views, which needs them side by side; inside kKinds they are
// interleaved with the parameter spans.
constexpr auto kTags = [] {
  std::array<std::string_view, kEffectKindCount> tags{};
  for (std::size_t k = 0; k < kEffectKindCount; ++k) tags[k] = kKinds[k].tag;
  return tags;
}();

// Indexes without a bounds check, so `kind` must be one of the declared enumerators.
const KindEntry& entry(EffectKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Calls `visit(info, field)` with the typed field reference of parameter `index`
// of `record`; returns false when the kind has no such parameter.
template <class Record, class Visit>
bool with_field(Record& record, std::size_t index, Visit&& visit) {
  using R = std::remove_const_t<Record>;
  const auto& slots = Kind<R>::slots;
  if (index >= slots.size()) return false;
  std::visit([&](auto member) { visit(slots[index].info, record.*member); }, slots[index].member);
  return true;
}

// Clamps lower bound first, then upper; a NaN stays NaN.
float clamp_to(float value, ParamRange range) {
  if (value < range.min) value = range.min;
  if (value > range.max) value = range.max;
  return value;
}

template <class T>
void store(T& field, float value, ParamRange range) {
  if constexpr (std::is_same_v<T, bool>) {
    field = clamp_to(value, range) >= 0.5f;  // NaN compares false: off
  } else {
    const float clamped = clamp_to(value, range);
    // With finite bounds an infinity has already become one of them, so this stops a NaN.
    // Converting a NaN to an integer below would be undefined.
    if (!std::isfinite(clamped)) return;
    if constexpr (std::is_same_v<T, float>) {
      field = clamped;
    } else {
      // Counts and choices: the clamped value is inside a small integer range.
      field = static_cast<T>(static_cast<std::uint32_t>(std::round(clamped)));
    }
  }
}

template <class T>
bool in_range(const T& field, ParamRange range) {
  if constexpr (std::is_same_v<T, float>) {
    return field >= range.min && field <= range.max;
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    // A double holds every 32-bit count exactly. A float would round 16777217 to 16777216 and
    // could let a count just past the bound through.
    return static_cast<double>(field) >= range.min && static_cast<double>(field) <= range.max;
  } else {
    return true;
  }
}

}  // namespace

Effect::Effect(EffectSettings settings) : settings_(std::move(settings)) {}

Effect Effect::with_defaults(EffectKind kind) {
  // Built once at compile time in kind-number order; the caller gets a copy it can change freely.
  static constexpr auto kDefaults = []<std::size_t... K>(std::index_sequence<K...>) {
    return std::array<EffectSettings, kEffectKindCount>{EffectSettings{RecordOf<K>{}}...};
  }
  (std::make_index_sequence<kEffectKindCount>{});
  return Effect(kDefaults[static_cast<std::size_t>(kind)]);
}

std::string_view Effect::tag_of(EffectKind kind) { return entry(kind).tag; }

std::optional<EffectKind> Effect::kind_from_tag(std::string_view tag) {
  for (std::size_t k = 0; k < kEffectKindCount; ++k) {
    if (kTags[k] == tag) return static_cast<EffectKind>(k);
  }
  return std::nullopt;
}

std::span<const std::string_view> Effect::tags() { return kTags; }

std::span<const ParamInfo> Effect::params(EffectKind kind) { return entry(kind).params; }

std::uint8_t Effect::param_count(EffectKind kind) {
  return static_cast<std::uint8_t>(entry(kind).params.size());
}

std::optional<ParamRange> Effect::param_range(EffectKind kind, std::size_t index) {
  const auto params = entry(kind).params;
  if (index >= params.size()) return std::nullopt;
  return params[index].range;
}

std::optional<std::size_t> Effect::param_index(EffectKind kind, std::string_view key) {
  const auto params = entry(kind).params;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].key == key) return i;
  }
  return std::nullopt;
}

std::optional<float> Effect::param(std::size_t index) const {
  std::optional<float> value;
  // The result of with_field can be ignored: for an index past the last slot the visitor never
  // runs and `value` stays empty.
  std::visit(
      [&](const auto& record) {
        with_field(record, index,
                   [&](const ParamInfo&, const auto& field) { value = as_param(field); });
      },
      settings_);
  return value;
}

// The result tells only whether the parameter exists; it is true even when a NaN left the field
// unchanged.
bool Effect::set_param(std::size_t index, float value) {
  return std::visit(
      [&](auto& record) {
        return with_field(record, index, [&](const ParamInfo& info, auto& field) {
          store(field, value, info.range);
        });
      },
      settings_);
}

bool Effect::settings_in_range() const {
  return std::visit(
      [](const auto& record) {
        using R = std::decay_t<decltype(record)>;
        for (const auto& slot : Kind<R>::slots) {
          const bool ok = std::visit(
              [&](auto member) { return in_range(record.*member, slot.info.range); }, slot.member);
          if (!ok) return false;
        }
        return true;
      },
      settings_);
}

}  // namespace sound_app::session
