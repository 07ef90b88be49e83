/*
 * Converts a loudness choice between its byte, its target and its segment in the control. All of
 * it follows dsp::kLoudnessTargets, so the order of that table decides what a byte means.
 */
#include "editor/sheets/loudness_choices.h"

#include <utility>

#include <fmt/format.h>

#include "dsp/offline/loudness_targets.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"

namespace sound_app::editor::sheets {

std::string loudness_label(double lufs) { return fmt::format("{:g} LUFS", lufs); }

std::optional<session::LoudnessTarget> loudness_target_of(std::uint8_t choice) {
  // This bound also catches kKeepLoudness, as 255 lies past the end of the table.
  if (choice >= dsp::kLoudnessTargets.size()) return std::nullopt;
  const dsp::LoudnessTarget& target = dsp::kLoudnessTargets[choice];
  return session::LoudnessTarget{.lufs = target.lufs, .true_peak_db = target.ceiling_db};
}

std::uint8_t loudness_choice_of(const std::optional<session::LoudnessTarget>& target) {
  if (!target) return kKeepLoudness;
  for (std::uint8_t i = 0; i < dsp::kLoudnessTargets.size(); ++i) {
    // Compares converted targets, so the true peak ceiling has to match as well as the loudness.
    if (loudness_target_of(i) == target) return i;
  }
  return kKeepLoudness;
}

std::uint8_t loudness_choice_of_segment(std::size_t segment) {
  // Segment 3 gives byte 2, for example.
  return segment == 0 ? kKeepLoudness : static_cast<std::uint8_t>(segment - 1);
}

ui::components::segmented::SegmentedControl loudness_control(ui::ElementId id, std::uint8_t choice,
                                                             ui::IndexFn on_change) {
  ui::components::segmented::SegmentedControl control(std::move(id));
  control.segments.push_back(text_segment(l10n::texts<l10n::EditorTexts>().keep_as_is));
  for (const dsp::LoudnessTarget& target : dsp::kLoudnessTargets) {
    control.segments.push_back(text_segment(loudness_label(target.lufs)));
  }
  // The cast wraps on purpose: 255 + 1 = 256 becomes 0, the keep segment, while byte 2 selects
  // segment 3.
  control.selected = static_cast<std::uint8_t>(choice + 1);
  control.on_change = std::move(on_change);
  control.compact = true;
  control.full_width = true;
  return control;
}

}  // namespace sound_app::editor::sheets
