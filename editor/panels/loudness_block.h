#pragma once

// The loudness block at the end of the Fixes page: the delivery target, the measured loudness
// with its verdict and the one-click fix, for a single file or a whole session.

#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "ui/kit/popover.h"

namespace sound_app::editor::panels {

struct LoudnessVerdict {
  bool ok = false;
  std::string text;
  friend bool operator==(const LoudnessVerdict&, const LoudnessVerdict&) = default;
};

// Ready when the loudness is within 1 LU of the target and the true peak at or below the target's
// ceiling (both bounds inclusive; the peak is widened from f32 first, and NaN never passes);
// otherwise what is wrong. The loudness counts only when `measured`.
LoudnessVerdict loudness_verdict_label(bool measured, std::uint8_t target, double integrated_lufs, float true_peak_dbtp);

// The row that shows the target and opens the menu of the five targets, which stores the choice
// in the preferences.
ui::AnyElement loudness_target_row(ui::ViewContext& cx);

ui::AnyElement loudness_block(const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self);

}  // namespace sound_app::editor::panels
