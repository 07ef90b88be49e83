#pragma once

// The time ruler of the wave area: the tick step for the zoom, the ticks in view and the labels
// that fit beside the playhead tag.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::editor {

inline constexpr float kTickTop = 60.0f;
inline constexpr float kTickHeight = 8.0f;
inline constexpr float kRulerLabelTop = 50.0f;
inline constexpr float kRulerLabelGap = 4.0f;

// The first step of 1 ms to 1 h whose ticks lie at least 90 px apart; 3600 s when none does.
double ruler_step(std::uint32_t rate, double frames_per_px);

struct RulerLabel {
  float left = 0.0f;
  std::string text;
  bool operator==(const RulerLabel&) const = default;
};

struct RulerTicks {
  double step = 0.0;
  std::vector<float> ticks;  // x of each tick mark
  std::vector<RulerLabel> labels;
};

// The playhead tag in the ruler, which labels keep clear of: its playhead x and text width.
struct TagSpan {
  float playhead_x = 0.0f;
  float text_width = 0.0f;
};

struct RulerView {
  double view_start = 0.0;
  double frames_per_px = 1.0;
  std::uint32_t rate = 1;
  float width = 0.0f;
};

using TextWidth = std::function<float(std::string_view)>;

// At most 401 ticks from the view start; a label is dropped when it would cross either edge
// or come within 4 px of the tag.
RulerTicks ruler_ticks(const RulerView& view, std::optional<TagSpan> tag, const TextWidth& width_of);

}  // namespace sound_app::editor
