/*
 * Labels the offered sample rates and maps between a rate and its segment in the control, with
 * kSampleRateChoices as the one table behind both directions.
 */
#include "editor/sheets/sample_rates.h"

#include <algorithm>

#include <fmt/format.h>

#include "editor/sheets/sheet_host.h"

namespace sound_app::editor::sheets {
namespace {

// An index into kSampleRateChoices, so it has to follow any change to the order of that table.
constexpr std::size_t kOffTableSegment = 2;  // 48 kHz

}  // namespace

std::string sample_rate_label(std::uint32_t hz) {
  if (hz % 1000 == 0) return fmt::format("{} kHz", hz / 1000);
  // One decimal is kept by rounding: 44100 gives "44.1 kHz" and 11025 gives "11.0 kHz".
  return fmt::format("{:.1f} kHz", static_cast<double>(hz) / 1000.0);
}

std::vector<ui::components::segmented::Segment> sample_rate_choices() {
  std::vector<ui::components::segmented::Segment> segments;
  for (const std::uint32_t hz : kSampleRateChoices) segments.push_back(text_segment(sample_rate_label(hz)));
  return segments;
}

std::size_t sample_rate_segment(std::uint32_t hz) {
  const auto* found = std::ranges::find(kSampleRateChoices, hz);
  return found == kSampleRateChoices.end() ? kOffTableSegment
                                           : static_cast<std::size_t>(found - kSampleRateChoices.begin());
}

std::uint32_t sample_rate_of_segment(std::size_t index) {
  // An index past the end gives the last rate, 96000, instead of reading outside the array.
  return kSampleRateChoices[std::min(index, kSampleRateChoices.size() - 1)];
}

ui::components::segmented::SegmentedControl sample_rate_control(ui::ElementId id, std::uint32_t hz,
                                                                ui::IndexFn on_change) {
  ui::components::segmented::SegmentedControl control(std::move(id));
  control.segments = sample_rate_choices();
  control.selected = sample_rate_segment(hz);
  control.full_width = true;
  control.on_change = std::move(on_change);
  return control;
}

}  // namespace sound_app::editor::sheets
