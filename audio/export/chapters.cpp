/*
 * Turns markers into chapters by filtering, sorting and removing equal starts on a list of
 * pointers, then taking each end from the marker that follows. The pointers refer to the caller's
 * markers, which stay unchanged.
 */
#include "audio/export/chapters.h"

#include <algorithm>
#include <limits>

#include "audio/export/text_filter.h"

namespace sound_app::audio {

namespace {

constexpr std::size_t kMaxChapterTitleChars = 200;

std::uint64_t frames_to_ms(std::uint64_t frames, std::uint32_t sample_rate) {
  std::uint64_t product = 0;
  // A product too big for 64 bits is held at the maximum instead of wrapping round to a small
  // time.
  if (__builtin_mul_overflow(frames, std::uint64_t{1000}, &product)) {
    product = std::numeric_limits<std::uint64_t>::max();
  }
  return product / sample_rate;
}

}  // namespace

std::vector<Chapter> markers_in_range(std::span<const session::Marker> markers,
                                      std::uint32_t sample_rate, std::uint64_t frames) {
  if (sample_rate == 0) {
    return {};
  }
  std::vector<const session::Marker*> kept;
  for (const session::Marker& marker : markers) {
    if (marker.start < frames) {
      kept.push_back(&marker);
    }
  }
  // Stable, so that of equal starts the one first in the input stays first and survives unique.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto* a, const auto* b) { return a->start < b->start; });
  kept.erase(std::unique(kept.begin(), kept.end(),
                         [](const auto* a, const auto* b) { return a->start == b->start; }),
             kept.end());
  if (kept.size() > kMaxChapters) {
    kept.resize(kMaxChapters);
  }

  std::vector<Chapter> chapters;
  chapters.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // At 48000 Hz, starts of 48000 and 96000 in 144000 frames give 1000 to 2000 ms and 2000 to
    // 3000 ms.
    const std::uint64_t end = i + 1 < kept.size() ? kept[i + 1]->start : frames;
    chapters.push_back({
        .title = filter_control_chars(kept[i]->name, std::nullopt, kMaxChapterTitleChars),
        .start_ms = frames_to_ms(std::min(kept[i]->start, frames), sample_rate),
        .end_ms = frames_to_ms(std::min(end, frames), sample_rate),
    });
  }
  return chapters;
}

}  // namespace sound_app::audio
