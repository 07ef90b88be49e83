// The memory the assistant's loudness reading of a session mix takes: an hour of 48 kHz stereo
// media on one stereo track (172,800,000 frames; the mix itself is 1,382,400,000 bytes),
// measured once through mix_loudness_job. Reported in MB (10^6 bytes): the peak resident size
// of the whole run, and how far the measuring raised it above the media alone. Target: the
// measuring holds the mix and no second copy of it, at most 1.1 mixes (1,521 MB) above the media.
// Seen on the release tree: 2,767 MB above the media (4,178 MB peak) while the whole mix went to
// the meter in one block and the mix's channels were copied from a filled prototype; 1,385 MB
// (2,796 MB peak) with the meter fed in blocks and the channels made where they stand.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>

#include "ai_connect/tool_jobs.h"
#include "engine/tests/session_builder.h"

namespace {

using namespace sound_app;

constexpr std::uint32_t kRate = 48'000;
constexpr std::uint64_t kFrames = std::uint64_t{3600} * kRate;

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
}

void MixLoudnessOfAnHour(benchmark::State& state) {
  engine::testing::SessionBuilder builder(kRate);
  dsp::ChannelList channels(2);
  // Filled where they stand: a filled prototype would be half a mix more.
  for (auto& channel : channels) channel.assign(kFrames, 0.25f);
  const std::uint64_t media = builder.add_media(std::move(channels), kRate);
  builder.add_clip(builder.add_track(2), media, 0, kFrames);
  auto cache = std::make_shared<audio::MediaCache>();
  for (const auto& [id, audio] : builder.cache.decoded) cache->insert(id, audio);
  const double before = peak_rss_mb();
  for (auto _ : state) {
    const auto lufs = ai::mix_loudness_job(builder.session.clone(), cache);
    if (!lufs) state.SkipWithError("the mix was not measured");
    benchmark::DoNotOptimize(lufs);
  }
  const double peak = peak_rss_mb();
  state.counters["peak_rss_mb"] = peak;
  state.counters["measuring_mb"] = peak - before;
}
BENCHMARK(MixLoudnessOfAnHour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
