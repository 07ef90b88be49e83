// The spectrogram of a single file: one tile of 256 transform frames computed as a background
// job computes it (its transform set up, the frames on the data-parallel pool), and one
// 1440 x 200 picture made from tiles already present. No target is set; the figures are
// reported.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "editor/spectrogram_picture.h"
#include "editor/spectrogram_tiles.h"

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

void BM_SpectrogramPicture1440x200(benchmark::State& state) {
  // 1440 px at 256 frames per pixel: 720 transform frames over four tiles, all present.
  SpectrogramCache cache;
  std::vector<SpectrogramTileId> ids;
  for (std::uint64_t tile = 0; tile < 4; ++tile) ids.push_back({0, tile});
  for (SpectrogramResult& result : spectrogram_job({ids, music()})) cache.tiles[result.id] = std::move(result.tile);
  const SpectrogramPictureKey key{0.0, 256.0, cache.tiles.size(), 1440, 200, 0};
  for (auto _ : state) benchmark::DoNotOptimize(spectrogram_pixels(cache, key, 48000));
}
BENCHMARK(BM_SpectrogramPicture1440x200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
