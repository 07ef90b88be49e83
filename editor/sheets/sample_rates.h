#pragma once

// The sample rates the sheets offer and how they are labelled: "48 kHz" for whole kHz, one
// decimal otherwise ("22.1 kHz"), the same in every language.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/segmented.h"

namespace sound_app::editor::sheets {

// The new-file and new-session sheets' four choices, in segment order.
inline constexpr std::array<std::uint32_t, 4> kSampleRateChoices = {22050, 44100, 48000, 96000};
// The convert sheet's rates, in button order.
inline constexpr std::array<std::uint32_t, 11> kConvertRates = {8000,  11025, 16000,  22050,  32000, 44100,
                                                                48000, 88200, 96000, 176400, 192000};

std::string sample_rate_label(std::uint32_t hz);

// The four choices as segments, text only.
std::vector<ui::components::segmented::Segment> sample_rate_choices();
// The segment that shows a rate: 48 kHz for every rate off the four.
std::size_t sample_rate_segment(std::uint32_t hz);
// The rate of a segment; the control offers only the four.
std::uint32_t sample_rate_of_segment(std::size_t index);
// The four choices across the body in equal segments, showing `hz`; `on_change` gets the segment.
ui::components::segmented::SegmentedControl sample_rate_control(ui::ElementId id, std::uint32_t hz,
                                                                ui::IndexFn on_change);

}  // namespace sound_app::editor::sheets
