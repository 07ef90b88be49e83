#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace sound_app::dsp {

// A point of a drawn spectral selection: a frame position and a place on the spectrogram's
// logarithmic frequency axis (0 at the Nyquist frequency, 1 at the bottom frequency).
struct SpectralPoint {
  std::uint64_t frame = 0;
  float y = 0.0f;

  bool operator==(const SpectralPoint&) const = default;
};

// A closed shape: its corners in order around it, the last joined to the first.
struct SpectralPolygon {
  std::vector<SpectralPoint> points;

  bool operator==(const SpectralPolygon&) const = default;
};

// A brush stroke: the brush's centre points in order, its reach along time in frames and
// along the frequency axis in y units.
struct SpectralStroke {
  std::vector<SpectralPoint> points;
  double radius = 0.0;
  float width = 0.0f;

  bool operator==(const SpectralStroke&) const = default;
};

// The time-frequency region the user drew on the spectrogram.
struct SpectralSelection {
  std::variant<SpectralPolygon, SpectralStroke> shape;

  // How far (0 to 1) the point at `frame` and `frequency_hz` lies inside the selection: a
  // polygon has a hard edge, a stroke a soft one reaching to 1.3 brush reaches.
  float weight_at(float sample_rate, std::uint64_t frame, float frequency_hz) const;

  // Appends a point to the shape's list, polygon or stroke; a list that holds
  // kMaxPoints already drops it, so a long drag cannot grow the drawing without bound.
  void push_point(std::uint64_t frame, float y);
  static constexpr std::size_t kMaxPoints = 5000;

  bool operator==(const SpectralSelection&) const = default;
};

// Place of a frequency on the spectrogram's axis: 0 at the Nyquist frequency, 1 at
// min(Nyquist / 4, 40 Hz); frequencies of 1 Hz and below count as 1 Hz.
float spectral_axis_y(float sample_rate, float frequency_hz);

}  // namespace sound_app::dsp
