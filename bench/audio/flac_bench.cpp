// Encodes one long stereo file with our FLAC encoder on one worker and on all
// of them, and the same file as Opus and MP3. The file is the WAV named by
// ORV_BENCH_WAV (flac_vs_peers.sh makes one with sox), else ten minutes of
// tones and noise made here. Each run reports the encoded size as "bytes".

#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "audio/export/export_to_file.h"
#include "audio/flac/flac_writer.h"
#include "audio/loaded_audio.h"
#include "base/byte_sink.h"

namespace {

using sound_app::audio::ExportFormat;
using base::MemorySink;
using sound_app::dsp::AudioBuffer;

AudioBuffer synthetic_file() {
  constexpr std::uint32_t kRate = 44100;
  constexpr std::size_t kFrames = std::size_t{kRate} * 600;
  AudioBuffer buffer = AudioBuffer::silent(kRate, 2, kFrames);
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.02f);
  for (std::size_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    buffer.channels[0][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t)) + noise(random);
    buffer.channels[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * t)) + noise(random);
  }
  return buffer;
}

const AudioBuffer& input() {
  static const AudioBuffer buffer = [] {
    if (const char* path = std::getenv("ORV_BENCH_WAV")) {
      if (auto loaded = sound_app::audio::load_audio_file(path)) {
        return std::move(loaded->samples);
      }
      std::abort();
    }
    return synthetic_file();
  }();
  return buffer;
}

void encode(benchmark::State& state, const ExportFormat& format) {
  const AudioBuffer& buffer = input();
  std::size_t bytes = 0;
  for (auto _ : state) {
    base::MemorySink sink;
    if (!sound_app::audio::write_compressed_audio(sink, buffer, format, {})) {
      state.SkipWithError("the export failed");
      return;
    }
    bytes = sink.bytes.size();
    benchmark::DoNotOptimize(sink.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FlacOneWorker(benchmark::State& state) {
  tbb::task_arena(1).execute([&] { encode(state, ExportFormat{ExportFormat::Flac{16}}); });
}

void BM_FlacFourWorkers(benchmark::State& state) {
  tbb::task_arena(4).execute([&] { encode(state, ExportFormat{ExportFormat::Flac{16}}); });
}

void BM_FlacAllWorkers(benchmark::State& state) {
  encode(state, ExportFormat{ExportFormat::Flac{16}});
}

void BM_Opus96(benchmark::State& state) { encode(state, ExportFormat{ExportFormat::Opus{96}}); }

void BM_Mp3192(benchmark::State& state) { encode(state, ExportFormat{ExportFormat::Mp3{192}}); }

BENCHMARK(BM_FlacOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FlacFourWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FlacAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Opus96)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Mp3192)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
