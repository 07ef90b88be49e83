#pragma once

// The fixed tables of the side panels: the effect list by group, which effects the simple mode
// lists and which run live on a track, the quick fixes and the segments of the track-kind and
// crossfade controls, and the loudness targets.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dsp/rack/rack_effect_id.h"
#include "session/track.h"
#include "texts/lookup.h"
#include "widgets/icons.h"

namespace sound_app::editor::panels {

using dsp::RackEffectId;

// The five groups of the effect list, each a run of consecutive ids.
struct EffectGroup {
  std::uint8_t first;
  std::uint8_t last;
  ui::IconId icon;
};
inline constexpr std::array<EffectGroup, 5> kEffectGroups{{{0, 6, "brush-cleaning"},
                                                           {7, 14, "gauge"},
                                                           {15, 19, "sliders-horizontal"},
                                                           {20, 24, "radio"},
                                                           {25, 31, "timer"}}};

constexpr std::size_t effect_group_of(RackEffectId id) {
  const auto number = static_cast<std::uint8_t>(id);
  return static_cast<std::size_t>(std::ranges::find_if(kEffectGroups, [&](const EffectGroup& g) {
                                    return number >= g.first && number <= g.last;
                                  }) -
                                  kEffectGroups.begin());
}
constexpr ui::IconId effect_icon(RackEffectId id) { return kEffectGroups[effect_group_of(id)].icon; }

// The effects the simple interface mode lists.
inline constexpr std::array<RackEffectId, 18> SIMPLE_MODE_EFFECTS{
    RackEffectId::NoiseReduction, RackEffectId::AdaptiveNoise, RackEffectId::Hum,         RackEffectId::Clicks,
    RackEffectId::Leveler,        RackEffectId::Compressor,    RackEffectId::MatchLoudness, RackEffectId::Normalize,
    RackEffectId::Amplify,        RackEffectId::FadeIn,        RackEffectId::FadeOut,     RackEffectId::Equalizer,
    RackEffectId::DeEsser,        RackEffectId::Reverb,        RackEffectId::Echo,        RackEffectId::Pitch,
    RackEffectId::Speed,          RackEffectId::Reverse};

namespace detail {
template <bool Live>
constexpr auto effects_by_liveness() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < dsp::kRackEffectCount; ++i) n += dsp::is_realtime(static_cast<RackEffectId>(i)) == Live;
    return n;
  }();
  std::array<RackEffectId, count> ids{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < dsp::kRackEffectCount; ++i) {
    if (dsp::is_realtime(static_cast<RackEffectId>(i)) == Live) ids[next++] = static_cast<RackEffectId>(i);
  }
  return ids;
}
}  // namespace detail

// The effects that run live on a session track (those with a real-time kind), in id order, and
// the others, which work on a single file only.
inline constexpr auto LIVE_EFFECTS = detail::effects_by_liveness<true>();
inline constexpr auto OFFLINE_ONLY_EFFECTS = detail::effects_by_liveness<false>();
static_assert(LIVE_EFFECTS.size() == 20 && OFFLINE_ONLY_EFFECTS.size() == 12);

constexpr bool in_simple_mode(RackEffectId id) { return std::ranges::find(SIMPLE_MODE_EFFECTS, id) != SIMPLE_MODE_EFFECTS.end(); }

// A quick fix of a session track: its texts and the effect it puts on the track (none: the
// track's ducking).
struct QuickFix {
  std::string_view l10n::EditorTexts::*title;
  std::string_view l10n::EditorTexts::*description;
  std::optional<RackEffectId> effect;
};
inline constexpr std::array<QuickFix, 6> kQuickFixes{{
    {&l10n::EditorTexts::quick_fix_noise, &l10n::EditorTexts::quick_fix_noise_hint, RackEffectId::Gate},
    {&l10n::EditorTexts::quick_fix_hum, &l10n::EditorTexts::quick_fix_hum_hint, RackEffectId::Hum},
    {&l10n::EditorTexts::quick_fix_even_volume, &l10n::EditorTexts::quick_fix_even_volume_hint,
     RackEffectId::Compressor},
    {&l10n::EditorTexts::quick_fix_soften_s, &l10n::EditorTexts::quick_fix_soften_s_hint, RackEffectId::DeEsser},
    {&l10n::EditorTexts::quick_fix_clear_voice, &l10n::EditorTexts::quick_fix_clear_voice_hint,
     RackEffectId::Equalizer},
    {&l10n::EditorTexts::quick_fix_ducking, &l10n::EditorTexts::quick_fix_ducking_hint, std::nullopt},
}};
inline constexpr std::uint8_t kDuckingFix = 5;

// The insert that the quick fix of this effect puts on a track, with its ready-made settings.
session::Effect quick_fix_effect(RackEffectId effect);
// Where a quick fix's kind runs in a track's chain: hum removal, gate, equaliser, compressor,
// de-esser, then every other effect; lower runs first.
int chain_rank(session::EffectKind kind);

// The fixes offered for a track of this kind, in order.
std::span<const std::uint8_t> quick_fixes_for(session::TrackKind kind);

// The track-kind control: its segments in order and the kind each sets.
struct KindSegment {
  std::string_view l10n::EditorTexts::*label;
  session::TrackKind kind;
};
inline constexpr std::array<KindSegment, 4> kKindSegments{{
    {&l10n::EditorTexts::track_kind_voice, session::TrackKind::Dialogue},
    {&l10n::EditorTexts::track_kind_music, session::TrackKind::Music},
    {&l10n::EditorTexts::track_kind_effects, session::TrackKind::Effects},
    {&l10n::EditorTexts::track_kind_room, session::TrackKind::Ambience},
}};
// The segment a kind shows as selected: Dialogue and Other both show "Voice".
std::size_t kind_segment_of(session::TrackKind kind);

// The crossfade control: its segments in order, their tips and the shape each sets.
struct CrossfadeSegment {
  std::string_view l10n::EditorTexts::*label;
  std::string_view l10n::EditorTexts::*tip;
  session::FadeShape shape;
};
inline constexpr std::array<CrossfadeSegment, 3> kCrossfadeSegments{{
    {&l10n::EditorTexts::crossfade_smooth, &l10n::EditorTexts::crossfade_smooth_hint, session::FadeShape::EqualPower},
    {&l10n::EditorTexts::crossfade_straight, &l10n::EditorTexts::crossfade_straight_hint, session::FadeShape::Linear},
    {&l10n::EditorTexts::crossfade_gentle, &l10n::EditorTexts::crossfade_gentle_hint, session::FadeShape::SCurve},
}};
// The segment a shape shows as selected: every shape but Linear and SCurve shows "Smooth".
std::size_t crossfade_segment_of(session::FadeShape shape);

// A loudness target: what the verdict aims at and the true-peak ceiling it accepts, 0.1 dB above
// the one the fixes aim for.
struct LoudnessTarget {
  double lufs;
  double verdict_ceiling_dbtp;
};
inline constexpr std::array<LoudnessTarget, 5> kLoudnessTargets{{
    {-14, -0.9}, {-16, -0.9}, {-23, -0.9}, {-24, -1.9}, {-19, -2.9}}};

}  // namespace sound_app::editor::panels
