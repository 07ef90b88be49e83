#pragma once

// Where the wave area puts things: the bands from top to bottom, the channel lanes and the
// optional spectrogram, and the mapping between document frames and pixels.

#include <cstdint>
#include <optional>

#include "ui/app.h"

namespace sound_app::editor {

struct Editor;

// The bands, in pixels from the area's top edge.
inline constexpr float kOverviewBandHeight = 36.0f;
inline constexpr float kOverviewStripTop = 4.0f;
inline constexpr float kOverviewStripHeight = 28.0f;
inline constexpr float kRulerTop = 36.0f;
inline constexpr float kRulerHeight = 32.0f;
inline constexpr float kLanesTop = 68.0f;
inline constexpr float kMinimumLaneSpace = 40.0f;
inline constexpr float kWaveShareWithSpectrum = 0.42f;
inline constexpr float kSpectrumShare = 0.58f;
// The size the renders assume before the area was first laid out.
inline constexpr float kAssumedAreaWidth = 800.0f;
inline constexpr float kAssumedAreaHeight = 400.0f;

struct WaveAreaLayout {
  std::uint64_t channels = 1;
  bool spectrum_shown = false;
  float spectrogram_top = 0.0f;
  float spectrogram_height = 0.0f;
  float lanes_top = kLanesTop;
  float lane_height = 0.0f;

  float lane_top(std::uint64_t channel) const { return lanes_top + static_cast<float>(channel) * lane_height; }
  // Where selection fills, regions and the cursor line end.
  float waveform_bottom(float area_height) const { return spectrum_shown ? spectrogram_top : area_height; }
  bool operator==(const WaveAreaLayout&) const = default;
};

// The layout of an area `height` px high for a file of `channels` channels.
WaveAreaLayout wave_lane_layout(float height, std::uint64_t channels, bool spectrum_shown);

// The layout of the active single file in the recorded bounds, with the current spectrum
// preference; none before the first layout, without an active tab or for a session.
std::optional<WaveAreaLayout> wave_area_layout(const Editor& editor, ui::App& app);

// x = (frame - view start) / frames per pixel, in doubles, used as a float.
inline float frame_to_x(double frame, double view_start, double frames_per_px) {
  return static_cast<float>((frame - view_start) / frames_per_px);
}

}  // namespace sound_app::editor
