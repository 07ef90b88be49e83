// Opens one sound file as a document, as the editor does (load_audio_file,
// then from_decoded), on eight workers. The file is the one named by
// ORV_OPEN_BENCH_FILE (open_vs_ffmpeg.sh makes a one-hour WAV); without it
// the run is skipped. Each run reports the process's peak resident memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tbb/task_arena.h>

#include <cstdlib>
#include <filesystem>

#include "audio/loaded_audio.h"
#include "document/session_file/open_session_file.h"

namespace {

void BM_OpenSoundFile(benchmark::State& state) {
  const char* path = std::getenv("ORV_OPEN_BENCH_FILE");
  if (path == nullptr || !std::filesystem::exists(path)) {
    state.SkipWithError("no file; run bench/document/open_vs_ffmpeg.sh");
    return;
  }
  tbb::task_arena(8).execute([&] {
    for (auto _ : state) {
      auto loaded = sound_app::audio::load_audio_file(path);
      if (!loaded) {
        state.SkipWithError(loaded.error().text.c_str());
        return;
      }
      auto tab = sound_app::document::from_decoded(std::move(*loaded), path);
      benchmark::DoNotOptimize(tab);
    }
  });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_bytes"] = static_cast<double>(usage.ru_maxrss) * 1024.0;
}

BENCHMARK(BM_OpenSoundFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
