// The take writer draining ten minutes of 48 kHz stereo float from a filled
// capture ring into a take file, up to and including its full sync. The samples
// come from the raw f32 file ORV_TAKE_BENCH_RAW when it is set (as
// take_writer_vs_sox.sh sets it), else from a generated tone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/take_writer.h"

namespace {

using namespace sound_app::engine;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSamples = 600ull * 48000 * 2;

std::vector<float> bench_samples() {
  std::vector<float> samples(kSamples);
  if (const char* raw = std::getenv("ORV_TAKE_BENCH_RAW")) {
    std::ifstream in(raw, std::ios::binary);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(kSamples * sizeof(float)));
    samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(float));
    return samples;
  }
  for (std::size_t i = 0; i < kSamples; ++i) samples[i] = 0.3f * std::sin(0.01f * static_cast<float>(i % 62832));
  return samples;
}

void BM_TakeWriterTenMinutes(benchmark::State& state) {
  const std::vector<float> samples = bench_samples();
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "orv-take-bench.wav";
  for (auto _ : state) {
    std::filesystem::remove(path);
    auto capture = std::make_shared<CaptureRing>(samples.size());
    SampleRing::Cursor writer;
    (void)capture->samples.write(writer, samples);
    auto file = create_take_file(path, 48000, 2);
    if (!file) {
      state.SkipWithError("cannot create the take file");
      return;
    }
    auto stop = std::make_shared<std::atomic<bool>>(true);
    TakeWriterSetup setup{.file = std::move(*file), .capture = capture, .stop = stop,
                          .clock = nullptr, .data_bytes = 0, .data_size_at = 40,
                          .channels = 2, .format = sound_app::audio::PcmDepth::Float32, .dither = {}};
    const auto start = Clock::now();
    const auto written = run_take_writer(std::move(setup));
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    if (!written) state.SkipWithError(written.error().message().c_str());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_TakeWriterTenMinutes)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace
