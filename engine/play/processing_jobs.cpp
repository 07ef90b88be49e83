/*
 * Runs one edit on the sound file carried in a request and packs the outcome as a JobResult.
 * Operations and rack items both end in document::apply_effect through one helper, while the
 * spectral edit builds a region, a weight and a channel choice and calls the dsp routine itself.
 */
#include "engine/play/processing_jobs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "document/samples_mut.h"
#include "dsp/analysis/spectral_region.h"
#include "dsp/rack/rack_conversions.h"

namespace sound_app::editor::play {
namespace {

// The effect changes the file in place, so it runs before the pointers are moved out. The audio
// and markers go back even beside an error, whereas spectral_region_job returns null for both.
JobResult applied(document::SoundFile file, const document::ViewState& view,
                  std::span<const document::DocumentOp> steps, const dsp::NoiseProfile* noise_profile) {
  document::EditResult outcome = document::apply_effect(file, view, steps, noise_profile);
  return JobResult{std::move(file.audio), std::move(file.markers), std::move(outcome)};
}

// The band's two ends, low first; a NaN end takes the other's value.
std::pair<float, float> band_of(const document::ViewState& view, std::uint32_t sample_rate) {
  // The whole range up to half the rate: 0 to 24000 Hz at 48000.
  if (!view.band) return {0.0f, static_cast<float>(sample_rate) / 2.0f};
  auto [a, b] = *view.band;
  if (std::isnan(a)) a = b;
  if (std::isnan(b)) b = a;
  return {std::min(a, b), std::max(a, b)};
}

// None when every channel, or none, is selected: then all are processed.
std::optional<std::vector<bool>> chosen_channels(std::uint8_t mask, std::size_t channels) {
  if (mask == 0 || channels <= 1) return std::nullopt;
  std::vector<bool> chosen(channels);
  // On a stereo file mask 0b01 gives {true, false}, while 0b11 picks both and ends as nullopt
  // below. Channels past the eighth reuse the bits from the start, so index 8 follows bit 0.
  for (std::size_t k = 0; k < channels; ++k) chosen[k] = (mask >> (k % 8)) & 1;
  const auto picked = std::count(chosen.begin(), chosen.end(), true);
  if (picked == 0 || static_cast<std::size_t>(picked) == channels) return std::nullopt;
  return chosen;
}

// A number above Repair's becomes Remove, so the cast cannot produce a value beyond Repair.
dsp::SpectralEditMode edit_mode(std::uint32_t mode) {
  return mode <= static_cast<std::uint32_t>(dsp::SpectralEditMode::Repair) ? static_cast<dsp::SpectralEditMode>(mode)
                                                                            : dsp::SpectralEditMode::Remove;
}

}  // namespace

JobResult run_operation_job(OperationRequest request) {
  return applied(std::move(request.file), request.view, request.steps, nullptr);
}

JobResult run_rack_job(RackRequest request) {
  const std::vector<dsp::RackStep> steps = dsp::effects_from_rack(request.items);
  return applied(std::move(request.file), request.view, steps, request.noise_profile.get());
}

JobResult spectral_region_job(SpectralRequest request) {
  const document::ViewState& view = request.view;
  if (view.selection_empty()) {
    return JobResult{nullptr, nullptr, std::unexpected(std::string("draw an area in the spectrum first"))};
  }
  document::SoundFile file = std::move(request.file);
  const std::uint32_t rate = file.audio->sample_rate;
  const std::size_t channels = file.audio->channels.size();
  const std::uint64_t length = channels == 0 ? 0 : file.audio->channels[0].size();
  const auto [low, high] = band_of(view, rate);
  // A selection reaching past the end is cut at the first channel's length.
  const dsp::SpectralRegion region{std::min(view.start, length), std::min(view.end, length), low, high};
  dsp::SpectralWeight weight = [](std::uint64_t, float) { return 1.0f; };
  if (view.spectral) {
    // The drawing and the rate are captured by value, so the weight does not refer back to the
    // view.
    weight = [drawn = view.spectral, rate](std::uint64_t frame, float hz) {
      return drawn->weight_at(static_cast<float>(rate), frame, hz);
    };
  }
  // The edit writes into the file's own samples, so the audio moved out below is the edited one;
  // the markers and the view go back as they came.
  auto edited = dsp::attenuate_spectral_region(document::samples_mut(file), region, weight,
                                               edit_mode(request.mode), request.amount_db,
                                               chosen_channels(view.channel_mask, channels));
  if (!edited) return JobResult{nullptr, nullptr, std::unexpected(edited.error().message())};
  return JobResult{std::move(file.audio), std::move(file.markers), view};
}

}  // namespace sound_app::editor::play
