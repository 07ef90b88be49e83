#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sound_app::dsp {

// A fixed-length line of samples with its write position. Lengths are set at
// construction and never change, so reading and writing never allocate.
class DelayLine {
 public:
  explicit DelayLine(std::size_t length) : cells_(length < 2 ? 2 : length, 0.0F) {}

  std::size_t length() const { return cells_.size(); }
  std::size_t write_position() const { return write_; }

  // The cell `back` places before position `from` (counting modulo the length),
  // for `back` up to the length; no division, as this runs for every tap.
  float cell_before(std::size_t from, std::size_t back) const {
    return cells_[index_before(from, back)];
  }
  // Linear interpolation `delay` frames before position `from`:
  // (1 - f) x cell[from - i] + f x cell[from - i - 1] with i = floor(delay), for
  // a delay from 0 to length - 1.
  float read(std::size_t from, float delay) const {
    // Through a signed integer: float to unsigned 64-bit is a slow sequence here.
    const auto whole = static_cast<std::size_t>(static_cast<long long>(delay));
    const float fraction = delay - static_cast<float>(whole);
    const std::size_t newer = index_before(from, whole);
    const std::size_t older = (newer == 0 ? cells_.size() : newer) - 1;
    return (1.0F - fraction) * cells_[newer] + fraction * cells_[older];
  }
  // Writes the current cell and moves to the next one.
  void write_and_advance(float sample) {
    cells_[write_] = sample;
    write_ = write_ + 1 == cells_.size() ? 0 : write_ + 1;
  }
  void clear() { std::fill(cells_.begin(), cells_.end(), 0.0F); }

 private:
  // `from` is a position in the line and `back` at most its length, so the
  // result stays inside it.
  std::size_t index_before(std::size_t from, std::size_t back) const {
    return from >= back ? from - back : from + cells_.size() - back;
  }

  std::vector<float> cells_;
  std::size_t write_ = 0;
};

}  // namespace sound_app::dsp
