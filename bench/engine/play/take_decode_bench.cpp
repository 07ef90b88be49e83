// Reading a finished take back with its integrated loudness, as a new
// document's take is read when it ends, on the WAV file ORV_TAKE_DECODE_WAV
// (as take_decode_vs_ffmpeg.sh sets it).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/play/take_decode_job.h"

namespace sound_app::editor::play {
namespace {

void BM_TakeDecodeJob(benchmark::State& state) {
  const char* given = std::getenv("ORV_TAKE_DECODE_WAV");
  if (!given) {
    state.SkipWithError("set ORV_TAKE_DECODE_WAV to a WAV file");
    return;
  }
  for (auto _ : state) {
    auto decoded = take_decode_job(given);
    if (!decoded) {
      state.SkipWithError("the take could not be read");
      return;
    }
    benchmark::DoNotOptimize(decoded->loudness);
  }
}
BENCHMARK(BM_TakeDecodeJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sound_app::editor::play
