/*
 * Offers the edges of a session one after another to a single comparison that keeps the nearest so
 * far. The position itself is the starting answer, so it comes back unchanged when no edge is near
 * enough.
 */
#include "editor/area/snap_to_edges.h"

#include <limits>

namespace sound_app::editor {
namespace {

std::uint64_t distance_between(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::uint64_t snap_to_edges(std::uint64_t position, const SnapSetup& setup, std::optional<std::uint64_t> excluded) {
  if (!setup.enabled) return position;
  std::uint64_t best = position;
  // One more than the reach, because consider() asks for a strictly smaller distance: with a reach
  // of 10, an edge 10 frames away still wins. Saturating keeps the largest reach from wrapping to
  // 0, which would refuse every edge.
  std::uint64_t best_distance = saturating_add(setup.distance, 1);
  const auto consider = [&](std::uint64_t candidate) {
    const std::uint64_t d = distance_between(candidate, position);
    if (d < best_distance) {
      best = candidate;
      best_distance = d;
    }
  };
  consider(0);
  consider(setup.play_position);
  if (!setup.session) return best;
  for (const session::Marker& marker : setup.session->markers) consider(marker.start);
  for (const session::Track& track : setup.session->tracks) {
    for (const session::Clip& clip : track.clips) {
      // An empty `excluded` equals no id, so then every clip is considered.
      if (clip.id == excluded) continue;
      consider(clip.start);
      consider(saturating_add(clip.start, clip.length));
    }
  }
  return best;
}

}  // namespace sound_app::editor
