/*
 * Picks a tick step from the zoom, then walks the multiples of that step across the view and turns
 * each one into an x position and, where it fits, a time label. Positions in the sound are counted
 * in frames, while x is in pixels from the view's left edge. A tick is stored before its label is
 * tested, so a dropped label still leaves its mark.
 */
#include "editor/area/ruler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/saturating.h"
#include "editor/window/time_text.h"

namespace sound_app::editor {
namespace {

constexpr std::array kSteps{0.001, 0.005, 0.01, 0.05, 0.1, 0.25, 0.5, 1.0, 2.0, 5.0,
                            10.0,  15.0,  30.0, 60.0, 120.0, 300.0, 600.0, 1800.0, 3600.0};
constexpr double kMinimumTickSpacing = 90.0;
constexpr std::uint64_t kMaxTicksAfterFirst = 400;
constexpr float kTickLeftReach = -60.0f;
// The tag spans p + 3 to p + 11 + text width; labels keep 4 px from it.
constexpr float kTagClearLeft = -1.0f;
constexpr float kTagClearRight = 15.0f;

}  // namespace

double ruler_step(std::uint32_t rate, double frames_per_px) {
  const double pixels_per_second = rate / std::max(frames_per_px, 0.000000001);
  for (const double step : kSteps) {
    // At 48000 frames a second and 480 frames per pixel, a second is 100 px wide: 0.5 s gives 50
    // px and is passed over, 1 s gives 100 px and is returned. The table must stay ascending for
    // this to find the finest step.
    if (pixels_per_second * step >= kMinimumTickSpacing) return step;
  }
  return kSteps.back();
}

RulerTicks ruler_ticks(const RulerView& view, std::optional<TagSpan> tag, const TextWidth& width_of) {
  RulerTicks ruler;
  const double rate = std::max<std::uint32_t>(view.rate, 1);
  ruler.step = ruler_step(view.rate, view.frames_per_px);
  const double first = std::max(std::floor(view.view_start / rate / ruler.step), 0.0);
  const auto k0 = base::saturating_truncate<std::uint64_t>(first);
  const auto last = base::saturating_truncate<std::uint64_t>(
      std::ceil((view.width * view.frames_per_px + view.view_start) / rate / ruler.step));
  const std::uint64_t k1 = std::min(last, k0 + std::min(kMaxTicksAfterFirst, std::numeric_limits<std::uint64_t>::max() - k0));
  // The k1 >= k0 test comes first because the unsigned k1 - k0 would wrap to a huge count if the
  // view ended before its first tick.
  for (std::uint64_t k = k0; k1 >= k0 && k - k0 <= k1 - k0; ++k) {
    const double t = static_cast<double>(k) * ruler.step;
    const float x = static_cast<float>((t * rate - view.view_start) / view.frames_per_px);
    // The range test is negated as a whole so that a NaN x is skipped too.
    if (!(x >= kTickLeftReach && x < view.width)) continue;
    ruler.ticks.push_back(x);
    std::string text = format_ruler_time(t, ruler.step);
    const float left = x + kRulerLabelGap;
    const float right = left + width_of(text);
    if (left < 0 || right > view.width) continue;
    if (tag && left < tag->playhead_x + kTagClearRight + tag->text_width && right > tag->playhead_x + kTagClearLeft) {
      continue;
    }
    ruler.labels.push_back({left, std::move(text)});
  }
  return ruler;
}

}  // namespace sound_app::editor
