/*
 * Splits the height below the overview and ruler bands into equal channel lanes and, if wanted, a
 * spectrogram beneath them. One function is plain arithmetic; the other feeds it the active file,
 * the recorded bounds and the preference, or gives nothing when one of the first two is lacking.
 */
#include "editor/area/wave_geometry.h"

#include <algorithm>

#include "editor/editor.h"
#include "prefs/preferences.h"

namespace sound_app::editor {

WaveAreaLayout wave_lane_layout(float height, std::uint64_t channels, bool spectrum_shown) {
  // For 400 px, two channels and a spectrum, the space is 332: the lanes get 139.44, or 69.72
  // each, and the spectrogram 192.56 from 207.44 down. Below 108 px the minimum of 40 holds, and
  // the layout runs past the area's edge.
  const float space = std::max(height - kLanesTop, kMinimumLaneSpace);
  WaveAreaLayout layout;
  // At least one lane, so the division below never has a zero divisor.
  layout.channels = std::max<std::uint64_t>(channels, 1);
  layout.spectrum_shown = spectrum_shown;
  const float waveform = spectrum_shown ? kWaveShareWithSpectrum * space : space;
  if (spectrum_shown) {
    layout.spectrogram_top = kLanesTop + waveform;
    layout.spectrogram_height = kSpectrumShare * space;
  }
  layout.lane_height = waveform / static_cast<float>(layout.channels);
  return layout;
}

std::optional<WaveAreaLayout> wave_area_layout(const Editor& editor, ui::App& app) {
  if (!editor.area_bounds->has_value() || !editor.active_tab || *editor.active_tab >= editor.tabs.size()) {
    return std::nullopt;
  }
  const document::SoundFile* file = editor.tabs[*editor.active_tab].sound_file();
  if (!file) return std::nullopt;
  const std::uint64_t channels = file->audio ? file->audio->channels.size() : 0;
  return wave_lane_layout((*editor.area_bounds)->size.height, channels,
                          ::shell::prefs::Preferences::current(app).spectrum);
}

}  // namespace sound_app::editor
