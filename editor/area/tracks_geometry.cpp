/*
 * Plain arithmetic without state: the latest clip end feeds the first zoom, and the height of the
 * rows feeds the scroll limit.
 */
#include "editor/area/tracks_geometry.h"

#include <algorithm>

#include "engine/frames.h"

namespace sound_app::editor {
namespace {

constexpr double kFitShare = 0.96;
constexpr double kSmallestFramesPerPx = 1.0 / 32.0;
constexpr std::uint64_t kLeastFitSeconds = 10;
constexpr std::uint64_t kFitMarginDivisor = 20;

}  // namespace

float tracks_lane_width(float area_width) { return std::max(area_width - kTrackHeaderWidth, kMinimumLaneWidth); }

std::uint64_t session_length(const session::Session& session) {
  std::uint64_t end = 0;
  for (const session::Track& track : session.tracks) {
    for (const session::Clip& clip : track.clips) end = std::max(end, engine::saturating_add(clip.start, clip.length));
  }
  return end;
}

double first_fit_frames_per_px(std::uint64_t length, std::uint32_t rate, float lane_width) {
  // At 48000 Hz a session of 60 s has 2880000 frames, padded to 3024000; in a lane 1000 px wide
  // that gives 3024000 / 960 = 3150 frames per pixel.
  const std::uint64_t padded = engine::saturating_add(length, length / kFitMarginDivisor);
  std::uint64_t total = std::max(padded, std::uint64_t{rate} * kLeastFitSeconds);
  if (total == 0) total = 1;
  return std::max(static_cast<double>(total) / (static_cast<double>(lane_width) * kFitShare), kSmallestFramesPerPx);
}

float limited_track_scroll(float scroll, float content_height, float area_height) {
  // The ruler takes 44 px, so an area of 500 px shows 456 px of rows; 600 px of content plus the
  // margin allow 208 px of scroll.
  const float limit = std::max(content_height + kTracksBottomMargin - (area_height - kTracksRulerHeight), 0.0f);
  return std::min(scroll, limit);
}

}  // namespace sound_app::editor
