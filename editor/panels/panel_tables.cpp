#include "editor/panels/panel_tables.h"

namespace sound_app::editor::panels {
namespace {

constexpr std::array<std::uint8_t, 5> kDialogueFixes{0, 1, 2, 3, 4};
constexpr std::array<std::uint8_t, 2> kMusicFixes{5, 2};
constexpr std::array<std::uint8_t, 2> kOtherFixes{0, 2};

}  // namespace

std::span<const std::uint8_t> quick_fixes_for(session::TrackKind kind) {
  switch (kind) {
    case session::TrackKind::Dialogue: return kDialogueFixes;
    case session::TrackKind::Music: return kMusicFixes;
    default: return kOtherFixes;
  }
}

std::size_t kind_segment_of(session::TrackKind kind) {
  const auto* segment = std::ranges::find(kKindSegments, kind, &KindSegment::kind);
  return segment == kKindSegments.end() ? 0 : static_cast<std::size_t>(segment - kKindSegments.begin());
}

std::size_t crossfade_segment_of(session::FadeShape shape) {
  const auto* segment = std::ranges::find(kCrossfadeSegments, shape, &CrossfadeSegment::shape);
  return segment == kCrossfadeSegments.end() ? 0 : static_cast<std::size_t>(segment - kCrossfadeSegments.begin());
}

}  // namespace sound_app::editor::panels
