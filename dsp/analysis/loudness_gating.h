#pragma once

#include <optional>
#include <span>

namespace sound_app::dsp {

// The integrated loudness and the loudness range, gated as the loudness meter gates them in
// its histogram mode: each block's energy counts at the centre of its 0.1 LU bin between
// −70 and +30 LUFS, blocks below −70 LUFS not at all.
struct GatedLoudness {
  std::optional<double> integrated;  // none when no block passes the gates
  double range = 0.0;
};

// From the mean-square energies of the 400 ms gating blocks (integrated, relative gate
// −10 LU) and of the 3 s short-term blocks (range: the 10th to 95th percentile above a
// −20 LU gate).
GatedLoudness gated_loudness(std::span<const double> momentary_blocks, std::span<const double> short_term_blocks);

}  // namespace sound_app::dsp
