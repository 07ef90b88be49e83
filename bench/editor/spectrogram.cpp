// The spectrogram of a single file: one tile of 256 transform frames computed as a background
// job computes it (its transform set up, the frames on the data-parallel pool), and a picture
// made from tiles already present, at 1440 x 200 and at 1200 x 400. Then every tile of one
// channel of an hour of speech (1,319 tiles), in jobs of 8 tiles running side by side, on 1 and
// 8 threads: the counter `of_bare` is its transform frames a second over the bare transforms
// of 2,048 samples a second that the same threads make with the transform's own plan flags
// (target at least 0.4). The 1200 x 400 picture's `of_frame` is its time over a 60 Hz frame
// (target at most 0.3). Half an hour on one thread is what spectrogram_vs_sox.sh sets against
// sox; the other figures are reported.

#include <benchmark/benchmark.h>

#include <fftw3.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "dsp/offline/demo_voice.h"
#include "editor/spectrogram/spectrogram_picture.h"
#include "editor/spectrogram/spectrogram_tiles.h"

namespace sound_app::editor {
namespace {

// A minute of noise under a slow sweep at 48 kHz.
std::shared_ptr<const dsp::AudioBuffer> music() {
  static const auto samples = [] {
    constexpr std::size_t kLength = 48000 * 60;
    std::vector<float> channel(kLength);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    double phase = 0.0;
    for (std::size_t i = 0; i < kLength; ++i) {
      phase += 2.0 * 3.14159265358979 * (200.0 + 8000.0 * i / kLength) / 48000.0;
      channel[i] = 0.5f * static_cast<float>(std::sin(phase)) + noise(random);
    }
    return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::create({std::move(channel)}, 48000).value());
  }();
  return samples;
}

void BM_SpectrogramTileJob(benchmark::State& state) {
  std::uint64_t tile = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(spectrogram_job({{{0, tile}}, music()}));
    tile = (tile + 1) % 20;
  }
}
BENCHMARK(BM_SpectrogramTileJob)->Unit(benchmark::kMillisecond);

// A picture of `width` px at 256 frames per pixel over tiles all present.
void picture(benchmark::State& state, std::uint32_t width, std::uint32_t height) {
  SpectrogramCache cache;
  std::vector<SpectrogramTileId> ids;
  const std::uint64_t frames = width / 2 + 1;
  for (std::uint64_t tile = 0; tile * kFramesPerSpectrogramTile < frames; ++tile) ids.push_back({0, tile});
  for (SpectrogramResult& result : spectrogram_job({ids, music()})) cache.tiles[result.id] = std::move(result.tile);
  const SpectrogramPictureKey key{0.0, 256.0, width, height, 0, 0, 0, {}};
  for (auto _ : state) benchmark::DoNotOptimize(spectrogram_pixels(cache, key, 48000));
}

// 1440 px: 720 transform frames over three tiles.
void BM_SpectrogramPicture1440x200(benchmark::State& state) { picture(state, 1440, 200); }
BENCHMARK(BM_SpectrogramPicture1440x200)->Unit(benchmark::kMicrosecond);

void BM_SpectrogramPicture1200x400(benchmark::State& state) {
  picture(state, 1200, 400);
  state.counters["of_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpectrogramPicture1200x400)->Unit(benchmark::kMicrosecond)->UseRealTime();

using Clock = std::chrono::steady_clock;

// `minutes` of speech, one channel at 48 kHz.
std::shared_ptr<const dsp::AudioBuffer> speech(std::int64_t minutes) {
  static std::map<std::int64_t, std::shared_ptr<const dsp::AudioBuffer>> made;
  auto& samples = made[minutes];
  if (!samples) samples = std::make_shared<const dsp::AudioBuffer>(dsp::synth_demo_voice(7, 60.0 * minutes, 140.0f).value());
  return samples;
}

// Transforms of 2,048 samples a second that the arena's threads make, each with its own
// buffers, through one plan made with the flags the spectrogram's transform uses.
double bare_transforms_per_second() {
  constexpr std::size_t kSize = kSpectrogramTransformSize;
  constexpr std::size_t kTransforms = 100'000;
  struct Buffers {
    float* samples = fftwf_alloc_real(kSize);
    fftwf_complex* bins = fftwf_alloc_complex(kSize / 2 + 1);
    Buffers() { std::fill(samples, samples + kSize, 0.25f); }
    ~Buffers() {
      fftwf_free(samples);
      fftwf_free(bins);
    }
  };
  Buffers planned;
  const fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(kSize), planned.samples, planned.bins, FFTW_ESTIMATE);
  tbb::enumerable_thread_specific<Buffers> buffers;
  const auto start = Clock::now();
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, kTransforms, 64), [&](const tbb::blocked_range<std::size_t>& range) {
    Buffers& mine = buffers.local();
    for (std::size_t i = range.begin(); i < range.end(); ++i) fftwf_execute_dft_r2c(plan, mine.samples, mine.bins);
  });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  fftwf_destroy_plan(plan);
  return static_cast<double>(kTransforms) / seconds;
}

// Range 0: minutes of speech; range 1: threads.
void BM_SpectrogramOfAChannel(benchmark::State& state) {
  const std::shared_ptr<const dsp::AudioBuffer> samples = speech(state.range(0));
  const std::uint64_t frames = spectrogram_frame_count(samples->frames());
  const std::uint64_t tiles = (frames + kFramesPerSpectrogramTile - 1) / kFramesPerSpectrogramTile;
  std::vector<SpectrogramRequest> jobs;
  for (std::uint64_t first = 0; first < tiles; first += 8) {
    SpectrogramRequest& job = jobs.emplace_back(SpectrogramRequest{{}, samples});
    for (std::uint64_t tile = first; tile < std::min(first + 8, tiles); ++tile) job.tiles.push_back({0, tile});
  }
  tbb::task_arena arena(static_cast<int>(state.range(1)));
  double bare = 0;
  arena.execute([&] {
    for (auto _ : state) {
      tbb::parallel_for(std::size_t{0}, jobs.size(), [&](std::size_t job) { benchmark::DoNotOptimize(spectrogram_job(jobs[job])); });
    }
    bare = bare_transforms_per_second();
  });
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["of_bare"] = benchmark::Counter(static_cast<double>(frames * state.iterations()) / bare, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpectrogramOfAChannel)
    ->ArgNames({"minutes", "threads"})
    ->Args({60, 1})
    ->Args({60, 8})
    ->Args({30, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace sound_app::editor
