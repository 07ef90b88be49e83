#pragma once

// The loudness choice of the export and batch sheets: "Keep as is", then the five targets, and
// the byte that stands for a choice (0 to 4 a target, 255 and any other value none).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "session/session.h"
#include "ui/element_id.h"
#include "widgets/segmented.h"

namespace sound_app::editor::sheets {

inline constexpr std::uint8_t kKeepLoudness = 255;

// A target's label: its loudness as a plain number, then " LUFS" ("-14 LUFS").
std::string loudness_label(double lufs);

// The target a byte stands for: 0 to 4 the targets in order, anything else none.
std::optional<session::LoudnessTarget> loudness_target_of(std::uint8_t choice);
// The byte of a target equal to one of the five exactly; 255 for every other and for none.
std::uint8_t loudness_choice_of(const std::optional<session::LoudnessTarget>& target);

// The byte of a segment: 255 for "Keep as is", the target's index for the others.
std::uint8_t loudness_choice_of_segment(std::size_t segment);

// The six segments, compact and equally wide; segment (choice + 1) mod 256 is selected.
ui::components::segmented::SegmentedControl loudness_control(ui::ElementId id, std::uint8_t choice,
                                                             ui::IndexFn on_change);

}  // namespace sound_app::editor::sheets
