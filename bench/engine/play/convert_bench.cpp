// Converting a file to 48 kHz as the convert sheet's job does: the WAV file
// ORV_CONVERT_WAV (as convert_vs_sox.sh sets it) is read once, then converted.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "audio/loaded_audio.h"
#include "engine/play/convert_job.h"

namespace sound_app::editor::play {
namespace {

void BM_ConvertJob(benchmark::State& state) {
  const char* given = std::getenv("ORV_CONVERT_WAV");
  if (!given) {
    state.SkipWithError("set ORV_CONVERT_WAV to a WAV file");
    return;
  }
  auto loaded = audio::load_audio_file(given);
  if (!loaded) {
    state.SkipWithError("the file could not be read");
    return;
  }
  const document::SoundFile file{std::make_shared<const dsp::AudioBuffer>(std::move(loaded->samples)),
                                 std::make_shared<const std::vector<session::Marker>>()};
  const auto channels = static_cast<std::uint32_t>(file.audio->channels.size());
  for (auto _ : state) {
    const JobResult result = convert_job({{}, file, channels, 48000});
    if (!result.outcome) {
      state.SkipWithError("the conversion failed");
      return;
    }
    benchmark::DoNotOptimize(result.samples.get());
  }
}
BENCHMARK(BM_ConvertJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sound_app::editor::play
