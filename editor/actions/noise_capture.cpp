// Learning the background noise of the active file from its selection: the mean magnitude
// spectrum over centred 2048-point frames, 512 apart, of every channel. The profile belongs to
// the tab (no step) and is what its noise reduction uses.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/fill_placeholders.h"
#include "dsp/analysis/spectral_frames.h"
#include "dsp/stft.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

constexpr std::size_t kFrameSize = 2048;
constexpr std::size_t kHop = 512;

// The profile of frames [start, end) (held within the audio); none when they hold less than
// one frame or no frame could be transformed.
std::optional<dsp::NoiseProfile> learn_noise(const dsp::AudioBuffer& audio, std::uint64_t start, std::uint64_t end) {
  const std::uint64_t length = audio.frames();
  const std::uint64_t from = std::min(start, length);
  const std::uint64_t frames = std::min(end, length) - from;
  if (audio.channels.empty() || frames < kFrameSize) return std::nullopt;
  const auto stft = dsp::Stft::create(kFrameSize, kHop);
  if (!stft) return std::nullopt;
  dsp::FrameScratch scratch(kFrameSize);
  std::vector<double> sums(stft->bins(), 0.0);
  std::size_t counted = 0;
  for (const std::vector<float>& channel : audio.channels) {
    const std::span<const float> samples(channel.data() + from, frames);
    // Frame i is centred on i × hop; the first and the last, which would hang out by more
    // than a hop, are left out.
    for (std::size_t i = 1; (i + 1) * kHop <= samples.size(); ++i) {
      const auto first = static_cast<std::int64_t>(i * kHop) - static_cast<std::int64_t>(kFrameSize / 2);
      dsp::load_windowed_frame(samples, first, stft->window(), scratch.frame);
      if (!stft->forward(scratch.frame, scratch.bins)) continue;
      for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += std::abs(scratch.bins[k]);
      ++counted;
    }
  }
  if (counted == 0) return std::nullopt;
  dsp::NoiseProfile profile{static_cast<std::uint32_t>(kFrameSize), std::vector<float>(sums.size())};
  for (std::size_t k = 0; k < sums.size(); ++k) profile.magnitudes[k] = static_cast<float>(sums[k] / counted);
  profile.sample_rate = audio.sample_rate;
  profile.seconds = static_cast<float>(frames) / static_cast<float>(std::max<std::uint32_t>(audio.sample_rate, 1));
  return profile;
}

}  // namespace

void Editor::capture_noise(EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab || tab->is_session()) return;
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  if (tab->view.selection_empty()) return notify_info(std::string(texts.learn_noise_select_first));
  std::optional<dsp::NoiseProfile> profile = learn_noise(*tab->sound_file()->audio, tab->view.start, tab->view.end);
  if (!profile) {
    notify_info(std::string(texts.learn_noise_too_short));
  } else {
    const std::string seconds = fmt::format("{:.1f}", profile->seconds);
    tab->noise_profile = std::make_shared<const dsp::NoiseProfile>(std::move(*profile));
    if (services.shell) services.shell->mark_lesson_step("learn");
    notify_info(ui::fill_placeholders(texts.noise_learned, {{"seconds", seconds}}));
  }
  cx.notify();
}

}  // namespace sound_app::editor
