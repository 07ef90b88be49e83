#pragma once

// What the editor window cuts by its own layout, which its galleries let pass their check of
// whole labels.

#include <cstddef>
#include <string>
#include <vector>

namespace ui::gallery {

// The status bar's labels, which shorten and then hide as the bar narrows; and the track headers,
// 232 px wide, where a user's track name ends in an ellipsis and the two sliders' labels give way
// to their value boxes.
inline std::vector<std::string> window_cut_by_design() {
  std::vector<std::string> ids = {"status-hint", "status-clip", "status-busy", "sel-start", "sel-end", "sel-length"};
  constexpr std::size_t kTracksShown = 16;
  for (std::size_t i = 0; i < kTracksShown; ++i) ids.push_back("track-header-" + std::to_string(i));
  return ids;
}

}  // namespace ui::gallery
