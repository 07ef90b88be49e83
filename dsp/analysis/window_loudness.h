#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sound_app::dsp {

// The highest momentary (400 ms) and short-term (3 s) loudness of a buffer, as
// the loudness meter reads them after each 100 ms block that measure_loudness
// feeds it; nothing when no reading is finite.
struct WindowMaxima {
  std::optional<double> momentary;
  std::optional<double> short_term;
};

// The two windows end where the blocks end and reach back 4 and 30 of the
// meter's 100 ms units (its window memory starts as silence); its gating blocks
// end and start on those units. Their edges cut the buffer into pieces; the K-weighted energy of each channel in each piece,
// taken in one pass per channel, gives every window's energy as a sum of a
// few pieces, instead of summing the window's samples anew after every block.
class LoudnessWindows {
 public:
  LoudnessWindows(std::size_t frames, std::uint32_t sample_rate);

  // The sums of squares of one channel's K-weighted samples, one per piece.
  std::vector<double> piece_energies(std::span<const float> samples) const;

  // The maxima from the piece energies of every channel, in channel order.
  WindowMaxima maxima(std::span<const std::vector<double>> channel_energies) const;

  // The mean-square energies of the meter's gating blocks: the 400 ms blocks that end at
  // the fourth 100 ms unit and at every unit after it, and the 3 s blocks that end at the
  // thirtieth unit and at every tenth unit after it.
  struct GatingBlocks {
    std::vector<double> momentary;
    std::vector<double> short_term;
  };
  GatingBlocks gating_blocks(std::span<const std::vector<double>> channel_energies) const;

 private:
  // The channels' piece energies summed with the meter's channel weights.
  std::vector<double> weighted_pieces(std::span<const std::vector<double>> channel_energies) const;
  // The mean-square energy of the window of `window` frames that ends at the edge `end`.
  double window_energy(std::span<const double> weighted, std::size_t end, std::size_t window) const;

  std::uint32_t sample_rate_;
  std::size_t unit_;
  std::size_t frames_;
  std::size_t momentary_frames_;
  std::size_t short_term_frames_;
  std::vector<std::size_t> block_ends_;
  std::vector<std::size_t> edges_;  // ascending, from 0 to the length
};

}  // namespace sound_app::dsp
