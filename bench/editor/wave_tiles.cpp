// Waveform tiles of one hour of 48 kHz stereo speech: every tile of one channel at 1, 64 and
// 255.9 frames per column (read from the samples) and at 256, 4,096 and 180,000 (read from the
// summary), 160 px high, on one core; and the summary itself on 1 and 8 threads. Each figure is
// set against its floor measured in the same binary: a tile pass cannot beat reading its
// samples (or summary pairs) at one core's read bandwidth nor writing its pixels at memset's
// bandwidth; the summary cannot beat reading the hour at the threads' read bandwidth. The
// counter `of_floor` is floor ÷ time (targets: tiles ≥ 0.4, the summary ≥ 0.5).

#include <benchmark/benchmark.h>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_reduce.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "base/testing/read_speed.h"
#include "dsp/offline/demo_voice.h"
#include "editor/area/peak_tiles.h"
#include "editor/area/wave_summary.h"

namespace sound_app::editor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kHeight = 160;
constexpr double kSeconds = 3600;

const dsp::AudioBuffer& hour() {
  static const dsp::AudioBuffer audio = [] {
    dsp::AudioBuffer voice = dsp::synth_demo_voice(7, kSeconds, 140.0f).value();
    voice.channels.push_back(voice.channels[0]);
    return voice;
  }();
  return audio;
}

const WaveSummary& summary() {
  static const WaveSummary built = WaveSummary::build(hour());
  return built;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bytes a second that memset writes into a tile-sized buffer, as a tile's pixels are written.
double memset_bandwidth() {
  std::vector<std::uint8_t> pixels(kTileColumns * kHeight * 4);
  constexpr int kRounds = 20000;
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memset(pixels.data(), i, pixels.size());
    benchmark::ClobberMemory();
  }
  return static_cast<double>(pixels.size()) * kRounds / seconds_since(start);
}

// The bytes a pass at `zoom` frames per column reads: the samples below the summary's finest
// block, else the pairs of the coarsest level no coarser than a column.
double bytes_read(double zoom) {
  const double frames = static_cast<double>(hour().frames());
  if (zoom < static_cast<double>(WaveSummary::kFinestBlock)) return frames * sizeof(float);
  const SummaryLevel* level = &summary().levels.front();
  for (const SummaryLevel& candidate : summary().levels) {
    if (static_cast<double>(candidate.block) <= zoom) level = &candidate;
  }
  return frames / static_cast<double>(level->block) * sizeof(PeakPair);
}

void BM_AllTilesOfAChannel(benchmark::State& state) {
  const double zoom = static_cast<double>(state.range(0)) / 10.0;
  const dsp::AudioBuffer& audio = hour();
  const WaveSummary* pairs = &summary();
  const double span = zoom * kTileColumns;
  const auto tiles = static_cast<std::size_t>(std::ceil(static_cast<double>(audio.frames()) / span));
  tbb::task_arena(1).execute([&] {
    for (auto _ : state) {
      for (std::size_t tile = 0; tile < tiles; ++tile) {
        const auto columns = compute_peak_columns(audio.channels, pairs, 0, kTileColumns, tile * span, zoom);
        benchmark::DoNotOptimize(
            rasterize_peak_columns(columns, kTileColumns, kHeight, 0xff3366ccu, 0x40000000u, 1.0f).bytes.data());
      }
    }
  });
  const double pixel_bytes = static_cast<double>(tiles) * kTileColumns * kHeight * 4;
  const double floor = std::max(bytes_read(zoom) / base::testing::read_bandwidth(audio.channels[0]), pixel_bytes / memset_bandwidth());
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["floor_s"] = floor;
  // Passes × floor over the time they took.
  state.counters["of_floor"] =
      benchmark::Counter(floor * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SummaryBuild(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const dsp::AudioBuffer& audio = hour();
  tbb::task_arena arena(threads);
  double bandwidth = 0;
  arena.execute([&] {
    for (auto _ : state) benchmark::DoNotOptimize(WaveSummary::build(audio).levels.data());
    // The hour read by the same threads, each channel in parallel ranges.
    const auto start = Clock::now();
    std::uint32_t all = 0;
    for (const std::vector<float>& channel : audio.channels) {
      all ^= tbb::parallel_reduce(
          tbb::blocked_range<std::size_t>(0, channel.size(), 1 << 16), std::uint32_t{0},
          [&](const tbb::blocked_range<std::size_t>& range, std::uint32_t partial) {
            return partial ^ base::testing::folded(std::span(channel).subspan(range.begin(), range.size()));
          },
          [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
    }
    benchmark::DoNotOptimize(all);
    bandwidth = static_cast<double>(audio.frames() * audio.channels.size() * sizeof(float)) / seconds_since(start);
  });
  const double floor = static_cast<double>(audio.frames() * audio.channels.size() * sizeof(float)) / bandwidth;
  state.counters["floor_s"] = floor;
  state.counters["of_floor"] =
      benchmark::Counter(floor * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Frames per column times ten: 1, 64, 255.9, 256, 4,096 and 180,000.
BENCHMARK(BM_AllTilesOfAChannel)
    ->Arg(10)
    ->Arg(640)
    ->Arg(2559)
    ->Arg(2560)
    ->Arg(40960)
    ->Arg(1800000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SummaryBuild)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sound_app::editor
