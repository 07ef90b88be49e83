/*
 * Finds a rack effect's identifier from its JSON text or its Effect kind, and its label from its
 * number.
 */
#include "dsp/rack/rack_effect_id.h"

#include "texts/lookup.h"

namespace sound_app::dsp {
namespace {

// Inverts realtime_kind at compile time, so there is no second table to keep in step. A kind that
// no identifier maps to would keep number 0, NoiseReduction, so a new kind needs its case there.
constexpr auto kIdOfKind = [] {
  std::array<RackEffectId, session::kEffectKindCount> ids{};
  for (std::size_t i = 0; i < kRackEffectCount; ++i) {
    const auto id = static_cast<RackEffectId>(i);
    if (const auto kind = realtime_kind(id)) ids[static_cast<std::size_t>(*kind)] = id;
  }
  return ids;
}();

}  // namespace

std::optional<RackEffectId> rack_effect_from_text(std::string_view text) {
  for (std::size_t i = 0; i < kRackEffectCount; ++i) {
    if (kRackEffectTexts[i] == text) return static_cast<RackEffectId>(i);
  }
  return std::nullopt;
}

RackEffectId rack_effect_of(session::EffectKind kind) {
  return kIdOfKind[static_cast<std::size_t>(kind)];
}

std::string_view effect_label(RackEffectId id) {
  return l10n::texts<l10n::EditorTexts>().effects[index_of(id)][l10n::effect_label];
}

}  // namespace sound_app::dsp
