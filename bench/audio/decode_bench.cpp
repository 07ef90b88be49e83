// Decodes one-hour 48 kHz stereo files of each format. The files come
// from ORV_DECODE_BENCH_DIR (decode_vs_ffmpeg.sh makes them with ffmpeg, and
// the speech ones with espeak-ng, flac -5 and lame); formats whose file is
// missing are skipped. Besides the time, each run reports the decoded bytes
// and the process's peak resident memory, which the script compares when it
// runs one format per process, and the CPU time of all its threads per
// decode. The FLAC and MP3 speech files are also
// decoded on 1, 2 and 4 workers, to show how their stretches scale.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <oneapi/tbb/task_arena.h>

#include "audio/decode.h"

namespace {

std::filesystem::path fixture(const char* name) {
  const char* folder = std::getenv("ORV_DECODE_BENCH_DIR");
  return std::filesystem::path(folder != nullptr ? folder : ".") / name;
}

// The CPU time of every thread of the process so far, user and system, in
// milliseconds.
double process_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + time.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_Decode(benchmark::State& state, const char* name) {
  const std::filesystem::path file = fixture(name);
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("fixture missing; run bench/audio/decode_vs_ffmpeg.sh");
    return;
  }
  double decoded_bytes = 0;
  const double cpu_before = process_cpu_ms();
  for (auto _ : state) {
    auto decoded = sound_app::audio::decode_audio_file(file, sound_app::session::AudioLimits{});
    if (!decoded) {
      state.SkipWithError(decoded.error().message().c_str());
      return;
    }
    decoded_bytes = static_cast<double>(decoded->samples.frames() *
                                        decoded->samples.channels.size() * sizeof(float));
    benchmark::DoNotOptimize(decoded->samples.channels.data());
  }
  state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_before) / static_cast<double>(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["decoded_bytes"] = decoded_bytes;
  state.counters["peak_rss_bytes"] = static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// BM_Decode on at most state.range(0) threads.
void BM_DecodeOnWorkers(benchmark::State& state, const char* name) {
  tbb::task_arena arena(static_cast<int>(state.range(0)));
  arena.execute([&] { BM_Decode(state, name); });
}

BENCHMARK_CAPTURE(BM_Decode, wav16, "s16.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, wav24, "s24.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, flac, "s24.flac")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, mp3, "lame.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, vorbis, "vorbis.ogg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, opus, "ogg.opus")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, aac, "aac.m4a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, flac_speech, "speech.flac")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, mp3_speech, "speech.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeOnWorkers, flac_speech, "speech.flac")
    ->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeOnWorkers, mp3_speech, "speech.mp3")
    ->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
