/*
 * Loads a finished take from disk and adds its integrated loudness where the meter yields one;
 * only a failed load is returned as an error.
 */
#include "engine/play/take_decode_job.h"

#include "dsp/offline/loudness_match.h"

namespace sound_app::editor::play {

std::expected<DecodedTake, audio::OpenError> take_decode_job(const std::filesystem::path& path) {
  auto loaded = audio::load_audio_file(path);
  if (!loaded) return std::unexpected(loaded.error());
  DecodedTake decoded{std::move(*loaded), false, 0.0};
  const auto meter = dsp::loudness_meter_of(decoded.file.samples, dsp::MeterReadings::Integrated);
  // Samples that cannot be metered still make a take, returned with measured false.
  if (!meter) return decoded;
  if (const auto integrated = meter->integrated()) {
    decoded.measured = true;
    decoded.loudness = *integrated;
  }
  return decoded;
}

}  // namespace sound_app::editor::play
