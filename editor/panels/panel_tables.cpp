/*
 * Turns a track kind, a fade shape or an effect into the fixed choice the panels use for it: a
 * list of fixes, a control segment, ready-made settings or a place in the chain. Switching on a
 * quick fix uses two of them together, first the settings and then the rank that decides where the
 * insert goes. Nothing here holds state.
 */
#include "editor/panels/panel_tables.h"

namespace sound_app::editor::panels {
namespace {

// The numbers are positions in kQuickFixes, so reordering that table changes what these lists
// offer. Music starts with 5, ducking, then 2, the compressor.
constexpr std::array<std::uint8_t, 5> kDialogueFixes{0, 1, 2, 3, 4};
constexpr std::array<std::uint8_t, 2> kMusicFixes{5, 2};
constexpr std::array<std::uint8_t, 2> kOtherFixes{0, 2};

}  // namespace

// The spans view constants that live as long as the program, so they can be kept.
std::span<const std::uint8_t> quick_fixes_for(session::TrackKind kind) {
  switch (kind) {
    case session::TrackKind::Dialogue: return kDialogueFixes;
    case session::TrackKind::Music: return kMusicFixes;
    default: return kOtherFixes;
  }
}

// Music gives 1; a kind without a segment gives 0. Taking the result as a pointer relies on a
// standard library whose array iterators are pointers.
std::size_t kind_segment_of(session::TrackKind kind) {
  const auto* segment = std::ranges::find(kKindSegments, kind, &KindSegment::kind);
  return segment == kKindSegments.end() ? 0 : static_cast<std::size_t>(segment - kKindSegments.begin());
}

std::size_t crossfade_segment_of(session::FadeShape shape) {
  const auto* segment = std::ranges::find(kCrossfadeSegments, shape, &CrossfadeSegment::shape);
  return segment == kCrossfadeSegments.end() ? 0 : static_cast<std::size_t>(segment - kCrossfadeSegments.begin());
}

session::Effect quick_fix_effect(RackEffectId effect) {
  switch (effect) {
    case RackEffectId::Gate:
      return session::Gate{.threshold_db = -50, .attack_ms = 2, .release_ms = 200, .reduction_db = -14};
    case RackEffectId::Hum: return session::HumRemoval{.mains_hz = 50, .harmonics = 6, .q = 30};
    case RackEffectId::Compressor:
      return session::Compressor{
          .threshold_db = -24, .ratio = 3, .attack_ms = 10, .release_ms = 150, .knee_db = 6, .makeup_db = 4};
    case RackEffectId::DeEsser: return session::DeEsser{.freq_hz = 6000, .threshold_db = -30, .max_reduction_db = 10};
    default:
      // Any effect without its own case ends up here, so a new quick fix needs a case above or it
      // would insert this equaliser. The bands at 0 dB do nothing; what acts is the high-pass at
      // 80 Hz, the 2 dB cut at 250 Hz and the 3 dB lift at 4000 Hz.
      return session::Equalizer{.high_pass = true, .high_pass_hz = 80, .low_shelf_hz = 120, .low_shelf_db = 0,
                                .band1_hz = 250, .band1_db = -2, .band1_q = 1, .band2_hz = 1500, .band2_db = 0,
                                .band2_q = 1, .band3_hz = 4000, .band3_db = 3, .band3_q = 1, .high_shelf_hz = 8000,
                                .high_shelf_db = 0, .low_pass = false, .low_pass_hz = 16000};
  }
}

// Only the order of the numbers matters. Effects without a place of their own share rank 5, so a
// fix is inserted ahead of them.
int chain_rank(session::EffectKind kind) {
  switch (kind) {
    case session::EffectKind::HumRemoval: return 0;
    case session::EffectKind::Gate: return 1;
    case session::EffectKind::Equalizer: return 2;
    case session::EffectKind::Compressor: return 3;
    case session::EffectKind::DeEsser: return 4;
    default: return 5;
  }
}

}  // namespace sound_app::editor::panels
