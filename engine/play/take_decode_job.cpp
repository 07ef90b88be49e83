#include "engine/play/take_decode_job.h"

#include <algorithm>

#include "dsp/analysis/loudness_meter.h"

namespace sound_app::editor::play {
namespace {

constexpr std::size_t kMeterBlock = 16384;

}  // namespace

std::expected<DecodedTake, audio::OpenError> take_decode_job(const std::filesystem::path& path) {
  auto loaded = audio::load_audio_file(path);
  if (!loaded) return std::unexpected(loaded.error());
  DecodedTake decoded{std::move(*loaded), false, 0.0};
  const dsp::AudioBuffer& samples = decoded.file.samples;
  auto meter = dsp::LoudnessMeter::create(samples.channels.size(), samples.sample_rate, dsp::MeterReadings::Integrated);
  if (!meter) return decoded;
  // In blocks, so the meter's interleaving scratch stays small and in cache.
  const std::size_t frames = samples.channels.empty() ? 0 : samples.channels[0].size();
  for (std::size_t start = 0; start < frames; start += kMeterBlock) {
    if (!meter->add_frames(samples.channels, start, std::min(frames, start + kMeterBlock))) return decoded;
  }
  if (const auto integrated = meter->integrated()) {
    decoded.measured = true;
    decoded.loudness = *integrated;
  }
  return decoded;
}

}  // namespace sound_app::editor::play
